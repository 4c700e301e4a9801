#include "map_view.h"

#include "colours.h"
#include "graphics.h"
#include "state.h"

constexpr int cellPitch = 7;
constexpr int mapPixels = 448;

int cellColour(int plane, uint16_t value) {
  if (plane != MapPlane) return value != 0 ? planeColours[plane] : -1;
  // The whole word marks the empty cell; the template number alone picks the colour.
  if (value == emptyMapCell) return -1;
  int templateNumber = value & 0xFF;
  return templateNumber >= 13 && templateNumber <= 48 ? mapCliffColour : mapTemplateColour;
}

// The colour that ends up on top: the current plane's if it shows something,
// else the highest-numbered other plane's that does.
static int topColour(int x, int y) {
  int colour = cellColour(currentPlane, planes[currentPlane][x][y]);
  if (colour >= 0) return colour;
  for (int plane = 5; plane >= 0; --plane) {
    if (plane == currentPlane) continue;
    colour = cellColour(plane, planes[plane][x][y]);
    if (colour >= 0) return colour;
  }
  return -1;
}

void drawMap() {
  hideCursor();
  fillBox(1, mapBackgroundColour, 0, 0, mapPixels - 1, mapPixels - 1);
  for (int y = 0; y < planeSide; ++y) {
    for (int x = 0; x < planeSide; ++x) {
      int colour = topColour(x, y);
      if (colour < 0) continue;
      fillBox(1, colour, cellPitch * x, cellPitch * y, cellPitch * x + 6, cellPitch * y + 6);
    }
  }
  for (int i = 0; i < planeSide; ++i) drawLine(1, gridColour, 0, cellPitch * i, mapPixels, cellPitch * i);
  for (int i = 0; i < planeSide; ++i) drawLine(1, gridColour, cellPitch * i, 0, cellPitch * i, mapPixels);
  showCursor();
}

static void outlineCell(int colour, int x, int y) {
  hideCursor();
  drawBox(1, colour, cellPitch * x, cellPitch * y, cellPitch * x + cellPitch, cellPitch * y + cellPitch);
  showCursor();
}

void drawCursorBox(int x, int y) { outlineCell(cursorColour, x, y); }

void eraseCursorBox(int x, int y) { outlineCell(gridColour, x, y); }
