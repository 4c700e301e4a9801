/*
 * Holds the colour indices of the planes OVERLAY to SMUDGE and their palette colours.
 * buildEditorPalette passes them to buildPalette along with the saved palette.
 */
#include "editor_colours.h"

const int planeColours[6] = {mapTemplateColour, 35, 10, 16, 20, 25};

const PaletteColour planePaletteColours[planePaletteColourCount] = {
    {35, 24, 21, 17},  // OVERLAY
    {10, 34, 24, 5},   // TERRAIN
    {16, 46, 13, 1},   // STRUCTURES
    {20, 53, 46, 36},  // UNITS
    {25, 14, 37, 12},  // SMUDGE
};

void buildEditorPalette(const uint8_t* saved, uint8_t* editor) {
  buildPalette(saved, planePaletteColours, editor);
}
