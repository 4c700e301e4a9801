// The map view: all six planes as a 64 x 64 grid of 7-pixel cells at the top
// left, the current plane on top, and the yellow box round the current cell.
#pragma once

#include <cstdint>

// The colour a cell of a plane is drawn in, or -1 when that plane shows
// nothing there.
int cellColour(int plane, uint16_t value);
// Repaints the whole view from the planes; not the cursor box.
void drawMap();
void drawCursorBox(int x, int y);
// Puts the grid lines back where the cursor box was.
void eraseCursorBox(int x, int y);
