// The six planes of a scenario as one colour per cell of the map view
// (map_screen.h), one plane on top: the editor's view, and plotshot's
// picture of a Scenario file.
#pragma once

#include <cstdint>

#include "map_screen.h"
#include "scenario.h"

// The colour a cell of a plane is drawn in, or -1 when that plane shows
// nothing there.
int cellColour(int plane, uint16_t value);
// What cell (x, y) shows with `topPlane` on top, as stackedColours says.
int topColour(const Planes& scenario, int topPlane, int x, int y);
// What each cell shows with `topPlane` on top: that plane's colour if it
// shows something there, else the highest-numbered other plane's that does.
void stackedColours(const Planes& scenario, int topPlane, ViewColours& colours);
