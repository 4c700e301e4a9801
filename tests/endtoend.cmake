# The whole road of a map through the five real programs, under Xvfb.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME endtoend_road
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/xvfb/endtoend_test.py ${CMAKE_BINARY_DIR})
  set_tests_properties(endtoend_road PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180
                       ENVIRONMENT "${WINDOW_TEST_ENVIRONMENT}")
endif()

# Without any display server the graphical programs say so and stop, before
# any window or fallback driver nobody can see.
foreach(program fieldplan tilescope)
  add_test(NAME ${program}_without_display
           COMMAND sh -c "dir=$(mktemp -d) && cd \"$dir\" && $<TARGET_FILE:makesamples> . >/dev/null && \
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \"$1\" \"$2\" 2>/dev/null); code=$?; \
rm -rf \"$dir\"; echo \"$out\"; [ $code -eq 1 ] && echo \"$out\" | grep -q 'Make sure its VESA compatible. Exiting.'"
                   sh $<TARGET_FILE:${program}> $<IF:$<STREQUAL:${program},fieldplan>,scen.dat,general.mix>)
endforeach()
