# Benchmarks (Google Benchmark), built with -DORVEL_BUILD_BENCHMARKS=ON.
if(ORVEL_BUILD_BENCHMARKS)
  add_executable(orvel_math_bench ${CMAKE_CURRENT_LIST_DIR}/bench/math_bench.cpp)
  target_link_libraries(orvel_math_bench PRIVATE orvel_core benchmark::benchmark)

  add_executable(orvel_filehandler_bench ${CMAKE_CURRENT_LIST_DIR}/bench/filehandler_bench.cpp)
  target_link_libraries(orvel_filehandler_bench PRIVATE orvel_core orvel_empty_client benchmark::benchmark)

  add_executable(orvel_mesh_bench ${CMAKE_CURRENT_LIST_DIR}/bench/mesh_bench.cpp)
  target_link_libraries(orvel_mesh_bench
    PRIVATE orvel_engine orvel_empty_client platform_test_support benchmark::benchmark)
endif()
