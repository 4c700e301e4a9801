// The kit's 8 x 14 text font: one glyph per printable ASCII character.
// The table is generated (toolkit/font_data.cpp); see scripts/make_font_table.py.
#pragma once

#include <cstdint>

constexpr int fontCellWidth = 8;
constexpr int fontCellHeight = 14;
constexpr int fontFirstChar = 0x20;  // space
constexpr int fontGlyphCount = 95;   // space .. '~'

// Row by row from the top; bit 7 is the leftmost pixel.
extern const uint8_t fontGlyphs[fontGlyphCount][fontCellHeight];
