// The drawing, palette, display and screen services of graphics.h, on the
// headless backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "font.h"
#include "graphics.h"
#include "headless.h"
#include "kit.h"
#include "toolkit_support.h"
#include "vga_palette.h"

namespace {

// Kit supplies the headless setup every Graphics test starts from.
class Graphics : public Kit {};

// The pixels of `colour` on the screen, row by row.
std::vector<std::pair<int, int>> pixelsOf(int colour) {
  // Row-major order, so expected lists are written row by row.
  std::vector<std::pair<int, int>> found;
  for (int y = 0; y < screenHeight; ++y)
    for (int x = 0; x < screenWidth; ++x)
      if (pixelAt(x, y) == colour) found.emplace_back(x, y);
  return found;
}

TEST_F(Graphics, FillBoxCoversBothCornersInclusiveAndNothingElse) {
  // The corners (10,20) and (12,21) give a 3 × 2 box: 6 pixels.
  fillBox(1, 7, 10, 20, 12, 21);
  EXPECT_EQ(pixelsOf(7), (std::vector<std::pair<int, int>>{{10, 20}, {11, 20}, {12, 20}, {10, 21}, {11, 21}, {12, 21}}));
}

TEST_F(Graphics, LinesDrawBothEndsAndFollowBresenham) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {5, 5, 8, 5, {{5, 5}, {6, 5}, {7, 5}, {8, 5}}},    // horizontal
      {8, 5, 5, 5, {{5, 5}, {6, 5}, {7, 5}, {8, 5}}},    // drawn backwards
      {3, 1, 3, 3, {{3, 1}, {3, 2}, {3, 3}}},            // vertical
      {4, 4, 4, 4, {{4, 4}}},                            // a point
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},    // diagonal
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},  // shallow: one pixel per column
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},    // steep: one pixel per row
  };
  // Each case resets the backend and re-enters graphics mode, so pixelsOf sees only that case's
  // line.
  for (const Case& c : cases) {
    headless::reset();
    setGraphicsMode();
    drawLine(1, 9, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(pixelsOf(9), c.pixels) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(Graphics, DrawBoxIsAOnePixelOutline) {
  drawBox(1, 4, 2, 3, 5, 6);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      // The left and right columns span rows 3 to 6, and the top and bottom rows span columns 2 to
      // 5; every other pixel keeps colour 0.
      const bool onEdge = (x == 2 || x == 5) ? (y >= 3 && y <= 6) : (y == 3 || y == 6) && x >= 2 && x <= 5;
      EXPECT_EQ(pixelAt(x, y), onEdge ? 4 : 0) << x << "," << y;
    }
}

TEST_F(Graphics, DrawingIsClippedToTheScreen) {
  fillBox(1, 3, -50, -50, 700, 600);
  // A box far larger than the screen still colours each of its pixels exactly once.
  EXPECT_EQ(pixelsOf(3).size(), static_cast<size_t>(screenWidth * screenHeight));
  headless::reset();
  setGraphicsMode();
  drawLine(1, 5, -10, 470, 650, 470);
  drawLine(1, 5, 639, -100, 639, 1000);
  drawLine(1, 5, -20, -20, 20, 20);  // a diagonal entering at the corner
  // Starting at 630, the space covers 630 to 637 and "A" would start at 638, leaving only two
  // columns; the rows from 480 down are cut.
  drawText(1, 6, 7, " A", 630, 472);  // the second cell cut at the right, both at the bottom
  EXPECT_EQ(pixelAt(0, 470), 5);
  EXPECT_EQ(pixelAt(638, 470), 5);
  EXPECT_EQ(pixelAt(639, 0), 5);
  EXPECT_EQ(pixelAt(639, 400), 5);
  EXPECT_EQ(pixelAt(0, 0), 5);
  EXPECT_EQ(pixelAt(20, 20), 5);
  // Row 479 is row 7 of the space's cell, which has no ink, so only the background colour 7 shows.
  EXPECT_EQ(pixelAt(630, 479), 7);
  EXPECT_EQ(pixelAt(637, 479), 7);
  // Reading outside the screen gives 0.
  EXPECT_EQ(pixelAt(-1, 0), 0);
  EXPECT_EQ(pixelAt(640, 0), 0);
}

TEST_F(Graphics, TextFillsWholeCellsWithTheFontsGlyphs) {
  drawText(1, 12, 2, "A~", 100, 200);
  for (int cell = 0; cell < 2; ++cell) {
    const uint8_t* glyph = fontGlyphs[(cell == 0 ? 'A' : '~') - fontFirstChar];
    for (int row = 0; row < fontCellHeight; ++row)
      for (int column = 0; column < fontCellWidth; ++column) {
        // Bit 7 of a glyph row is column 0, so the mask 0x80 >> column walks left to right.
        const int expected = (glyph[row] & (0x80 >> column)) ? 12 : 2;
        ASSERT_EQ(pixelAt(100 + 8 * cell + column, 200 + row), expected) << cell << " " << row << " " << column;
      }
  }
  // Left of the text, just past its two cells (100 + 16), and just below it (200 + 14): nothing
  // outside the cells is touched.
  EXPECT_EQ(pixelAt(99, 200), 0);
  EXPECT_EQ(pixelAt(116, 200), 0);
  EXPECT_EQ(pixelAt(100, 214), 0);
}

TEST(Font, EveryPrintableCharacterButSpaceHasInk) {
  for (int c = '!'; c <= '~'; ++c) {
    int ink = 0;
    for (uint8_t row : fontGlyphs[c - fontFirstChar]) ink |= row;
    EXPECT_NE(ink, 0) << static_cast<char>(c);
  }
  // Index 0, the space, has no ink at all.
  for (uint8_t row : fontGlyphs[0]) EXPECT_EQ(row, 0);
}

TEST_F(Graphics, SaveBlockAndPutBlockMoveARectangle) {
  // Every pixel gets its own colour, 10*y + x + 1, so a pixel moved to the wrong place shows up.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) fillBox(1, 10 * y + x + 1, 20 + x, 30 + y, 20 + x, 30 + y);
  std::vector<uint8_t> block(3 * 4 + 4);
  saveBlock(20, 30, 22, 33, block.data());
  // The block begins with its width and height as little-endian 16-bit values, 3 and 4.
  EXPECT_EQ(block[0] | block[1] << 8, 3);
  EXPECT_EQ(block[2] | block[3] << 8, 4);
  putBlock(1, 100, 200, block.data());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pixelAt(100 + x, 200 + y), 10 * y + x + 1);
  EXPECT_EQ(pixelAt(103, 200), 0);
  EXPECT_EQ(pixelAt(100, 204), 0);
  // Clipped at the screen's edge without touching anything else.
  putBlock(1, 638, 478, block.data());
  EXPECT_EQ(pixelAt(638, 478), 1);
  EXPECT_EQ(pixelAt(639, 479), 12);
}

TEST_F(Graphics, GraphicsModeLoadsTheVgaDefaultPalette) {
  uint8_t read[paletteBytes] = {};
  readPalette(read, 0, 255);
  EXPECT_EQ(std::vector<uint8_t>(read, read + paletteBytes),
            std::vector<uint8_t>(&vgaDefaultPalette[0][0], &vgaDefaultPalette[0][0] + paletteBytes));
  // The entries the programs rely on without setting them.
  const uint8_t black[3] = {0, 0, 0}, grey23[3] = {24, 24, 24}, grey30[3] = {56, 56, 56}, white[3] = {63, 63, 63};
  EXPECT_EQ(0, std::memcmp(read + 3 * 0, black, 3));
  EXPECT_EQ(0, std::memcmp(read + 3 * 23, grey23, 3));
  EXPECT_EQ(0, std::memcmp(read + 3 * 30, grey30, 3));
  EXPECT_EQ(0, std::memcmp(read + 3 * 31, white, 3));
  EXPECT_TRUE(headless::windowOpen());
  EXPECT_EQ(pixelsOf(0).size(), static_cast<size_t>(screenWidth * screenHeight));
}

// The table checked against the rule that builds the VGA default palette.
TEST(VgaPalette, FollowsTheRuleOfItsFourParts) {
  const int ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                          {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                          {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  const int grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  const int levels[9][5] = {{0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                            {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                            {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // Entries 0–15 follow the EGA table, 16–31 the grey ramp, and 32–247 nine groups of 24 hues,
  // each group using one row of levels; 248–255 stay 0.
  for (int i = 0; i < 256; ++i) {
    int expected[3] = {0, 0, 0};
    if (i < 16) {
      for (int c = 0; c < 3; ++c) expected[c] = ega[i][c];
    } else if (i < 32) {
      expected[0] = expected[1] = expected[2] = grey[i - 16];
    } else if (i < 248) {
      // Around the hue circle: blue, magenta, red, yellow, green, cyan, in
      // six legs of four steps; on each leg one component moves.
      const int* l = levels[(i - 32) / 24];
      // For entry 57: 57 − 32 = 25 gives group 1, hue 1, leg 0, step 1, so up = 39, low = 31 and
      // high = 63, and the expected colour is {39, 31, 63}.
      const int hue = (i - 32) % 24, leg = hue / 4, step = hue % 4;
      const int up = l[step], down = l[4 - step], low = l[0], high = l[4];
      const int legs[6][3] = {{up, low, high},  {high, low, down}, {high, up, low},
                              {down, high, low}, {low, high, up},   {low, down, high}};
      for (int c = 0; c < 3; ++c) expected[c] = legs[leg][c];
    }
    for (int c = 0; c < 3; ++c) EXPECT_EQ(vgaDefaultPalette[i][c], expected[c]) << "entry " << i << " component " << c;
  }
}

TEST_F(Graphics, PaletteServicesAddressEntriesByTheirOwnIndex) {
  uint8_t mine[paletteBytes];
  for (int i = 0; i < paletteBytes; ++i) mine[i] = static_cast<uint8_t>(i % 64);
  // Entries 10 and 11 are bytes 30 to 35 of both the source and the palette, so the source is
  // indexed like the palette and not from its start.
  writePalette(mine, 10, 11);  // only bytes 30..35 are read
  uint8_t read[paletteBytes] = {};
  readPalette(read, 0, 255);
  for (int i = 0; i < paletteBytes; ++i) {
    const int entry = i / 3;
    EXPECT_EQ(read[i], entry == 10 || entry == 11 ? mine[i] : (&vgaDefaultPalette[0][0])[i]) << i;
  }
  uint8_t copy[paletteBytes] = {};
  // Only entry 5, bytes 15 to 17, is copied; bytes 14 and 18 stay zero.
  copyPalette(mine, copy, 5, 5);
  EXPECT_EQ(copy[14], 0);
  EXPECT_EQ(copy[15], mine[15]);
  EXPECT_EQ(copy[17], mine[17]);
  EXPECT_EQ(copy[18], 0);
  EXPECT_EQ(0, std::memcmp(headless::palette(), read, paletteBytes));
}

TEST(ColourConversion, EverySixBitValueWidensByRepeatingItsTopBits) {
  for (int v = 0; v < 64; ++v) {
    const uint8_t rgb[3] = {static_cast<uint8_t>(v), 0, static_cast<uint8_t>(63 - v)};
    const uint32_t argb = kit::argbOf(rgb);
    EXPECT_EQ(argb >> 24, 0xFFu);
    // Repeating the top two bits maps 63 to 255 and 0 to 0; 32 becomes 128 | 2 = 130.
    EXPECT_EQ((argb >> 16) & 0xFF, static_cast<uint32_t>((v << 2) | (v >> 4))) << v;
    EXPECT_EQ((argb >> 8) & 0xFF, 0u);
    EXPECT_EQ(argb & 0xFF, static_cast<uint32_t>(((63 - v) << 2) | ((63 - v) >> 4)));
  }
}

TEST_F(Graphics, TheCursorIsOnlyInTheShownPicture) {
  fillBox(1, 1, 0, 0, 639, 479);
  enterMouse();
  kit::pointerMoved(100, 100);
  uint32_t lookup[256];
  kit::buildColourLookup(lookup);
  std::vector<uint32_t> shown(screenWidth * screenHeight);

  const kit::Rect everything = {0, 0, screenWidth, screenHeight};
  // Renders the whole screen at scale 1 through the lookup; the framebuffer itself stays as drawn.
  kit::renderScaled(lookup, everything, 1, shown.data(), screenWidth);
  EXPECT_EQ(shown[100 * screenWidth + 100], lookup[1]) << "hidden until shown";

  showCursor();
  kit::renderScaled(lookup, everything, 1, shown.data(), screenWidth);
  EXPECT_NE(shown[100 * screenWidth + 100], lookup[1]) << "the arrow's tip is at the pointer";
  // The pixel just above the tip is not covered, which places the arrow's tip exactly at (100,
  // 100).
  EXPECT_EQ(shown[99 * screenWidth + 100], lookup[1]);
  EXPECT_EQ(pixelAt(100, 100), 1) << "the framebuffer never holds the cursor";

  // A flag, not a count.
  hideCursor();
  hideCursor();
  showCursor();
  EXPECT_TRUE(cursorVisible());
  exitMouse();
  EXPECT_FALSE(cursorVisible());
  showCursor();
  EXPECT_FALSE(cursorVisible()) << "showCursor does nothing before enterMouse";
}

TEST(Display, ReportsWhatTheMachineOffers) {
  headless::reset();
  EXPECT_NE(detectCard(), 0);
  EXPECT_GE(videoMemoryKB(), 512);
  EXPECT_NE(detectMouse(), 0);
  headless::setDisplayAvailable(false);
  headless::setVideoMemoryKB(511);
  headless::setMouseAvailable(false);
  EXPECT_EQ(detectCard(), 0);
  EXPECT_EQ(videoMemoryKB(), 511);
  EXPECT_EQ(detectMouse(), 0);

  setWindowTitle("fieldplan - scen.dat");
  setGraphicsMode();
  EXPECT_TRUE(headless::windowOpen());
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat");
  restoreTextMode();
  EXPECT_FALSE(headless::windowOpen());
}

TEST_F(Graphics, DelayShowsTheScreenAndAdvancesOnlyTheVirtualClock) {
  const int before = headless::presents();
  // Each delay shows the screen once and adds to a running total, 100 + 65 = 165.
  delayMs(100);
  delayMs(65);
  EXPECT_EQ(headless::delayTotalMs(), 165);
  EXPECT_EQ(headless::presents(), before + 2);
}

}  // namespace
