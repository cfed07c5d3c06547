# Model files of every format through the scene loader's import helper (corpus/scene: seeds from
# scene_seeds.py). The helper is copied beside both programs.
orvel_add_fuzz_target(scene
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_fuzz.cpp ${x_reader_sources} ${x_reader_dir}/x_check.cpp
  LIBS platform_headers platform_services ZLIB::ZLIB orvel_isolated_import
  INCLUDES ${x_reader_dir})
foreach(program scene_fuzz scene_replay)
  if(TARGET ${program})
    orvel_import_helper_beside(${program})
  endif()
endforeach()
