// The editor's map view: all six planes in the map screen's grid
// (map_screen.h), the current plane on top.
#pragma once

#include <cstdint>

#include "map_screen.h"
#include "scenario.h"

// The colour a cell of a plane is drawn in, or -1 when that plane shows
// nothing there.
int cellColour(int plane, uint16_t value);
// What each cell shows with `topPlane` on top: that plane's colour if it
// shows something there, else the highest-numbered other plane's that does.
void stackedColours(const Planes& scenario, int topPlane, ViewColours& colours);
// Repaints the whole view from the session's planes and current plane; not
// the cursor box.
void drawMap();
