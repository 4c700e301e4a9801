// What the viewer paints besides the map screen: the cell panel, the line
// that reports a failed save, and the window title.
#pragma once

#include <string>

#include "map_screen.h"

// The map shown (viewer.mapCells) in the map view (map_screen.h).
void drawShownMap();
// The panel for cell (x, y): its two bytes, its number, the map's offset.
void drawCellPanel(int x, int y);

// The line under the map view: what a SAVE found (map_file.h), or nothing.
void drawSaveStatus(const std::string& text);
// "tilescope - <archive> - map <n> of <count>"
void showWindowTitle();
