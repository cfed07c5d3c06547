# D3DX 9 subset: the effect language, effects on the device, textures, meshes and matrices.
orvel_add_test(platform_d3dx9_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/d3dx9_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3dx9_language_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3dx9_effect_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3dx9_effect_draw_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3dx9_texture_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3dx9_mesh_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3dx9_xfile_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/d3dx9_matrix_test.cpp
  LIBS platform_d3dx9 platform_d3dx9_fx platform_test_support)

# An effect compiled by the build step, for the compiled-form tests.
orvel_compile_effects(TARGET platform_d3dx9_test_effects
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data/d3dx9_round_trip.fx
  OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/d3dx9_effects)
add_dependencies(platform_d3dx9_tests platform_d3dx9_test_effects orvel_fxc)
target_include_directories(platform_d3dx9_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/d3dx9)
target_compile_definitions(platform_d3dx9_tests PRIVATE
  D3DX9_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data"
  D3DX9_TEST_EFFECTS="${CMAKE_CURRENT_BINARY_DIR}/d3dx9_effects"
  VELMORA_DATA="${CMAKE_SOURCE_DIR}/demos/velmora/data"
  ORVEL_FXC="$<TARGET_FILE:orvel_fxc>")
