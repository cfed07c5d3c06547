# Benchmark of the slide pass against a plain textured quad (-DORVEL_BUILD_BENCHMARKS=ON).
if(ORVEL_BUILD_BENCHMARKS)
  add_executable(velmora_slide_bench ${CMAKE_CURRENT_LIST_DIR}/bench/slide_bench.cpp)
  target_compile_definitions(velmora_slide_bench PRIVATE
    VELMORA_DATA="${PROJECT_SOURCE_DIR}/demos/velmora/data" VELMORA_RUN_DIR="${VELMORA_RUN_DIR}")
  target_link_libraries(velmora_slide_bench PRIVATE platform_d3dx9 platform_test_support benchmark::benchmark)
  add_dependencies(velmora_slide_bench orvel_effects)
endif()
