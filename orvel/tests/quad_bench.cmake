# A minimal GL program's textured full-screen quad beside drawFullscreenTexture (-DORVEL_BUILD_BENCHMARKS=ON).
if(ORVEL_BUILD_BENCHMARKS)
  add_executable(orvel_quad_bench ${CMAKE_CURRENT_LIST_DIR}/bench/quad_bench.cpp)
  target_link_libraries(orvel_quad_bench PRIVATE orvel_engine orvel_empty_client platform_gl benchmark::benchmark)
endif()
