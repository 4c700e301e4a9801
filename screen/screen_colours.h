// The palette entries both window programs draw their screen in, the colour
// of a map cell, and the six colours both load over the palette the graphics
// mode set.
#pragma once

#include <cstdint>
#include <span>

#include "plane.h"

constexpr int gridColour = 0;
constexpr int panelColour = 0;          // background of the cell panel
constexpr int mapBackgroundColour = 5;  // a cell that shows nothing
constexpr int whiteColour = 15;
constexpr int mapTemplateColour = 30;   // map cells outside templates 13..48
constexpr int mapCliffColour = 32;      // map cells of templates 13..48
constexpr int cursorColour = 72;
constexpr int panelTextColour = 221;

// The colour of a map cell (a map file's, the MAP plane's, an archive
// map's), or -1 for the empty cell. The whole word marks the empty cell; the
// template number alone picks the colour. Inline: a view redraw asks for
// 4,096 of them.
inline int mapCellColour(uint16_t value) {
  if (value == emptyMapCell) return -1;
  const int templateNumber = value & 0xFF;
  return templateNumber >= 13 && templateNumber <= 48 ? mapCliffColour : mapTemplateColour;
}

struct PaletteColour {
  uint8_t entry, red, green, blue;  // 6-bit values
};
constexpr int screenColourCount = 6;
// In the order they are set.
extern const PaletteColour screenColours[screenColourCount];

// `saved` with the screen's colours, then a program's `own`, set in it.
void buildPalette(const uint8_t* saved, std::span<const PaletteColour> own, uint8_t* palette);
