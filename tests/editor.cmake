# The scenario editor's tests: fieldplan on the headless backend with
# scripted input, and the real program under a virtual X server.
add_executable(editor_tests
  editor_support.cpp
  editor_block_text_tests.cpp
  editor_chooser_tests.cpp
  editor_close_guard_tests.cpp
  editor_dispatch_tests.cpp
  editor_file_chooser_tests.cpp
  editor_history_tests.cpp
  editor_journal_tests.cpp
  editor_keys_tests.cpp
  editor_map_view_tests.cpp
  editor_paint_tests.cpp
  editor_painting_tests.cpp
  editor_panel_tests.cpp
  editor_startup_tests.cpp
  editor_tables_tests.cpp
  editor_picture_tests.cpp
  picture_support.cpp)
target_link_libraries(editor_tests PRIVATE editor_lib formats samples test_support toolkit_headless
                      PNG::PNG GTest::gtest_main)
# The test of un-openable files runs the real program under another user.
# plotshot's pictures are compared with the editor's screen.
target_compile_definitions(editor_tests PRIVATE FIELDPLAN_PROGRAM="$<TARGET_FILE:fieldplan>"
                           PLOTSHOT_BIN="$<TARGET_FILE:plotshot>")
add_dependencies(editor_tests fieldplan plotshot)
gtest_discover_tests(editor_tests DISCOVERY_TIMEOUT 30)

add_window_test(editor_real_window editor_window_test.py $<TARGET_FILE:fieldplan>)
add_window_test(editor_real_window_painting editor_painting_test.py $<TARGET_FILE:fieldplan>)
# These run the editor as another user and end it with signals: POSIX only.
if(NOT WIN32)
  add_window_test(editor_outside_change editor_outside_change_test.py $<TARGET_FILE:fieldplan> $<TARGET_FILE:plotdrop>)
  add_window_test(editor_close_guard editor_close_guard_test.py $<TARGET_FILE:fieldplan>)
  # kill -9 and a crash loop: the recovery journal brings the edits back.
  add_window_test(editor_journal editor_journal_test.py $<TARGET_FILE:fieldplan>)
  if(TEST editor_journal)
    set_tests_properties(editor_journal PROPERTIES COST 60)  # the longest test by far: first
  endif()
endif()
