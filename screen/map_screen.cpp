#include "map_screen.h"

#include <cstddef>
#include <cstring>

#include "graphics.h"
#include "screen_colours.h"
#include "screen_state.h"

void drawMapView(const ViewColours& colours) {
  // Made as one block and put in one call: a fill, a paste or a plane switch
  // redraws all 4,096 cells, which cost a box each. Pixel rows 7k are grid
  // lines; the others repeat a grid pixel and a cell's six pixels.
  // The block's rows 16-byte aligned, after its 4-byte size: rows of this
  // size are copied with `rep movsq`, which runs about three times slower on
  // rows that are not.
  alignas(16) static uint8_t aligned[12 + 4 + mapViewPixels * mapViewPixels];
  uint8_t* const view = aligned + 12;
  view[0] = static_cast<uint8_t>(mapViewPixels & 0xFF);
  view[1] = static_cast<uint8_t>(mapViewPixels >> 8);
  view[2] = view[0];
  view[3] = view[1];
  uint8_t* row = view + 4;
  for (int y = 0; y < planeSide; ++y) {
    std::memset(row, gridColour, mapViewPixels);
    row += mapViewPixels;
    for (int x = 0; x < planeSide; ++x) {
      const int colour = colours[x][y];
      uint8_t* cell = row + std::ptrdiff_t{cellPixels} * x;
      cell[0] = static_cast<uint8_t>(gridColour);
      std::memset(cell + 1, colour < 0 ? mapBackgroundColour : colour, cellPixels - 1);
    }
    for (std::ptrdiff_t k = 1; k < cellPixels - 1; ++k) std::memcpy(row + k * mapViewPixels, row, mapViewPixels);
    row += std::ptrdiff_t{cellPixels - 1} * mapViewPixels;
  }
  hideCursor();
  putBlock(1, 0, 0, view);
  // The grid lines run one pixel past the view, to 448: the column and the
  // row there are put back as they were with the lines' ends in them.
  static uint8_t edge[4 + mapViewPixels];
  saveBlock(mapViewPixels, 0, mapViewPixels, mapViewPixels - 1, edge);
  for (int i = 0; i < planeSide; ++i) edge[4 + cellPixels * i] = static_cast<uint8_t>(gridColour);
  putBlock(1, mapViewPixels, 0, edge);
  saveBlock(0, mapViewPixels, mapViewPixels - 1, mapViewPixels, edge);
  for (int i = 0; i < planeSide; ++i) edge[4 + cellPixels * i] = static_cast<uint8_t>(gridColour);
  putBlock(1, 0, mapViewPixels, edge);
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
