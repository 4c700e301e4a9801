// tilescope, the map viewer: pages through the map entries of a game
// archive and saves the map shown to a map file.
#pragma once

// Start-up, main loop and shutdown. Returns the exit code: 0 after CLOSE
// (or the window closed), 2 for a bad command line, 1 for any other
// start-up failure. Safe to call again in the same process.
int tilescopeMain(int argc, char** argv);
