# Music layer: clock, seeking, spectrum, failures, mixing. Runs in this folder, so "data/..." names resolve.
orvel_add_test(platform_fmod_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/fmod_clock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fmod_failure_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fmod_manual_clock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fmod_mixing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fmod_spectrum_test.cpp
  LIBS platform_fmod
  WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
# The mixing tests reach into the layer's own classes.
target_include_directories(platform_fmod_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/fmod)
