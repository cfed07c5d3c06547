# The scene composer and the demo object's engine scene, with the demo's data and effects.
set(composer_run_dir ${CMAKE_CURRENT_BINARY_DIR}/composer_run)
file(MAKE_DIRECTORY ${composer_run_dir})
file(CREATE_LINK ${VELMORA_RUN_DIR}/data ${composer_run_dir}/data SYMBOLIC)

orvel_add_test(velmora_composer_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/composer_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/composer_democlient_test.cpp
  LIBS velmora_client orvel_loader_support
  WORKING_DIRECTORY ${composer_run_dir}
  DEPENDS orvel_effects)
