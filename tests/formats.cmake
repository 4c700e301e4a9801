add_executable(formats_tests formats_tests.cpp)
target_link_libraries(formats_tests PRIVATE formats GTest::gtest_main)
gtest_discover_tests(formats_tests)
