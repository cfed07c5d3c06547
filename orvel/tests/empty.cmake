# The client that does nothing, for programs and tests that need the client functions.
add_library(orvel_empty_client OBJECT ${CMAKE_CURRENT_LIST_DIR}/empty_client.cpp)
target_include_directories(orvel_empty_client PRIVATE ${CMAKE_SOURCE_DIR}/orvel)

# The engine alone: runs the main loop on the music until the end, Escape or close.
add_executable(orvel_empty)
target_link_libraries(orvel_empty PRIVATE orvel_empty_client platform_entry orvel_engine)
