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
target_link_libraries(toolkit_tests PRIVATE toolkit_headless GTest::gtest_main)
gtest_discover_tests(toolkit_tests TEST_PREFIX "toolkit." DISCOVERY_TIMEOUT 30)

# A small program on the real window, for the Xvfb test and the idle
# processor figure of bench/.
add_executable(toolkit_window_demo toolkit_window_demo.cpp)
target_link_libraries(toolkit_window_demo PRIVATE toolkit_window)

# What the X server shows as the pointer, read through XFixes: a program of
# the machine the tests run on, so not in a cross build.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND AND NOT CMAKE_CROSSCOMPILING)
  pkg_check_modules(XFIXES QUIET IMPORTED_TARGET xfixes x11)
endif()
set(cursor_helper "")
if(XFIXES_FOUND AND NOT CMAKE_CROSSCOMPILING)
  add_executable(xvfb_cursor xvfb_cursor.cpp)
  target_include_directories(xvfb_cursor PRIVATE ${PROJECT_SOURCE_DIR}/toolkit)
  target_link_libraries(xvfb_cursor PRIVATE toolkit_headless PkgConfig::XFIXES)
  set(cursor_helper $<TARGET_FILE:xvfb_cursor>)
endif()

add_window_test(toolkit_real_window toolkit_window_test.py $<TARGET_FILE:toolkit_window_demo> ${cursor_helper})
