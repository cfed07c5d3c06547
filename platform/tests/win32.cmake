# Win32 layer: windows, messages from SDL events, controls, message boxes, assertions, file names, error texts.
orvel_add_test(platform_win32_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/win32_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_controls_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32_runtime_test.cpp
  LIBS platform_win32 platform_services)

# The layer's main(): WinMain gets the module handle, the command line without the program
# name and SW_SHOW, and its result becomes the exit status.
add_executable(win32_entry_probe ${CMAKE_CURRENT_LIST_DIR}/win32_entry_probe.cpp)
target_link_libraries(win32_entry_probe PRIVATE platform_entry)
add_test(NAME platform_win32_entry
         COMMAND sh -c "\"$0\" first \"two words\"; echo \"exit=$?\"" $<TARGET_FILE:win32_entry_probe>)
set_tests_properties(platform_win32_entry PROPERTIES
  ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY="
  PASS_REGULAR_EXPRESSION "instance=set prev=null show=5 cmdline=\\[first \"two words\"\\]\nwindow=made\nexit=3")

# SIGTERM and SIGINT through the layer's main(): a close request first, the signal itself when the
# program does not end.
add_executable(win32_signal_probe ${CMAKE_CURRENT_LIST_DIR}/win32_signal_probe.cpp)
target_link_libraries(win32_signal_probe PRIVATE platform_entry)
add_test(NAME platform_win32_signals
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/win32_signals.sh $<TARGET_FILE:win32_signal_probe>)
set_tests_properties(platform_win32_signals PROPERTIES ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY=" TIMEOUT 60)
