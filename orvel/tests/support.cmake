# The engine's window and device for a test, what a block of test code writes, and pixel
# read-back, shared by the tests of the engine and the demo.
add_library(orvel_test_support STATIC EXCLUDE_FROM_ALL
  ${CMAKE_CURRENT_LIST_DIR}/support/engine_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/captured_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/read_back.cpp)
target_include_directories(orvel_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR}/support)
target_link_libraries(orvel_test_support PUBLIC orvel_engine platform_test_support GTest::gtest)
