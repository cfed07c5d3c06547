# orvel_compile_effects(TARGET name SOURCES a.fx b.fx OUTPUT_DIR dir)
# Builds dir/a.fxo, dir/b.fxo with orvel_fxc whenever a source changes; a broken effect
# fails the build with its "file(line): message" lines. The target is part of ALL.
function(orvel_compile_effects)
  cmake_parse_arguments(FX "" "TARGET;OUTPUT_DIR" "SOURCES" ${ARGN})
  if(NOT FX_TARGET OR NOT FX_OUTPUT_DIR OR NOT FX_SOURCES)
    message(FATAL_ERROR "orvel_compile_effects needs TARGET, SOURCES and OUTPUT_DIR")
  endif()
  set(outputs "")
  foreach(source ${FX_SOURCES})
    get_filename_component(source_path ${source} ABSOLUTE)
    get_filename_component(stem ${source} NAME_WE)
    set(output ${FX_OUTPUT_DIR}/${stem}.fxo)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${FX_OUTPUT_DIR}
      COMMAND $<TARGET_FILE:orvel_fxc> ${source_path} ${output}
      DEPENDS ${source_path} orvel_fxc
      COMMENT "Compiling effect ${stem}.fx"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${FX_TARGET} ALL DEPENDS ${outputs})
endfunction()
