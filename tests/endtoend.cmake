# The whole road of a map through the five real programs, under Xvfb.
add_window_test(endtoend_road endtoend_test.py ${CMAKE_BINARY_DIR})

# Without any display server the graphical programs say so and stop, before
# any window or fallback driver nobody can see. (Under Wine the robustness
# tests start them without a display.)
if(NOT WIN32)
foreach(program fieldplan tilescope)
  add_test(NAME ${program}_without_display
           COMMAND sh -c "dir=$(mktemp -d) && cd \"$dir\" && $<TARGET_FILE:makesamples> . >/dev/null && \
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \"$1\" \"$2\" 2>/dev/null); code=$?; \
rm -rf \"$dir\"; echo \"$out\"; [ $code -eq 1 ] && echo \"$out\" | grep -q 'Make sure its VESA compatible. Exiting.'"
                   sh $<TARGET_FILE:${program}> $<IF:$<STREQUAL:${program},fieldplan>,scen.dat,general.mix>)
endforeach()
endif()
add_window_test(chooser_real_window chooser_window_test.py $<TARGET_FILE:fieldplan> $<TARGET_FILE:tilescope> $<TARGET_FILE:makesamples>)
