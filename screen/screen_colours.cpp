/*
 * Builds a palette from the saved one, then sets the six screen colours and the program's own over
 * it; an own colour wins on an entry the screen colours also set.
 */
#include "screen_colours.h"

#include <cstddef>

#include "graphics.h"
#include "plane.h"

const PaletteColour screenColours[screenColourCount] = {
    {panelTextColour, 24, 32, 63},      // blue
    {mapBackgroundColour, 32, 54, 15},  // green
    {cursorColour, 61, 63, 22},         // yellow
    {mapTemplateColour, 56, 56, 56},    // light grey, also the widgets' face
    {mapCliffColour, 32, 32, 32},       // dark grey
    {whiteColour, 63, 63, 63},
};

static void setColours(std::span<const PaletteColour> colours, uint8_t* palette) {
  for (const PaletteColour& c : colours) {
    // Three bytes per entry: entry 72 is bytes 216 to 218.
    uint8_t* rgb = palette + 3 * static_cast<std::ptrdiff_t>(c.entry);
    rgb[0] = c.red;
    rgb[1] = c.green;
    rgb[2] = c.blue;
  }
}

void buildPalette(const uint8_t* saved, std::span<const PaletteColour> own, uint8_t* palette) {
  copyPalette(saved, palette, 0, 255);
  setColours(screenColours, palette);
  setColours(own, palette);
}
