// The check both window programs make before they open the window: a
// display, at least 512 KB of video memory, and a mouse.
#pragma once

// True when all three are there. Otherwise prints the two lines that say
// what is missing (the first thing missing only) and returns false.
bool displayReady();

// Enters the mouse (initMouse) once the window is open. When the mouse has
// gone since displayReady, closes the window, prints the lines displayReady
// prints for a missing mouse and returns false; the program then ends with
// exitFailure.
bool startMouse();
