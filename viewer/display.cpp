/*
 * Paints the viewer's parts besides the map screen, reading the shared viewer session: the panel
 * of the chosen cell, the status line below the map view, and the window title. Panel and status
 * drawing hide the cursor before they paint and show it again after.
 */
#include "display.h"

#include <cstdio>
#include <cstring>

#include "console.h"
#include "graphics.h"
#include "screen_colours.h"
#include "viewer_session.h"

void drawShownMap() { drawMapPlane(viewer.mapCells); }

void drawCellPanel(int x, int y) {
  hideCursor();
  fillBox(1, panelColour, 478, 48, 630, 182);
  // Each cell holds 16 bits: the low byte shows as the first byte and the high byte as the second,
  // in hex; 0x1A2B shows 2b and 1a.
  uint16_t value = viewer.mapCells[x][y];
  drawText(1, panelTextColour, panelColour, "First byte:", 480, 50);
  drawText(1, panelTextColour, panelColour, formatted("%x", value & 0xFFu).c_str(), 590, 50);
  drawText(1, panelTextColour, panelColour, "Second byte:", 480, 90);
  drawText(1, panelTextColour, panelColour, formatted("%x", value >> 8u).c_str(), 590, 90);
  drawText(1, panelTextColour, panelColour, "Cell:", 480, 130);
  // Cells are numbered row by row: cell (3, 2) with a planeSide of 64 is 2 * 64 + 3 = 131.
  drawText(1, panelTextColour, panelColour, formatted("%u", static_cast<unsigned>(y * planeSide + x)).c_str(), 590, 130);
  drawText(1, panelTextColour, panelColour, "Offset:", 480, 170);
  drawText(1, panelTextColour, panelColour, formatted("0x%lx", static_cast<unsigned long>(viewer.mapOffset)).c_str(), 540, 170);
  showCursor();
}

// Below the map view, where nothing else is drawn.
constexpr int statusTop = 452;
constexpr int statusTextX = 4;
constexpr int statusTextY = 458;

void drawSaveStatus(const std::string& text) {
  hideCursor();
  fillBox(1, 0, 0, statusTop, screenWidth - 1, screenHeight - 1);
  // One line under the map: 80 characters at most.
  if (!text.empty()) drawText(1, whiteColour, 0, text.substr(0, 80).c_str(), statusTextX, statusTextY);
  showCursor();
}

void showWindowTitle() {
  setWindowTitle(formatted("tilescope - %s - map %d of %u", viewer.archiveName.c_str(),
                           static_cast<int>(viewer.mapIndex) + 1, static_cast<unsigned>(viewer.mapCount))
                     .c_str());
}
