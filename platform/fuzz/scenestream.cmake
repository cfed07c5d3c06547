# The scene stream the import helper writes, through the loader's reader (corpus/scenestream:
# seeds from scenestream_seeds.py).
orvel_add_fuzz_target(scenestream
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenestream_fuzz.cpp
  LIBS orvel_scene_stream)
