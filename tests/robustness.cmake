# Hostile files given to the real programs (the graphical ones with no
# display server), and the editor on the headless backend when its file
# changes under it.
add_executable(robustness_tests
  ${CMAKE_CURRENT_LIST_DIR}/robustness_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_support.cpp)
target_link_libraries(robustness_tests PRIVATE editor_lib formats samples test_support toolkit_headless
                      GTest::gtest_main)
target_compile_definitions(robustness_tests PRIVATE
  ARCHLIST_BIN="$<TARGET_FILE:archlist>"
  ARCHSWAP_BIN="$<TARGET_FILE:archswap>"
  PLOTLIFT_BIN="$<TARGET_FILE:plotlift>"
  PLOTDROP_BIN="$<TARGET_FILE:plotdrop>"
  PLOTSHOT_BIN="$<TARGET_FILE:plotshot>"
  FIELDPLAN_BIN="$<TARGET_FILE:fieldplan>"
  TILESCOPE_BIN="$<TARGET_FILE:tilescope>")
add_dependencies(robustness_tests archlist archswap plotlift plotdrop plotshot fieldplan tilescope)
gtest_discover_tests(robustness_tests DISCOVERY_TIMEOUT 30)
