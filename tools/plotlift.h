// plotlift: copies the MAP plane of a Scenario file out to a map file.
#pragma once

// plotlift SCENARIO MAPFILE [ignored...]. Returns the exit code (0 written,
// 1 refused or failed, 2 usage).
int plotliftMain(int argc, char** argv);
