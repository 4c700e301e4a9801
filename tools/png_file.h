// Pictures written as PNG files through libpng: 8-bit palette images whose
// palette holds 6-bit values, widened as the window shows them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// A picture of palette indices, produced one row at a time so that a tall
// one never has to be held whole.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  const uint8_t* palette = nullptr;  // 256 entries of red, green, blue, 0..63
  // Fills `width` indices of row y; rows are asked for from the top, once
  // each. False when the row cannot be made, which fails the write.
  std::function<bool(int y, uint8_t* row)> row;
};

// The largest whole-factor enlargement a picture can be written at.
constexpr int maxPictureScale = 8;

// Writes the picture enlarged `scale` times (each pixel a scale x scale
// square) at the stream's position. False on any failure, with libpng's
// reason in `error` when it gave one.
bool writePng(FILE* file, const IndexedPicture& picture, int scale, std::string& error);
