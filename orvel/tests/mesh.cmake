# Vertices, faces and edges; the editable mesh; the GPU mesh buffers.
orvel_add_test(orvel_mesh_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mesh_support.cpp
          ${CMAKE_CURRENT_LIST_DIR}/mesh_elements_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/mesh_editable_test.cpp
  LIBS orvel_gfx orvel_empty_client)
