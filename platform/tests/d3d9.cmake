# Direct3D 9 device on OpenGL: frame calls, states, resources, targets and drawing, read back headless.
orvel_add_test(platform_d3d9_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/d3d9_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3d9_frame_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3d9_state_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3d9_resource_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3d9_draw_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3d9_fixed_function_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3d9_gl_test.cpp
  LIBS platform_d3d9 platform_test_support)
