// Pictures written by plotshot, decoded with libpng, and compared with what
// a program on the headless backend shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // row by row, 3 bytes a pixel
  const uint8_t* at(int x, int y) const { return rgb.data() + 3 * (static_cast<size_t>(y) * width + x); }
};

// The PNG file decoded to 8-bit red, green, blue; empty when it is no PNG.
RgbPicture readPng(const std::string& path);

// Pixel (x, y) of the headless screen as the window shows it: its palette
// entry's 6-bit values v widened to (v << 2) | (v >> 4).
void shownRgb(int x, int y, uint8_t rgb[3]);

// Whether `picture` is the map view now on the headless screen, pixels
// (0, 0)-(447, 447), enlarged `scale` times, with the grid lines where the
// program's cursor box round cell (cursorX, cursorY) lies.
testing::AssertionResult isMapView(const RgbPicture& picture, int scale, int cursorX, int cursorY);

// Whether the block of `picture` at (left, top) is the headless screen's
// block at (screenX, screenY), both width x height.
testing::AssertionResult sameBlock(const RgbPicture& picture, int left, int top, int screenX, int screenY,
                                   int width, int height);

// plotshot as a real program, the binary the build made.
RunResult runPlotshot(const std::vector<std::string>& args);
