// The viewer's state: one instance for the whole process, read and written
// directly by start-up, paging, drawing and the event handler. The current
// cell and the widgets it shares with the editor are in screen_state.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive.h"
#include "plane.h"
#include "screen_state.h"
#include "widgets.h"

extern int16_t viewerRunning;  // the main loop runs while non-zero
// Position of the map shown in mapEntries. 32 bits: records may share data,
// so an archive can name up to 65535 maps.
extern int32_t mapIndex;

extern FILE* archiveFile;  // read only
extern FILE* mapFile;      // the one file the viewer writes
extern std::string archiveName;  // last path component, for the window title

extern ArchiveHeader archiveHeader;
extern std::vector<ArchiveEntry> mapEntries;  // the archive's map entries, in index order
extern uint16_t mapCount;
extern uint32_t mapOffset;  // archive offset of the map shown
extern Plane mapCells;      // the map shown, [x][y]

// Built with CLOSE, SAVE and the map tile (screen_state.h) by the first
// resetViewerState, and never destroyed.
extern Button* nextButton;
extern Button* prevButton;

// Back to the values start-up begins with; closes files a previous run in
// the same process left open (the tests run the viewer many times).
void resetViewerState();
// Closes the archive and the map file, if open.
void closeFiles();
