/*
 * Decodes plotshot's PNG files with libpng's simplified API and works out the colour the headless
 * backend shows for each screen pixel, so that tests can compare the two. isMapView and sameBlock
 * walk a picture pixel by pixel against shownRgb and stop at the first mismatch. They return a
 * gtest AssertionResult that names both the picture's and the screen's coordinates. runPlotshot
 * runs the plotshot binary the build made.
 */
#include "picture_support.h"

#include <png.h>

#include <cstring>

#include "graphics.h"
#include "headless.h"
#include "test_support.h"

RgbPicture readPng(const std::string& path) {
  png_image image;
  // The simplified API needs a zeroed struct with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  RgbPicture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  // Sized after the format is set to RGB, so it holds 3 bytes a pixel; the stride 0 below means
  // rows are packed with no padding.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return picture;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb = std::move(rgb);
  return picture;
}

void shownRgb(int x, int y, uint8_t rgb[3]) {
  const uint8_t* entry = headless::palette() + 3 * pixelAt(x, y);
  // For example, 6-bit 63 becomes 252 | 3 = 255 and 32 becomes 128 | 2 = 130, so the full range
  // reaches 0..255.
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<uint8_t>((entry[i] << 2) | (entry[i] >> 4));
}

static bool onCursorBox(int x, int y, int cursorX, int cursorY) {
  const int left = 7 * cursorX, top = 7 * cursorY;
  // The box is 8 pixels wide, from 7 * cursor to 7 * cursor + 7; cursor (2, 3) spans x 14..21 and
  // y 21..28, and only its edge pixels count.
  const bool inside = x >= left && x <= left + 7 && y >= top && y <= top + 7;
  return inside && (x == left || x == left + 7 || y == top || y == top + 7);
}

testing::AssertionResult isMapView(const RgbPicture& picture, int scale, int cursorX, int cursorY) {
  if (picture.width != 448 * scale || picture.height != 448 * scale)
    return testing::AssertionFailure() << "picture of " << picture.width << " x " << picture.height;
  uint8_t grid[3];
  for (int i = 0; i < 3; ++i) grid[i] = static_cast<uint8_t>((headless::palette()[i] << 2) | (headless::palette()[i] >> 4));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Integer division maps each scale x scale block of picture pixels onto one screen pixel: at
      // scale 3, x 0..2 all read screen x 0.
      const int sx = x / scale, sy = y / scale;
      uint8_t expected[3];
      if (onCursorBox(sx, sy, cursorX, cursorY))
        std::memcpy(expected, grid, 3);  // colour 0, the grid's
      else
        shownRgb(sx, sy, expected);
      if (std::memcmp(picture.at(x, y), expected, 3) != 0)
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs from the screen's ("
                                           << sx << ", " << sy << ")";
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult sameBlock(const RgbPicture& picture, int left, int top, int screenX, int screenY,
                                   int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t expected[3];
      shownRgb(screenX + x, screenY + y, expected);
      // Bounds are tested first, so a block reaching past the picture fails instead of reading
      // beyond rgb.
      if (left + x >= picture.width || top + y >= picture.height ||
          std::memcmp(picture.at(left + x, top + y), expected, 3) != 0)
        return testing::AssertionFailure() << "pixel (" << left + x << ", " << top + y << ") differs from the screen's ("
                                           << screenX + x << ", " << screenY + y << ")";
    }
  }
  return testing::AssertionSuccess();
}

RunResult runPlotshot(const std::vector<std::string>& args) { return runProgram(PLOTSHOT_BIN, args); }
