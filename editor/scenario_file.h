// The open Scenario file: SAVE and RELOAD.
#pragma once

#include "scenario.h"

// Writes the header, the index and each plane at its entry's offset into a
// new copy of the file and renames it over the old one once it is on disk
// (in place when the file cannot be replaced). A failure is shown in the
// panel until a SAVE or RELOAD succeeds. True when everything reached the disk.
bool saveToFile();
// Reads the planes again from the file now at the path, once its header and
// index pass the start-up checks; otherwise changes nothing and shows the
// failure in the panel.
bool reloadFromFile();
// Notes what the open file holds, as loaded or saved: start-up calls it
// once the file is read or written, SAVE and RELOAD when they succeed.
void rememberFileOnDisk();
// The file at the path holds other bytes than were last loaded or saved
// (another program wrote it since); no file there has nothing to lose.
bool fileChangedOnDisk();
