# A device on the headless window, the device tests' fixture and a capture of the call trace,
# shared by the tests and benchmarks of the layer and the engine.
add_library(platform_test_support STATIC EXCLUDE_FROM_ALL
  ${CMAKE_CURRENT_LIST_DIR}/support/headless_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/device_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/trace_capture.cpp)
target_include_directories(platform_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}/support)
target_link_libraries(platform_test_support PUBLIC platform_d3d9 GTest::gtest)
