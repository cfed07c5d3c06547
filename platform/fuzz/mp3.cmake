# The music layer's MP3 stream decoder: open (scan and length), reading through, seeking.
orvel_add_fuzz_target(mp3
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mp3_fuzz.cpp
  LIBS platform_fmod
  INCLUDES ${CMAKE_SOURCE_DIR}/platform/fmod)
