// The console of lineinput.h: lines typed into the window, scanned with
// scanf's rules.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "font.h"
#include "graphics.h"
#include "headless.h"
#include "input.h"
#include "keys.h"
#include "lineinput.h"
#include "toolkit_support.h"

namespace {

// The fixture discards any pending line, because text left after a scan stays for the next scan
// until discardLine is called.
class LineInput : public KitWithMouse {
 protected:
  void SetUp() override {
    KitWithMouse::SetUp();
    discardLine();
  }
};

// These set where the typed line is echoed and in which colours, for every scan in this file.
constexpr int textX = 480, textY = 50, ink = 221, paper = 0;

int hex(unsigned& value) { return scanHex(value, textX, textY, ink, paper); }
int dec(int& value) { return scanDecimal(value, textX, textY, ink, paper); }

// Here "-5" wraps to 0xFFFFFFFB as unsigned, and an overlong number saturates at 0xFFFFFFFF. With
// "0xg" only the 0 is taken. A failed scan leaves the value at 99.
TEST_F(LineInput, HexadecimalFollowsScanfRules) {
  const struct {
    const char* typed;
    int result;
    unsigned value;
  } cases[] = {
      {"1f\n", ScanNumber, 0x1F},
      {"  \t 1F\n", ScanNumber, 0x1F},
      {"0x2a\n", ScanNumber, 0x2A},
      {"0X2A\n", ScanNumber, 0x2A},
      {"300\n", ScanNumber, 0x300},
      {"-5\n", ScanNumber, 0xFFFFFFFBu},
      {"+ff\n", ScanNumber, 0xFF},
      {"\n\n  7\n", ScanNumber, 7},  // empty lines are skipped
      {"0xg\n", ScanNumber, 0},       // the 0 is the number, "xg" stays
      {"123456789abc\n", ScanNumber, 0xFFFFFFFFu},
      {"g\n", ScanNotANumber, 99},
      {"-\n", ScanNotANumber, 99},
  };
  // The backend and the pending line are reset for each case so no leftover text leaks into it.
  // stepsLeft of 0 shows that every typed key, including skipped empty lines, was read.
  for (const auto& c : cases) {
    headless::reset();
    discardLine();
    headless::type(c.typed);
    unsigned value = 99;
    EXPECT_EQ(hex(value), c.result) << c.typed;
    EXPECT_EQ(value, c.value) << c.typed;
    EXPECT_EQ(headless::stepsLeft(), 0) << c.typed;
  }
}

// Overflow clamps to INT_MAX or INT_MIN. In "- 5" the sign is not directly followed by a digit, so
// it is not a number and the value stays 42.
TEST_F(LineInput, DecimalFollowsScanfRules) {
  const struct {
    const char* typed;
    int result;
    int value;
  } cases[] = {
      {"28\n", ScanNumber, 28},      {"  -5\n", ScanNumber, -5},   {"+61\n", ScanNumber, 61},
      {"300\n", ScanNumber, 300},    {"007\n", ScanNumber, 7},     {"12abc\n", ScanNumber, 12},
      {"1f\n", ScanNumber, 1},       {"0x10\n", ScanNumber, 0},    {"\n \n9\n", ScanNumber, 9},
      {"99999999999\n", ScanNumber, INT_MAX}, {"-99999999999\n", ScanNumber, INT_MIN},
      {"abc\n", ScanNotANumber, 42}, {"- 5\n", ScanNotANumber, 42},
  };
  for (const auto& c : cases) {
    headless::reset();
    discardLine();
    headless::type(c.typed);
    int value = 42;
    EXPECT_EQ(dec(value), c.result) << c.typed;
    EXPECT_EQ(value, c.value) << c.typed;
  }
}

// The second scan finds 34 still pending and reads no keys. Further down, the unmatched "x" blocks
// both scans until discardLine drops it.
TEST_F(LineInput, TwoNumbersCanShareALineAndTheRestWaitsForTheNextScan) {
  headless::type("  12 34\n");
  unsigned low = 0, high = 0;
  EXPECT_EQ(hex(low), ScanNumber);
  EXPECT_EQ(headless::stepsLeft(), 0);
  EXPECT_EQ(hex(high), ScanNumber) << "taken from the same line, no new keys read";
  EXPECT_EQ(low, 0x12u);
  EXPECT_EQ(high, 0x34u);
  // A number that does not match stays for the next scan, until discarded.
  headless::type("x 5\n");
  int value = 0;
  EXPECT_EQ(dec(value), ScanNotANumber);
  EXPECT_EQ(dec(value), ScanNotANumber);
  discardLine();
  headless::type("8\n");
  EXPECT_EQ(dec(value), ScanNumber);
  EXPECT_EQ(value, 8);
}

// discardLine drops the unread " 2", so the next scan reads the following line's 3.
TEST_F(LineInput, DiscardLineDropsTheRest) {
  headless::type("1 2\n3\n");
  int value = 0;
  EXPECT_EQ(dec(value), ScanNumber);
  discardLine();
  EXPECT_EQ(dec(value), ScanNumber);
  EXPECT_EQ(value, 3);
}

// Backspace removes the 9, leaving "12". Escape or closing the window gives ScanAbandoned, leaves
// the value untouched and drops the partly typed line.
TEST_F(LineInput, BackspaceEditsAndEscOrCloseAbandons) {
  headless::type("19\b2\n");
  int value = 0;
  EXPECT_EQ(dec(value), ScanNumber);
  EXPECT_EQ(value, 12);

  headless::type("77");
  headless::key(keyEscape);
  value = 5;
  EXPECT_EQ(dec(value), ScanAbandoned);
  EXPECT_EQ(value, 5);
  headless::type("6\n");
  EXPECT_EQ(dec(value), ScanNumber) << "the abandoned line is gone";
  EXPECT_EQ(value, 6);

  headless::type("3");
  headless::closeWindow();
  EXPECT_EQ(dec(value), ScanAbandoned);
  EXPECT_EQ(value, 6);
}

// The click made while typing is consumed, so the Enter scripted after the line is the next event.
TEST_F(LineInput, ClicksWhileTypingAreNotReportedLater) {
  headless::type("4");
  headless::click(100, 100);
  headless::type("2\n");
  headless::key(keyEnter);
  int value = 0;
  EXPECT_EQ(dec(value), ScanNumber);
  EXPECT_EQ(value, 42);
  InputEvent event;
  waitEvent(event);
  EXPECT_EQ(event.kind, KeyInput);
}

// "-45" then two backspaces and "5" leave "-5". Four cells are checked bit by bit against the
// font, with the glyph byte's high bit as the leftmost column.
TEST_F(LineInput, TheTypedLineIsShownAtTheCallersPlace) {
  fillBox(1, 7, 0, 0, 639, 479);
  headless::type("-45\b\b5\n");
  int value = 0;
  ASSERT_EQ(dec(value), ScanNumber);
  EXPECT_EQ(value, -5);
  // "-5" as drawText draws it, and the cells of the longest text shown
  // ("-45" and its caret) cleared to the background.
  const std::string shown = "-5  ";
  for (int cell = 0; cell < 4; ++cell) {
    const uint8_t* glyph = fontGlyphs[shown[cell] - fontFirstChar];
    for (int row = 0; row < fontCellHeight; ++row)
      for (int column = 0; column < fontCellWidth; ++column)
        ASSERT_EQ(pixelAt(textX + 8 * cell + column, textY + row), (glyph[row] & (0x80 >> column)) ? ink : paper)
            << "cell " << cell << " row " << row << " column " << column;
  }
  // The pixels just right of the fourth cell, just left of the first and 14 rows below the top
  // keep the fill colour 7, so drawing stays inside the cells.
  EXPECT_EQ(pixelAt(textX + 32, textY), 7);
  EXPECT_EQ(pixelAt(textX - 1, textY), 7);
  EXPECT_EQ(pixelAt(textX, textY + 14), 7);
  EXPECT_TRUE(cursorVisible()) << "the cursor is as it was";
}

}  // namespace
