# Textures, render targets and their pool, screenshots and the full-screen drawing routines,
# on the engine's window and device.
orvel_add_test(orvel_textures_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/textures_draw_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/textures_pixels_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/textures_rendertarget_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/textures_pool_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/textures_texture_test.cpp
  LIBS orvel_test_support orvel_empty_client)
