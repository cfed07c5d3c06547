# Helper: a GoogleTest executable registered with CTest; DEPENDS names targets that make its data.
# EFFECTS (names in orvel/shader) or DEMO_DATA give the test a working folder of its own in the
# build tree, <name>_run, whose data/ holds those effects compiled or is the demo's run folder's
# data/ (so the test's log stays apart from the demo's).
# The program's cases share one process and one CTest entry, <name>; SHARDS n splits a long program
# into n entries, <name>.shard0 .. <name>.shard<n-1>, each running every n-th case (GoogleTest's
# GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX). COST s, the seconds the whole program takes, starts a
# long one early in a build tree that has no timings of its own yet (CTest keeps them after a run).
# One case by name: GTEST_FILTER='Suite.Case' ctest -R '^<name>' (GoogleTest reads the variable;
# the shards without the case run nothing).
function(orvel_add_test name)
  cmake_parse_arguments(T "DEMO_DATA" "WORKING_DIRECTORY;SHARDS;COST" "SOURCES;LIBS;DEPENDS;EFFECTS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  orvel_import_helper_beside(${name})
  if(T_EFFECTS OR T_DEMO_DATA)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}_run)
    file(MAKE_DIRECTORY ${T_WORKING_DIRECTORY})
  endif()
  if(T_EFFECTS)
    list(TRANSFORM T_EFFECTS PREPEND ${CMAKE_SOURCE_DIR}/orvel/shader/)
    list(TRANSFORM T_EFFECTS APPEND .fx)
    orvel_compile_effects(TARGET ${name}_effects SOURCES ${T_EFFECTS} OUTPUT_DIR ${T_WORKING_DIRECTORY}/data)
    list(APPEND T_DEPENDS ${name}_effects)
  endif()
  if(T_DEMO_DATA)
    file(CREATE_LINK ${VELMORA_RUN_DIR}/data ${T_WORKING_DIRECTORY}/data SYMBOLIC)
    list(APPEND T_DEPENDS orvel_effects)
  endif()
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  if(NOT T_COST)
    set(T_COST 0)
  endif()
  math(EXPR shard_cost "${T_COST} / ${T_SHARDS}")
  math(EXPR last "${T_SHARDS} - 1")
  foreach(index RANGE ${last})
    set(entry ${name})
    if(T_SHARDS GREATER 1)
      set(entry ${name}.shard${index})
    endif()
    add_test(NAME ${entry} COMMAND ${name} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
    set_tests_properties(${entry} PROPERTIES TIMEOUT 600 COST ${shard_cost}
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# Helper for a tests folder: each test group is a folder in it with its own CMakeLists.txt. A group
# file left beside the folders would be skipped: say so rather than drop its tests.
function(orvel_add_test_groups)
  file(GLOB group_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(group_list ${group_lists})
    get_filename_component(group ${group_list} DIRECTORY)
    add_subdirectory(${group})
  endforeach()
  file(GLOB strays CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  if(strays)
    message(FATAL_ERROR "Test groups live in folders of their own (<group>/CMakeLists.txt): ${strays}")
  endif()
endfunction()
