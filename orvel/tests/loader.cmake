# Model import and the textured particle system, on the engine's window and device. The support
# library also serves the demo's composer tests.
add_library(orvel_loader_support STATIC ${CMAKE_CURRENT_LIST_DIR}/loader_support.cpp)
target_include_directories(orvel_loader_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orvel_loader_support PUBLIC orvel_test_support)

orvel_add_test(orvel_loader_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/loader_vertices_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/loader_import_test.cpp
  LIBS orvel_loader_support orvel_empty_client)
target_compile_definitions(orvel_loader_tests PRIVATE
  LOADER_DATA_DIR="${PROJECT_SOURCE_DIR}/demos/velmora/data")

# The particle tests draw with the engine's particle effect, built into their own data folder.
set(particles_run_dir ${CMAKE_CURRENT_BINARY_DIR}/particles_run)
file(MAKE_DIRECTORY ${particles_run_dir})
orvel_compile_effects(TARGET orvel_particles_test_effects
  SOURCES ${CMAKE_SOURCE_DIR}/orvel/shader/TexParticle.fx
  OUTPUT_DIR ${particles_run_dir}/data)
orvel_add_test(orvel_particles_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particles_system_test.cpp
  LIBS orvel_loader_support orvel_empty_client
  WORKING_DIRECTORY ${particles_run_dir}
  DEPENDS orvel_particles_test_effects)
