// The kit's drawing services of graphics.h over a plain framebuffer, and the
// picture state of kit.h; the mouse and keyboard are in input_state.cpp.
// There is only one screen per process, so the state is a set of
// file-level variables.
#include "graphics.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "font.h"
#include "kit.h"
#include "platform.h"
#include "vga_palette.h"

namespace {

uint8_t pixels[screenWidth * screenHeight];
uint8_t palette[paletteBytes];

// Addresses worked out in pointer-sized arithmetic.
uint8_t* pixelAddress(int x, int y) { return pixels + static_cast<std::ptrdiff_t>(y) * screenWidth + x; }
template <typename Byte>
Byte* paletteEntry(Byte* entries, int index) { return entries + 3 * static_cast<std::ptrdiff_t>(index); }

inline bool onScreen(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(screenWidth) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(screenHeight);
}

inline void plot(int x, int y, uint8_t colour) {
  if (onScreen(x, y)) pixels[y * screenWidth + x] = colour;
}

void horizontalSpan(int y, int x1, int x2, uint8_t colour) {
  if (y < 0 || y >= screenHeight) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, screenWidth - 1);
  if (x1 > x2) return;
  std::memset(pixelAddress(x1, y), colour, static_cast<size_t>(x2) - static_cast<size_t>(x1) + 1);
}

void verticalSpan(int x, int y1, int y2, uint8_t colour) {
  if (x < 0 || x >= screenWidth) return;
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, screenHeight - 1);
  for (int y = y1; y <= y2; ++y) pixels[y * screenWidth + x] = colour;
}

// The eight pixels of a row of a glyph as one little-endian word: for each
// of the row's bits, leftmost (0x80) first, a byte 0xFF where it is set.
static_assert(fontCellWidth == 8 && std::endian::native == std::endian::little);
constexpr uint64_t onesPerByte = 0x0101010101010101u;
struct GlyphRowMasks {
  uint64_t of[256];
  constexpr GlyphRowMasks() : of() {
    for (int bits = 0; bits < 256; ++bits)
      for (int column = 0; column < 8; ++column)
        if (bits & (0x80 >> column)) of[bits] |= uint64_t{0xFF} << (8 * column);
  }
};
constexpr GlyphRowMasks glyphRowMasks;

void clampRange(int& first, int& last) {
  first = std::max(first, 0);
  last = std::min(last, 255);
}

}  // namespace

// ---- Display and mode ----

int detectCard() { return platform::openDisplay() ? 1 : 0; }

int videoMemoryKB() { return platform::videoMemoryKB(); }

int setGraphicsMode() {
  platform::openWindow();
  std::memcpy(palette, vgaDefaultPalette, paletteBytes);
  std::memset(pixels, 0, sizeof pixels);
  kit::touchedEverything();
  return 1;
}

void restoreTextMode() { platform::closeWindow(); }

void setWindowTitle(const char* title) { platform::setTitle(title ? title : ""); }

// ---- Palette ----

void readPalette(uint8_t* buffer, int first, int last) {
  clampRange(first, last);
  for (int i = first; i <= last; ++i) std::memcpy(paletteEntry(buffer, i), paletteEntry(palette, i), 3);
}

void copyPalette(const uint8_t* source, uint8_t* destination, int first, int last) {
  clampRange(first, last);
  if (first > last) return;
  std::memmove(paletteEntry(destination, first), paletteEntry(source, first),
               3 * (static_cast<size_t>(last) - static_cast<size_t>(first) + 1));
}

void writePalette(const uint8_t* buffer, int first, int last) {
  clampRange(first, last);
  for (int i = 3 * first; i < 3 * (last + 1); ++i) palette[i] = buffer[i] & 63;
  if (first <= last) kit::touchedEverything();
}

uint8_t shownLevel(uint8_t v) {
  v &= 63;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// ---- Drawing ----
// Only mode 1 (replace) is used by the programs; every mode replaces.

void fillBox(int, int colour, int x1, int y1, int x2, int y2) {
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, screenHeight - 1);
  for (int y = y1; y <= y2; ++y) horizontalSpan(y, x1, x2, static_cast<uint8_t>(colour));
  kit::touched(x1, y1, x2, y2);
}

void drawLine(int, int colour, int x1, int y1, int x2, int y2) {
  const auto c = static_cast<uint8_t>(colour);
  kit::touched(x1, y1, x2, y2);
  if (y1 == y2) return horizontalSpan(y1, x1, x2, c);
  if (x1 == x2) return verticalSpan(x1, y1, y2, c);
  // Bresenham, from (x1, y1) to (x2, y2), both ends drawn.
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(x1, y1, c);
    if (x1 == x2 && y1 == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void drawBox(int mode, int colour, int x1, int y1, int x2, int y2) {
  drawLine(mode, colour, x1, y1, x2, y1);
  drawLine(mode, colour, x1, y2, x2, y2);
  drawLine(mode, colour, x1, y1, x1, y2);
  drawLine(mode, colour, x2, y1, x2, y2);
}

void drawText(int, int foreground, int background, const char* text, int x, int y) {
  const auto fg = static_cast<uint8_t>(foreground), bg = static_cast<uint8_t>(background);
  static const uint8_t blank[fontCellHeight] = {};
  const int left = x;
  for (; *text; ++text, x += fontCellWidth) {
    if (x >= screenWidth || y >= screenHeight) break;
    if (x + fontCellWidth <= 0 || y + fontCellHeight <= 0) continue;
    const int index = static_cast<unsigned char>(*text) - fontFirstChar;
    // Characters outside the font show as an empty cell.
    const uint8_t* glyph = index >= 0 && index < fontGlyphCount ? fontGlyphs[index] : blank;
    if (onScreen(x, y) && onScreen(x + fontCellWidth - 1, y + fontCellHeight - 1)) {
      // Whole on the screen, as nearly all text is: a row of it as one word.
      for (int row = 0; row < fontCellHeight; ++row) {
        const uint64_t mask = glyphRowMasks.of[glyph[row]];
        const uint64_t pixelRow = (mask & fg * onesPerByte) | (~mask & bg * onesPerByte);
        std::memcpy(pixelAddress(x, y + row), &pixelRow, sizeof pixelRow);
      }
      continue;
    }
    for (int row = 0; row < fontCellHeight; ++row) {
      const uint8_t bits = glyph[row];
      for (int column = 0; column < fontCellWidth; ++column)
        plot(x + column, y + row, (bits & (0x80 >> column)) ? fg : bg);
    }
  }
  if (x > left) kit::touched(left, y, x - 1, y + fontCellHeight - 1);
}

// Block layout: width and height as 16-bit little-endian numbers, then the
// rows top to bottom. Pixels off the screen are saved as 0.
void saveBlock(int x1, int y1, int x2, int y2, uint8_t* buffer) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int width = x2 - x1 + 1, height = y2 - y1 + 1;
  buffer[0] = static_cast<uint8_t>(width);
  buffer[1] = static_cast<uint8_t>(width >> 8);
  buffer[2] = static_cast<uint8_t>(height);
  buffer[3] = static_cast<uint8_t>(height >> 8);
  uint8_t* out = buffer + 4;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) *out++ = onScreen(x, y) ? pixels[y * screenWidth + x] : 0;
}

void putBlock(int, int x, int y, const uint8_t* buffer) {
  const int width = buffer[0] | (buffer[1] << 8);
  const int height = buffer[2] | (buffer[3] << 8);
  // The rows' parts on the screen, each copied whole.
  const int left = std::max(x, 0), right = std::min(x + width, screenWidth);
  const int top = std::max(y, 0), bottom = std::min(y + height, screenHeight);
  for (int row = top; left < right && row < bottom; ++row)
    std::memcpy(pixelAddress(left, row),
                buffer + 4 + static_cast<std::ptrdiff_t>(row - y) * width + (left - x),
                static_cast<size_t>(right - left));
  if (width > 0 && height > 0) kit::touched(x, y, x + width - 1, y + height - 1);
}

void delayMs(int milliseconds) { platform::delay(std::max(milliseconds, 0)); }

// ---- Read-back ----

uint8_t pixelAt(int x, int y) { return onScreen(x, y) ? pixels[y * screenWidth + x] : 0; }

const uint8_t* frameBuffer() { return pixels; }

// ---- Inner state (kit.h) ----

namespace kit {

uint32_t argbOf(const uint8_t rgb[3]) {
  return 0xFF000000u | uint32_t{shownLevel(rgb[0])} << 16 | uint32_t{shownLevel(rgb[1])} << 8 |
         shownLevel(rgb[2]);
}

void buildColourLookup(uint32_t lookup[256]) {
  for (int i = 0; i < 256; ++i) lookup[i] = argbOf(paletteEntry(palette, i));
}

void resetState() {
  std::memset(pixels, 0, sizeof pixels);
  std::memset(palette, 0, sizeof palette);
  changeEverything();
  setArrowDrawn(true);
  resetInputState();
  resetConsoleLine();
  resetWidgetStyle();
}

}  // namespace kit
