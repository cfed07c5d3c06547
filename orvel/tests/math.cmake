# Math types: vectors, matrices and their special kinds.
set(math_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/math_matrix_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/math_vector_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/math_print_test.cpp)
# Inverse and orthographic projection come from D3DX.
list(APPEND math_test_sources ${CMAKE_CURRENT_LIST_DIR}/math_d3dx_test.cpp)
orvel_add_test(orvel_math_tests SOURCES ${math_test_sources} LIBS orvel_core orvel_empty_client)
