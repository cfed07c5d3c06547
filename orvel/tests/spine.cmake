# Engine runtime: logger and report macros, window and device, resource handler, start-up and main loop.
orvel_add_test(spine_logger_test
  SOURCES spine_logger_test.cpp
  LIBS orvel_core platform_win32 platform_services)

if(TARGET orvel_demo)
  orvel_add_test(spine_letterbox_test
    SOURCES spine_letterbox_test.cpp
    LIBS orvel_demo orvel_empty_client)
endif()
