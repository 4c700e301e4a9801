# What both window programs show alike: the file chooser, what it lists and
# what it remembers, on the headless backend.
add_executable(screen_tests screen_folder_view_tests.cpp screen_file_chooser_tests.cpp)
target_link_libraries(screen_tests PRIVATE map_screen test_support toolkit_headless GTest::gtest_main)
gtest_discover_tests(screen_tests TEST_PREFIX "screen." DISCOVERY_TIMEOUT 30)
