// archlist: prints the index of a game archive, one line per record, and
// marks the records that are maps.
#pragma once

// archlist [--maps] ARCHIVE. Returns the exit code (0 listed, 1 refused or
// failed, 2 usage).
int archlistMain(int argc, char** argv);
