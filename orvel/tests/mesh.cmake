# Vertices, faces and edges; the editable mesh; the GPU mesh buffers.
orvel_add_test(orvel_mesh_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mesh_support.cpp
          ${CMAKE_CURRENT_LIST_DIR}/mesh_elements_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/mesh_editable_test.cpp
  LIBS orvel_test_support orvel_empty_client)

# The GPU buffers draw through the device layer.
orvel_add_test(orvel_mesh_gpu_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mesh_support.cpp ${CMAKE_CURRENT_LIST_DIR}/mesh_gpu_test.cpp
  LIBS orvel_test_support orvel_empty_client)
