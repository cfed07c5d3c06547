# Scene graph: nodes, meshes and their modifiers, owned meshes, mesh instances and materials, cameras.
orvel_add_test(orvel_scene_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_node_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/scene_camera_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/scene_mesh_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/scene_ownedmesh_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/scene_instance_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/scene_meshdraw_test.cpp
  LIBS orvel_test_support orvel_empty_client)
