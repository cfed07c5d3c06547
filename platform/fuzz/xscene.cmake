# .x files through the reader's check and then the importer, as the scene loader opens them.
find_package(assimp REQUIRED)
orvel_add_fuzz_target(xscene
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/xscene_fuzz.cpp ${x_reader_sources} ${x_reader_dir}/x_check.cpp
  LIBS platform_headers platform_services ZLIB::ZLIB assimp::assimp
  INCLUDES ${x_reader_dir})
