// fieldplan's entry: start-up, the main loop and shutdown.
#pragma once

// Runs the editor on the Scenario file named by argv[1]; returns the exit
// code: 0 after CLOSE (or the window closed), 2 for a wrong command line,
// 1 when start-up fails.
int fieldplanMain(int argc, char** argv);

// The three stages, for tests that stop in the middle.
constexpr int keepRunning = -1;
// Opens (or creates) and loads the file, checks the display, paints the main
// screen. Returns keepRunning, or the exit code of a failure.
int startEditor(int argc, char** argv);
void runMainLoop();
void shutDownEditor();
