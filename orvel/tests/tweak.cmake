# The tweak window and its runtime variables, opened by the main loop's F1.
orvel_add_test(orvel_tweak_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tweak_window_test.cpp
  LIBS orvel_test_support orvel_empty_client)

orvel_add_test(orvel_tweak_empty_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tweak_empty_test.cpp
  LIBS orvel_test_support orvel_empty_client)
