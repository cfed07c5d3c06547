# Benchmark of the full-screen drawing routines on the headless device (-DORVEL_BUILD_BENCHMARKS=ON).
if(ORVEL_BUILD_BENCHMARKS)
  add_executable(orvel_textures_bench ${CMAKE_CURRENT_LIST_DIR}/bench/textures_bench.cpp)
  target_link_libraries(orvel_textures_bench PRIVATE orvel_engine orvel_empty_client benchmark::benchmark)
endif()
