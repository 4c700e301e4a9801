// What both window programs hold alike: the current cell of the map view,
// the map screen's only state, and the tile over the view and the CLOSE and
// SAVE buttons. There is one window program per process; each builds these
// widgets once, at its own places, and never destroys them.
#pragma once

#include <cstdint>

#include "widgets.h"

extern int16_t cursorX;  // the current cell, 0..63 each
extern int16_t cursorY;
// Back to cell (0, 0); each program's session reset calls it.
void resetMapCursor();

extern Tile* mapTile;  // over the map view, (0, 0) to (447, 447)
extern Button* closeButton;
extern Button* saveButton;
