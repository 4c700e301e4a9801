// The editor's colours: palette indices, and the 11 palette entries the
// editor loads over the ones the graphics mode set.
#pragma once

#include <cstdint>

constexpr int gridColour = 0;
constexpr int mapBackgroundColour = 5;
constexpr int cursorColour = 72;
constexpr int mapTemplateColour = 30;  // MAP cells outside templates 13..48
constexpr int mapCliffColour = 32;     // MAP cells of templates 13..48
constexpr int panelColour = 0;
constexpr int panelTextColour = 221;
constexpr int planeTitleColour = 15;
constexpr int warningColour = 16;  // the reddest of the editor's own colours
constexpr int faceColour = 30;     // widget face, the background of chooser labels
constexpr int labelColour = 0;

// Colour of a drawn cell of OVERLAY..SMUDGE, by plane; MAP has two (above).
extern const int planeColours[6];

struct PaletteColour {
  uint8_t entry, red, green, blue;  // 6-bit values
};
constexpr int editorColourCount = 11;
// In the order they are set.
extern const PaletteColour editorColours[editorColourCount];

// The editor palette: a copy of `saved` with the editor's colours set.
void buildEditorPalette(const uint8_t* saved, uint8_t* editor);
