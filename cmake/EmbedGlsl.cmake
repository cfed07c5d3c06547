# orvel_embed_glsl(TARGET name HEADER file.h SOURCES a.glsl b.glsl)
# Generates <build dir>/generated/file.h with each source's text as
# `inline constexpr char glsl::<source name without extension>[]`, rebuilt whenever a source
# changes, and lets the target include it as "file.h".
set(ORVEL_EMBED_GLSL_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_glsl.cmake)

function(orvel_embed_glsl)
  cmake_parse_arguments(GLSL "" "TARGET;HEADER" "SOURCES" ${ARGN})
  if(NOT GLSL_TARGET OR NOT GLSL_HEADER OR NOT GLSL_SOURCES)
    message(FATAL_ERROR "orvel_embed_glsl needs TARGET, HEADER and SOURCES")
  endif()
  set(directory ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(header ${directory}/${GLSL_HEADER})
  set(sources "")
  foreach(source ${GLSL_SOURCES})
    get_filename_component(source_path ${source} ABSOLUTE)
    list(APPEND sources ${source_path})
  endforeach()
  string(REPLACE ";" "|" source_list "${sources}")
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${header} -DSOURCES=${source_list} -P ${ORVEL_EMBED_GLSL_SCRIPT}
    DEPENDS ${sources} ${ORVEL_EMBED_GLSL_SCRIPT}
    COMMENT "Embedding GLSL in ${GLSL_HEADER}"
    VERBATIM)
  target_sources(${GLSL_TARGET} PRIVATE ${header})
  target_include_directories(${GLSL_TARGET} PRIVATE ${directory})
endfunction()
