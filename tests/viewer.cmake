# The map viewer's tests: tilescope on the headless backend with scripted
# input, and the real program under a virtual X server.
add_executable(viewer_tests
  viewer_support.cpp
  viewer_display_tests.cpp
  viewer_file_chooser_tests.cpp
  viewer_paging_tests.cpp
  viewer_startup_tests.cpp
  viewer_picture_tests.cpp
  picture_support.cpp)
target_link_libraries(viewer_tests PRIVATE viewer_lib formats samples test_support toolkit_headless
                      PNG::PNG GTest::gtest_main)
# The test of un-openable files runs the real program under another user;
# what archlist and plotshot say of an archive is compared with the viewer.
target_compile_definitions(viewer_tests PRIVATE TILESCOPE_PROGRAM="$<TARGET_FILE:tilescope>"
                           ARCHLIST_BIN="$<TARGET_FILE:archlist>" PLOTSHOT_BIN="$<TARGET_FILE:plotshot>")
add_dependencies(viewer_tests tilescope archlist plotshot)
gtest_discover_tests(viewer_tests DISCOVERY_TIMEOUT 30)

add_window_test(viewer_real_window viewer_window_test.py $<TARGET_FILE:tilescope> $<TARGET_FILE:makesamples>)
