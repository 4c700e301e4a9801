// The map view both window programs show at the top left of the screen: a
// 64 x 64 plane as 7-pixel cells, each a 6 x 6 square of colour with a grid
// line on its top and left, and the cursor box round the current cell.
//
// It draws through the kit's services (graphics.h), so a picture of a map
// can be drawn with the headless backend and read from its framebuffer.
#pragma once

#include <cstdint>

#include "plane.h"

constexpr int cellPixels = 7;
constexpr int mapViewPixels = planeSide * cellPixels;  // 448: pixels 0..447

// A colour for each cell of the view, [x][y]; -1 leaves the background.
using ViewColours = int16_t[planeSide][planeSide];

// Repaints the whole view: the background, the cells' squares, then the
// grid lines over them, which run to 448 (there is no line at 448).
void drawMapView(const ViewColours& colours);
// The view of one map plane, each cell in mapCellColour.
void drawMapPlane(const Plane& cells);

// The cell under a pixel 1..447 of the view: pixels 7k + 1 to 7k + 7 are
// cell k, so a click on a grid line picks the cell left of it or above it.
int cellAtPixel(int pixel);

// The outline from (7x, 7y) to (7x + 7, 7y + 7), on the grid lines round the
// cell; erasing draws it in the grid colour, which puts the lines back.
void drawCursorBox(int x, int y);
void eraseCursorBox(int x, int y);
// Makes (x, y) the current cell (cursorX, cursorY of screen_state.h): the box
// is erased where it was and drawn round the new cell. The map is not
// repainted.
void moveCursorBox(int x, int y);
