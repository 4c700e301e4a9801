#include "colours.h"

#include <cstddef>

#include "graphics.h"

const int planeColours[6] = {mapTemplateColour, 35, 10, 16, 20, 25};

const PaletteColour editorColours[editorColourCount] = {
    {221, 24, 32, 63},  // panel text
    {5, 32, 54, 15},    // map background
    {72, 61, 63, 22},   // cursor box
    {30, 56, 56, 56},   // MAP cells outside templates 13..48, widget face
    {32, 32, 32, 32},   // MAP cells of templates 13..48
    {15, 63, 63, 63},   // plane title
    {35, 24, 21, 17},   // OVERLAY
    {10, 34, 24, 5},    // TERRAIN
    {16, 46, 13, 1},    // STRUCTURES
    {20, 53, 46, 36},   // UNITS
    {25, 14, 37, 12},   // SMUDGE
};

void buildEditorPalette(const uint8_t* saved, uint8_t* editor) {
  copyPalette(saved, editor, 0, 255);
  for (const PaletteColour& c : editorColours) {
    uint8_t* rgb = editor + 3 * static_cast<std::ptrdiff_t>(c.entry);
    rgb[0] = c.red;
    rgb[1] = c.green;
    rgb[2] = c.blue;
  }
}
