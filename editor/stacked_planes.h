// The editor's map view: all six planes in the map screen's grid
// (map_screen.h), the current plane on top.
#pragma once

#include "stacked_colours.h"

// Repaints the whole view from the session's planes and current plane; not
// the cursor box.
void drawMap();
// Repaints one cell's square inside its grid lines.
void drawMapCell(int x, int y);
