// plotshot: writes a PNG picture of a map, of a scenario's planes, or of
// every map of a game archive, as the window programs show them.
#pragma once

// plotshot [--scale N] [--plane NAME | --offset HEX | --all] INPUT OUTPUT.png,
// the options before or after the names. Returns the exit code (0 written,
// 1 refused or failed, 2 usage).
int plotshotMain(int argc, char** argv);
