// The editor's own colours, beside the screen's (screen_colours.h): the
// cells of OVERLAY..SMUDGE, the warning line and the chooser labels; and the
// editor palette, which plotshot's pictures of a Scenario file use too.
#pragma once

#include <cstdint>

#include "screen_colours.h"

constexpr int warningColour = 16;  // the reddest of the editor's own colours
constexpr int faceColour = 30;     // widget face, the background of chooser labels
constexpr int labelColour = 0;

// Colour of a drawn cell of OVERLAY..SMUDGE, by plane; MAP's cells are
// coloured as every map is (mapCellColour).
extern const int planeColours[6];

// The planes' colours, loaded after the screen's six.
constexpr int planePaletteColourCount = 5;
extern const PaletteColour planePaletteColours[planePaletteColourCount];

// The editor palette: a copy of `saved` with the screen's and the planes'
// colours set.
void buildEditorPalette(const uint8_t* saved, uint8_t* editor);
