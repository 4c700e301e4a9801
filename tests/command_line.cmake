# The command line of every program, run as real programs.
add_executable(command_line_tests ${CMAKE_CURRENT_LIST_DIR}/command_line_tests.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/refused_files_tests.cpp)
target_link_libraries(command_line_tests PRIVATE formats samples test_support GTest::gtest_main)
set(command_line_programs fieldplan tilescope archswap plotlift plotdrop archlist plotshot)
target_compile_definitions(command_line_tests PRIVATE PLOTSHOT_BIN="$<TARGET_FILE:plotshot>")
foreach(program ${command_line_programs})
  string(TOUPPER ${program} upper)
  target_compile_definitions(command_line_tests PRIVATE ${upper}_BIN="$<TARGET_FILE:${program}>")
endforeach()
target_compile_definitions(command_line_tests PRIVATE SUITE_VERSION="${PROJECT_VERSION}")
add_dependencies(command_line_tests ${command_line_programs})
gtest_discover_tests(command_line_tests)
