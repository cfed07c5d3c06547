# The .x reader and mesh assembly behind D3DXLoadMeshFromXW, on the file's bytes.
orvel_add_fuzz_target(xfile
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/xfile_fuzz.cpp ${x_reader_sources} ${x_reader_dir}/x_import.cpp
          ${x_reader_dir}/vertex_format.cpp
  LIBS platform_d3d9_bridge ZLIB::ZLIB
  INCLUDES ${x_reader_dir})
