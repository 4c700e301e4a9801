# The kit's tests: unit tests on the headless backend, and a real window
# driven by xdotool under Xvfb.
include_guard(GLOBAL)

add_executable(toolkit_tests
  toolkit_graphics_tests.cpp
  toolkit_input_tests.cpp
  toolkit_keyboard_tests.cpp
  toolkit_lineinput_tests.cpp
  toolkit_widgets_tests.cpp
)
target_include_directories(toolkit_tests PRIVATE ${PROJECT_SOURCE_DIR}/toolkit)
target_link_libraries(toolkit_tests PRIVATE toolkit_headless GTest::gtest_main)
gtest_discover_tests(toolkit_tests TEST_PREFIX "toolkit." DISCOVERY_TIMEOUT 30)

# A small program on the real window, for the Xvfb test and the idle
# processor figure of bench/.
add_executable(toolkit_window_demo toolkit_window_demo.cpp)
target_link_libraries(toolkit_window_demo PRIVATE toolkit_sdl)

find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME toolkit_real_window
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/xvfb/toolkit_window_test.py
                   $<TARGET_FILE:toolkit_window_demo>)
  # 77: Xvfb or xdotool is not installed.
  set_tests_properties(toolkit_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
                       ENVIRONMENT "${WINDOW_TEST_ENVIRONMENT}")
endif()
