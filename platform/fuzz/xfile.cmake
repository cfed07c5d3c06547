# The .x reader and mesh assembly behind D3DXLoadMeshFromXW, on the file's bytes.
orvel_add_fuzz_target(xfile
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/xfile_fuzz.cpp ${x_reader_sources} ${x_reader_dir}/x_import.cpp
  LIBS platform_headers platform_services
  INCLUDES ${x_reader_dir})
