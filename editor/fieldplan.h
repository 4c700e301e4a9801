// fieldplan's entry: start-up, the main loop and shutdown.
#pragma once

// Runs the editor on the Scenario file named by argv[1], or on one chosen in
// the window when there is no argument; returns the exit code: 0 after
// CLOSE (or the window closed, or the chooser cancelled), 2 for a wrong
// command line, 1 when start-up fails.
int fieldplanMain(int argc, char** argv);

// The three stages, for tests that stop in the middle.
constexpr int keepRunning = -1;
// Opens (or creates) and loads the file, checks the display, paints the main
// screen. Returns keepRunning, or the exit code of a failure.
int startEditor(int argc, char** argv);
// The same for a start without a file: the file comes from the chooser in
// the window; Cancel there ends with exitSuccess, nothing created.
int startEditorWithChooser();
void runMainLoop();
void shutDownEditor();
