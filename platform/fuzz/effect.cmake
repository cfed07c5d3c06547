# The effect language front end: parse, parameter layout, stage sources, GL log lines.
orvel_add_fuzz_target(effect
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/effect_fuzz.cpp
  LIBS platform_d3dx9_fx
  INCLUDES ${CMAKE_SOURCE_DIR}/platform/d3dx9)
