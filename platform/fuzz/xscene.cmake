# .x files through the reader's check and then the importer, as the scene loader opens them.
find_package(assimp REQUIRED)
set(xscene_d3dx9 ${CMAKE_CURRENT_SOURCE_DIR}/../d3dx9)
orvel_add_fuzz_target(xscene
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/xscene_fuzz.cpp
          ${xscene_d3dx9}/mesh/x_tokens.cpp
          ${xscene_d3dx9}/mesh/x_reader.cpp
          ${xscene_d3dx9}/mesh/x_check.cpp
          ${xscene_d3dx9}/file_access.cpp
  LIBS platform_headers assimp::assimp
  INCLUDES ${xscene_d3dx9}/mesh)
