// plotdrop: copies a map file into the MAP plane of a Scenario file, in place.
#pragma once

// plotdrop MAPFILE SCENARIO [ignored...]. Prints nothing on success. Returns
// the exit code (0 written, 1 refused or failed, 2 usage).
int plotdropMain(int argc, char** argv);
