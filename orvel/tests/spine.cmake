# Engine runtime: logger and report macros, window and device, resource handler, start-up and main loop.
orvel_add_test(spine_logger_test
  SOURCES spine_logger_test.cpp
  LIBS orvel_core platform_win32 platform_services)

orvel_add_test(spine_letterbox_test
  SOURCES spine_letterbox_test.cpp
  LIBS orvel_engine orvel_empty_client)

# The engine with the empty client, headless, for the music's 48 seconds.
add_test(NAME spine_end_to_end
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/spine_end_to_end.sh $<TARGET_FILE:orvel_empty>
          ${CMAKE_SOURCE_DIR}/demos/velmora/data/kelvara.mp3)
# COST: the longest test starts first, before CTest has timings of its own.
set_tests_properties(spine_end_to_end PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77 COST 48)

# The same program on a 3-second track, which ends the run, and on none, which SIGTERM ends.
add_test(NAME spine_music_end
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/spine_music_end.sh $<TARGET_FILE:orvel_empty>
          ${CMAKE_SOURCE_DIR}/platform/tests/data/tones_3s.mp3)
set_tests_properties(spine_music_end PROPERTIES TIMEOUT 120)

orvel_add_test(spine_window_test
  SOURCES spine_window_test.cpp
  LIBS orvel_engine orvel_empty_client)

orvel_add_test(spine_loop_test
  SOURCES spine_loop_test.cpp
  LIBS orvel_engine)
target_compile_definitions(spine_loop_test PRIVATE
  ORVEL_TEST_MUSIC="${CMAKE_SOURCE_DIR}/demos/velmora/data/kelvara.mp3")

# Whole runs of WinMain, one per program: the engine keeps its singletons for the process.
orvel_add_test(spine_run_test
  SOURCES spine_run_test.cpp
  LIBS orvel_engine)
target_compile_definitions(spine_run_test PRIVATE
  ORVEL_TEST_MUSIC="${CMAKE_SOURCE_DIR}/demos/velmora/data/kelvara.mp3")
orvel_add_test(spine_nomusic_test
  SOURCES spine_nomusic_test.cpp
  LIBS orvel_engine)
