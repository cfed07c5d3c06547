# Scenes and their render buffers, the mesh renderer and the post effects, drawn on the engine's
# window and device with the engine's effects, which are built into the tests' own data folder.
set(render_run_dir ${CMAKE_CURRENT_BINARY_DIR}/render_run)
file(MAKE_DIRECTORY ${render_run_dir})
orvel_compile_effects(TARGET orvel_render_test_effects
  SOURCES ${CMAKE_SOURCE_DIR}/orvel/shader/SolidObject.fx
          ${CMAKE_SOURCE_DIR}/orvel/shader/BloomEffect.fx
          ${CMAKE_SOURCE_DIR}/orvel/shader/MappedBlur.fx
  OUTPUT_DIR ${render_run_dir}/data)
orvel_add_test(orvel_render_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_support.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_buffer_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_scene_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_mesh_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/render_post_test.cpp
  LIBS orvel_test_support orvel_empty_client
  WORKING_DIRECTORY ${render_run_dir}
  DEPENDS orvel_render_test_effects)
