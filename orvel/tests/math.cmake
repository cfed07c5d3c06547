# Math types: vectors, matrices and their special kinds.
orvel_add_test(orvel_math_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/math_matrix_test.cpp ${CMAKE_CURRENT_LIST_DIR}/math_vector_test.cpp
  LIBS orvel_core)
