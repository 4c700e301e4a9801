// What the viewer paints: the map view, the cursor box, the cell panel, the
// line that reports a failed save, and the window title.
#pragma once

// Palette entries the viewer loads (start-up) and paints with.
constexpr int gridColour = 0;
constexpr int whiteColour = 15;
constexpr int backgroundColour = 5;  // empty cells
constexpr int lightGreyColour = 30;  // templates outside 13..48, button faces
constexpr int darkGreyColour = 32;   // templates 13..48
constexpr int cursorColour = 72;
constexpr int panelTextColour = 221;

constexpr int cellPixels = 7;
constexpr int mapViewPixels = 448;

// The map view from mapCells: 6 x 6 pixels of colour per cell, grid lines
// on the columns and rows 7i.
void drawMapGrid();
// The panel for cell (x, y): its two bytes, its number, the map's offset.
void drawCellPanel(int x, int y);
void drawCursorBox(int x, int y);

// The line under the map view: the reason a save failed, or nothing.
void drawSaveStatus(int error);  // an errno value; 0 clears the line
// "tilescope - <archive> - map <n> of <count>"
void showWindowTitle();
