# The data-file cache and file names.
orvel_add_test(orvel_filehandler_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/filehandler_test.cpp
  LIBS orvel_core platform_win32 orvel_empty_client)
