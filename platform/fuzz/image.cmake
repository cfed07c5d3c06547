# Image files through the texture loader's pixel path, without a device.
orvel_add_fuzz_target(image
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_fuzz.cpp
  LIBS platform_d3dx9_image
  INCLUDES ${PROJECT_SOURCE_DIR}/platform ${PROJECT_SOURCE_DIR}/platform/d3dx9)
