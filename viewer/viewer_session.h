// Everything that changes while the viewer runs, in one struct with one
// reset. There is only ever one viewer running, reached as `viewer` by
// start-up, paging, drawing and the event handler; start-up resets it.
//
// Not in here: the widgets, built once and never destroyed
// (viewer_widgets.h), and the map screen's current cell (cursorX, cursorY
// of screen_state.h), which the editor has too and which the reset puts
// back to (0, 0).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive.h"
#include "graphics.h"
#include "plane.h"
#include "screen_state.h"

struct ViewerSession {
  int16_t running = 1;  // the main loop runs while non-zero; CLOSE clears it

  // The two files: the archive, only read, and the map file, the one file
  // the viewer writes. A map file this run created is removed again by a
  // start-up that fails (`createdMapFile`), so a refused archive leaves no
  // empty map file behind.
  FILE* archiveFile = nullptr;
  FILE* mapFile = nullptr;
  std::string archiveName;  // last path component, for the window title
  std::string createdMapFile;
  // The map file's path, which SAVE writes whatever file is there now
  // (map_file.h); a SAVE that found another program's map there waits for
  // a second press to overwrite it.
  std::string mapFileName;
  bool overwriteArmed = false;
  // What the map file held when start-up opened it or SAVE last wrote it,
  // where it is a regular file (a device is not read back).
  bool mapOnDiskKnown = false;
  uint64_t mapOnDiskDigest = 0;

  // The archive's map entries, in index order, and the map shown: its
  // position among them (32 bits: records may share data, so an archive can
  // name up to 65535 maps), its archive offset and its cells, [x][y].
  ArchiveHeader archiveHeader;
  std::vector<ArchiveEntry> mapEntries;
  uint16_t mapCount = 0;
  int32_t mapIndex = 0;
  uint32_t mapOffset = 0;
  Plane mapCells = {};

  // The palette as the graphics mode left it, restored at exit; and the
  // viewer's own, the screen's colours in it.
  uint8_t savedPalette[paletteBytes] = {};
  uint8_t viewerPalette[paletteBytes] = {};
};

extern ViewerSession viewer;

// Back to the values start-up begins with: closes the files a previous run
// in the same process left open (the tests run the viewer many times), and
// puts the map screen's current cell back to (0, 0).
void resetViewerSession();
// Closes the archive and the map file, if open.
void closeFiles();
