#include "map_screen.h"

#include "graphics.h"
#include "screen_colours.h"
#include "screen_state.h"

void drawMapView(const ViewColours& colours) {
  hideCursor();
  fillBox(1, mapBackgroundColour, 0, 0, mapViewPixels - 1, mapViewPixels - 1);
  for (int y = 0; y < planeSide; ++y) {
    for (int x = 0; x < planeSide; ++x) {
      const int colour = colours[x][y];
      if (colour < 0) continue;
      fillBox(1, colour, cellPixels * x, cellPixels * y, cellPixels * x + cellPixels - 1,
              cellPixels * y + cellPixels - 1);
    }
  }
  for (int i = 0; i < planeSide; ++i) drawLine(1, gridColour, 0, cellPixels * i, mapViewPixels, cellPixels * i);
  for (int i = 0; i < planeSide; ++i) drawLine(1, gridColour, cellPixels * i, 0, cellPixels * i, mapViewPixels);
  showCursor();
}

void drawMapPlane(const Plane& cells) {
  ViewColours colours;
  for (int x = 0; x < planeSide; ++x)
    for (int y = 0; y < planeSide; ++y) colours[x][y] = static_cast<int16_t>(mapCellColour(cells[x][y]));
  drawMapView(colours);
}

int cellAtPixel(int pixel) { return (pixel - 1) / cellPixels; }

static void outlineCell(int colour, int x, int y) {
  hideCursor();
  drawBox(1, colour, cellPixels * x, cellPixels * y, cellPixels * x + cellPixels, cellPixels * y + cellPixels);
  showCursor();
}

void drawCursorBox(int x, int y) { outlineCell(cursorColour, x, y); }

void eraseCursorBox(int x, int y) { outlineCell(gridColour, x, y); }

void moveCursorBox(int x, int y) {
  eraseCursorBox(cursorX, cursorY);
  drawCursorBox(x, y);
  cursorX = static_cast<int16_t>(x);
  cursorY = static_cast<int16_t>(y);
}
