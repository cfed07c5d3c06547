# The scene loader imports in a helper process, orvel_import (orvel/import), which it looks for in
# the folder of the running program: puts a copy of the helper beside a program target.
function(orvel_import_helper_beside target)
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    get_target_property(dir ${target} BINARY_DIR)
  endif()
  string(MD5 dir_id ${dir})
  set(copy_target orvel_import_in_${dir_id})
  if(NOT TARGET ${copy_target})
    add_custom_command(OUTPUT ${dir}/orvel_import
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvel_import> ${dir}/orvel_import
      DEPENDS orvel_import)
    add_custom_target(${copy_target} DEPENDS ${dir}/orvel_import)
  endif()
  add_dependencies(${target} ${copy_target})
endfunction()
