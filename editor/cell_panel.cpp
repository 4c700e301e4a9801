/*
 * Draws the information panel for one cell and reads a value typed into it. showCellInfo paints
 * the plane's title, the current owner, the cell's value decoded for the current plane, its cell
 * number and any warning line, then the brush line. enterValue clears the value rows, and
 * readValue has the number read in place: two hex bytes for MAP, one decimal number for the other
 * planes. limitedValue bounds that number, and setCell stores it only when reading succeeded; what
 * the typed line left past the panel is cleared afterwards.
 */
#include "cell_panel.h"

#include <cstdio>
#include <string>

#include "catalogues.h"
#include "editor_colours.h"
#include "console.h"
#include "graphics.h"
#include "lineinput.h"
#include "editor_session.h"
#include "painting.h"

// Indexed by plane in the order MAP, OVERLAY, TERRAIN, STRUCTURES, UNITS, SMUDGE; MAP's entry
// bounds each of its two bytes on its own, not the whole value.
const unsigned valueLimits[6] = {0xFF, 28, 32, 61, 22, 15};

// Column of a value: MAP's labels are longer.
static int valueX(int plane) { return plane == MapPlane ? 570 : 560; }

static void panelText(const std::string& text, int x, int y) {
  drawText(1, panelTextColour, panelColour, text.c_str(), x, y);
}

static std::string hex(unsigned number) {
  return formatted("%x", number);
}

uint16_t limitedValue(int plane, long long number) {
  // Negative numbers count as large ones, as they would in 16 bits.
  bool inRange = number >= 0 && number <= valueLimits[plane];
  // Out of range, MAP gets 0xFF and the other planes 0: typing 300 for a MAP byte stores 0xFF, and
  // typing 40 on OVERLAY (limit 28) stores 0.
  if (plane == MapPlane) return static_cast<uint16_t>(inRange ? number : 0xFF);
  return static_cast<uint16_t>(inRange ? number : 0);
}

void showCellInfo(int x, int y) {
  // Cells are counted row by row, so the cell at x, y is number y * planeSide + x.
  unsigned cellNumber = y * planeSide + x;
  uint16_t value = session.planes[session.currentPlane][x][y];
  // For a value of 0x0312, low is 0x12 and high is 3; MAP shows both bytes in hex.
  unsigned low = value & 0xFF;
  unsigned high = value >> 8;
  hideCursor();
  fillBox(1, panelColour, 478, 18, 630, 168);
  drawText(1, whiteColour, panelColour, planeNames[session.currentPlane], 500, 20);
  fillBox(1, panelColour, 549, 375, 639, 400);
  panelText(nameFor(ownerNames, session.currentOwner), 555, 385);
  switch (session.currentPlane) {
    case MapPlane:
      panelText("Low byte:", 480, 50);
      panelText(hex(low), 570, 50);
      panelText("High byte:", 480, 90);
      panelText(hex(high), 570, 90);
      break;
    case OverlayPlane:
      panelText("Type:", 480, 50);
      panelText(nameFor(overlayNames, value), 560, 50);
      break;
    case TerrainPlane:
      panelText("Type:", 480, 50);
      panelText(nameFor(terrainNames, value), 560, 50);
      break;
    case SmudgePlane:
      panelText("Type:", 480, 50);
      panelText(nameFor(smudgeNames, value), 560, 50);
      break;
    default:  // STRUCTURES, UNITS: type and owner
      panelText("Type:", 480, 50);
      panelText(session.currentPlane == StructuresPlane ? nameFor(structureNames, low) : nameFor(unitNames, low),
                560, 50);
      panelText("Owner:", 480, 90);
      panelText(nameFor(ownerNames, high), 560, 90);
      break;
  }
  panelText("Cell:", 480, 130);
  panelText(std::to_string(cellNumber), 560, 130);
  if (session.panelWarning) drawText(1, warningColour, panelColour, session.panelWarning, 480, 150);
  showCursor();
  showBrushLine();
}

// A typed line longer than the panel is wide runs on past its right edge
// (630) to the screen's; what it left there goes with it.
static constexpr int typedLineEnd = screenWidth - 1;

// Shows an accepted number in place of the text typed for it.
static void showAccepted(const std::string& text, int x, int y) {
  hideCursor();
  fillBox(1, panelColour, x, y, typedLineEnd, y + 13);
  panelText(text, x, y);
  showCursor();
}

static void showLabel(const char* label, int y) {
  hideCursor();
  panelText(label, 480, y);
  showCursor();
}

static bool readMapByte(const char* label, int y, unsigned& byte) {
  showLabel(label, y);
  unsigned number = 0;
  // Any result but a number, such as Esc, makes readValue fail before the high byte is asked for,
  // so no cell is set.
  if (scanHex(number, valueX(MapPlane), y, panelTextColour, panelColour) != ScanNumber) return false;
  byte = limitedValue(MapPlane, number);
  showAccepted(hex(byte), valueX(MapPlane), y);
  return true;
}

static bool readValue(uint16_t& value) {
  if (session.currentPlane == MapPlane) {
    unsigned low = 0;
    unsigned high = 0;
    if (!readMapByte("Low byte:", 50, low) || !readMapByte("High byte:", 90, high)) return false;
    // A low byte of 0x12 and a high byte of 3 make 0x0312.
    value = static_cast<uint16_t>(high * 256 + low);
    return true;
  }
  showLabel("Value:", 50);
  int number = 0;
  if (scanDecimal(number, valueX(session.currentPlane), 50, panelTextColour, panelColour) != ScanNumber) return false;
  value = limitedValue(session.currentPlane, number);
  // STRUCTURES and UNITS keep the type in the low byte and the owner in the high one, so type 5
  // with owner 2 becomes 0x0205.
  if (session.currentPlane == StructuresPlane || session.currentPlane == UnitsPlane)
    value += session.currentOwner * 256;
  return true;
}

void enterValue() {
  hideCursor();
  // Everything below the title down to y 150 is cleared, including the cell number, so the typed
  // line is drawn on an empty panel.
  fillBox(1, panelColour, 478, 48, 630, 150);
  showCursor();
  uint16_t value = 0;
  if (readValue(value)) setCell(session.currentPlane, cursorX, cursorY, value);
  discardLine();
  // The panel's repaint covers the rest of the typed lines.
  hideCursor();
  // The fill at the start reached only x 630; this clears from 631 to the screen's edge, where a
  // long typed line ran on.
  fillBox(1, panelColour, 631, 48, typedLineEnd, 150);
  showCursor();
}
