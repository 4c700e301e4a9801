// The viewer's map file: opened or created at start-up, written by SAVE.
// SAVE writes the file at the path as it is now, which another program may
// have removed, replaced or rewritten since; it never overwrites a map that
// another program wrote there without a second press of SAVE.
#pragma once

#include <string>

// An existing map file is opened without truncation; a new one is created
// only when no file of that name exists (`created`), so nothing is ever
// emptied. False, with errno set, when neither works.
bool openMapFile(const char* name, bool& created);
// Notes what the map file holds at start-up, for SAVE to compare with.
void rememberMapFile();

enum class MapSave {
  Saved,
  ChangedOnDisk,  // another program wrote the file: nothing written
  NotAMapFile,    // a file of another length than 0 or 8192 bytes is there
  Failed,         // errno tells why
};
// Writes mapCells over the start of the file now at the path, creating one
// when none is there, flushes and syncs. With `overwrite`, writes over a
// file another program changed, too.
MapSave saveMap(bool overwrite);
// The line under the map that tells what a SAVE did ("" for a success).
std::string saveStatusText(MapSave result, int error);
