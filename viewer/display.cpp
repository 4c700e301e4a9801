#include "display.h"

#include <cstdio>
#include <cstring>

#include "console.h"
#include "graphics.h"
#include "state.h"

void drawMapGrid() {
  hideCursor();
  fillBox(1, backgroundColour, 0, 0, mapViewPixels - 1, mapViewPixels - 1);
  for (int y = 0; y < planeSide; ++y) {
    for (int x = 0; x < planeSide; ++x) {
      uint16_t value = mapCells[x][y];
      if (value == emptyMapCell) continue;
      int templateNumber = value & 0xFF;
      int colour = (templateNumber >= 13 && templateNumber <= 48) ? darkGreyColour : lightGreyColour;
      fillBox(1, colour, cellPixels * x, cellPixels * y, cellPixels * x + 6, cellPixels * y + 6);
    }
  }
  // The lines cover the first row and column of every cell; none at 448.
  for (int i = 0; i < planeSide; ++i) drawLine(1, gridColour, 0, cellPixels * i, mapViewPixels, cellPixels * i);
  for (int i = 0; i < planeSide; ++i) drawLine(1, gridColour, cellPixels * i, 0, cellPixels * i, mapViewPixels);
  showCursor();
}

void drawCellPanel(int x, int y) {
  hideCursor();
  fillBox(1, 0, 478, 48, 630, 182);
  uint16_t value = mapCells[x][y];
  drawText(1, panelTextColour, 0, "First byte:", 480, 50);
  drawText(1, panelTextColour, 0, formatted("%x", value & 0xFFu).c_str(), 590, 50);
  drawText(1, panelTextColour, 0, "Second byte:", 480, 90);
  drawText(1, panelTextColour, 0, formatted("%x", value >> 8u).c_str(), 590, 90);
  drawText(1, panelTextColour, 0, "Cell:", 480, 130);
  drawText(1, panelTextColour, 0, formatted("%u", static_cast<unsigned>(y * planeSide + x)).c_str(), 590, 130);
  drawText(1, panelTextColour, 0, "Offset:", 480, 170);
  drawText(1, panelTextColour, 0, formatted("0x%lx", static_cast<unsigned long>(mapOffset)).c_str(), 540, 170);
  showCursor();
}

void drawCursorBox(int x, int y) {
  hideCursor();
  drawBox(1, cursorColour, cellPixels * x, cellPixels * y, cellPixels * x + 7, cellPixels * y + 7);
  showCursor();
}

// Below the map view, where nothing else is drawn.
constexpr int statusTop = 452;
constexpr int statusTextX = 4;
constexpr int statusTextY = 458;

void drawSaveStatus(int error) {
  hideCursor();
  fillBox(1, 0, 0, statusTop, screenWidth - 1, screenHeight - 1);
  if (error != 0) {
    // One line under the map: 80 characters at most.
    const std::string text = formatted("Map file not saved: %s", std::strerror(error)).substr(0, 80);
    drawText(1, whiteColour, 0, text.c_str(), statusTextX, statusTextY);
  }
  showCursor();
}

void showWindowTitle() {
  setWindowTitle(formatted("tilescope - %s - map %d of %u", archiveName.c_str(),
                           static_cast<int>(mapIndex) + 1, static_cast<unsigned>(mapCount))
                     .c_str());
}
