# The .x reader and mesh assembly behind D3DXLoadMeshFromXW, on the file's bytes.
set(xfile_d3dx9 ${CMAKE_CURRENT_SOURCE_DIR}/../d3dx9)
orvel_add_fuzz_target(xfile
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/xfile_fuzz.cpp
          ${xfile_d3dx9}/mesh/x_tokens.cpp
          ${xfile_d3dx9}/mesh/x_reader.cpp
          ${xfile_d3dx9}/mesh/x_import.cpp
          ${xfile_d3dx9}/file_access.cpp
  LIBS platform_headers
  INCLUDES ${xfile_d3dx9}/mesh)
