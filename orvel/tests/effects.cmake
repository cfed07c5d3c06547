# The effect cache with its reload, and the shader wrapper, on a headless device.
orvel_add_test(orvel_effects_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/effects_support.cpp
          ${CMAKE_CURRENT_LIST_DIR}/effects_cache_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/effects_shader_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/effects_scene_test.cpp
  LIBS orvel_test_support orvel_empty_client)
