# The kit's tests: unit tests on the headless backend, and a real window
# driven by xdotool under Xvfb.
include_guard(GLOBAL)

add_executable(toolkit_tests
  toolkit_graphics_tests.cpp
  toolkit_input_tests.cpp
  toolkit_keyboard_tests.cpp
  toolkit_lineinput_tests.cpp
  toolkit_shown_picture_tests.cpp
  toolkit_widgets_tests.cpp
)
target_include_directories(toolkit_tests PRIVATE ${PROJECT_SOURCE_DIR}/toolkit)
target_link_libraries(toolkit_tests PRIVATE toolkit_headless GTest::gtest_main)
gtest_discover_tests(toolkit_tests TEST_PREFIX "toolkit." DISCOVERY_TIMEOUT 30)

# A small program on the real window, for the Xvfb test and the idle
# processor figure of bench/.
add_executable(toolkit_window_demo toolkit_window_demo.cpp)
target_link_libraries(toolkit_window_demo PRIVATE toolkit_sdl)

add_window_test(toolkit_real_window toolkit_window_test.py $<TARGET_FILE:toolkit_window_demo>)
