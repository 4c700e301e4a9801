# The map tools and the sample data. The tools are run as real programs, so
# the tests know where the binaries are.
add_executable(tools_tests
  ${CMAKE_CURRENT_LIST_DIR}/tools_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/archlist_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/large_archive_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tools_full_disk_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/samples_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plotshot_tests.cpp)
target_link_libraries(tools_tests PRIVATE tools_lib samples test_support GTest::gtest_main)
target_compile_definitions(tools_tests PRIVATE
  ARCHLIST_BIN="$<TARGET_FILE:archlist>"
  ARCHSWAP_BIN="$<TARGET_FILE:archswap>"
  PLOTLIFT_BIN="$<TARGET_FILE:plotlift>"
  PLOTDROP_BIN="$<TARGET_FILE:plotdrop>"
  PLOTSHOT_BIN="$<TARGET_FILE:plotshot>"
  MAKESAMPLES_BIN="$<TARGET_FILE:makesamples>")
add_dependencies(tools_tests archlist archswap plotlift plotdrop plotshot makesamples)
gtest_discover_tests(tools_tests)
