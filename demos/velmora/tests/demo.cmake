# The Velmora client and the engine effects it draws with; the demo run from end to end.
# The tests' working directory: its data/ is the demo's run folder's, so logs stay apart.
set(velmora_test_dir ${CMAKE_CURRENT_BINARY_DIR}/workdir)
file(MAKE_DIRECTORY ${velmora_test_dir})
file(CREATE_LINK ${VELMORA_RUN_DIR}/data ${velmora_test_dir}/data SYMBOLIC)

orvel_add_test(velmora_demo_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/demo_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_client_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_loading_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/demo_effects_test.cpp
  LIBS velmora_client orvel_test_support
  WORKING_DIRECTORY ${velmora_test_dir}
  DEPENDS orvel_effects)

add_test(NAME velmora_end_to_end
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/demo_end_to_end.sh $<TARGET_FILE:velmora> ${VELMORA_RUN_DIR}/data)
# COST: the longest test starts first, before CTest has timings of its own.
set_tests_properties(velmora_end_to_end PROPERTIES TIMEOUT 240 COST 48)

# A whole program per test binary: the engine keeps its singletons for the process.
orvel_add_test(velmora_nodevice_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/demo_nodevice_test.cpp
  LIBS velmora_client)
