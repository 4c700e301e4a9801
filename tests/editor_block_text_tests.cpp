// The block text the clipboard carries: written and read back, CR LF read,
// and every kind of damage refused whole.
#include <gtest/gtest.h>

#include <string>

#include "cell_block.h"

namespace {

// A 2 x 1 block, one line per plane.
const std::string small =
    "fieldplan-block 1 2 1\n"
    "00ff 1a40\n"
    "0000 001c\n"
    "0020 0001\n"
    "013d 0400\n"
    "0116 0000\n"
    "000f 0000\n";

// The corners are given right to left; the block still starts at x 39, whose MAP cell holds the
// empty 00ff.
TEST(BlockText, CopiedCellsAreWrittenAndReadBack) {
  // Static storage keeps the six 64 x 64 planes out of the test's stack frame.
  static Planes planes;
  clearPlanes(planes);
  // Cells are indexed [plane][x][y]; each plane's values come out as one line of the text, left to
  // right.
  planes[0][40][7] = 0x1A40;
  planes[1][40][7] = 28;
  planes[2][39][7] = 32;
  planes[2][40][7] = 1;
  planes[3][39][7] = 0x013D;
  planes[3][40][7] = 0x0400;
  planes[4][39][7] = 0x0116;
  planes[5][39][7] = 15;
  const CellBlock block = copyBlock(planes, rectBetween({40, 7}, {39, 7}));
  // The header gives version 1, width 2 and height 1, then one line per plane, four lower-case hex
  // digits per value.
  EXPECT_EQ(blockText(block), small);

  const auto read = parseBlock(small);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 2);
  EXPECT_EQ(read->height, 1);
  EXPECT_EQ(read->cells, block.cells);

  // A whole map, every plane different, back and forth through the text.
  for (int p = 0; p < 6; ++p)
    for (int x = 0; x < planeSide; ++x)
      for (int y = 0; y < planeSide; ++y)
        planes[p][x][y] = p == 0 ? static_cast<uint16_t>(x * 977 + y * 31) : static_cast<uint16_t>((x + y) % 10);
  // The whole 64 x 64 map, the largest block the header allows.
  const CellBlock whole = copyBlock(planes, {0, 0, 63, 63});
  const auto again = parseBlock(blockText(whole));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->cells, whole.cells);
  // at(plane, x, y): here MAP at x 63, y 1.
  EXPECT_EQ(again->at(0, 63, 1), planes[0][63][1]);
}

TEST(BlockText, LineEndsMayBeCrLfAndTheLastMayBeMissing) {
  std::string crlf;
  for (const char c : small) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(parseBlock(crlf));
  // Cutting the last character drops only the final newline.
  EXPECT_TRUE(parseBlock(small.substr(0, small.size() - 1)));
}

TEST(BlockText, DamagedBlocksAreRefusedWhole) {
  // Swaps the first occurrence of `from` in the sample text; `from` must occur there.
  const auto replaced = [](const std::string& from, const std::string& to) {
    std::string text = small;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string text;
    const char* damage;
  } cases[] = {
      {"", "empty"},
      {"fieldplan-block 1 2 1\n", "no rows"},
      {small.substr(0, small.rfind("000f")), "a row short"},
      {small + "0000 0000\n", "a row too many"},
      {small + "\n", "an empty line after the last row"},
      {replaced("fieldplan-block 1", "fieldplan-block 2"), "another version"},
      {replaced("fieldplan-block", "fieldplan-blocks"), "another header"},
      {replaced("1 2 1", "1 2  1"), "two spaces in the header"},
      {replaced("1 2 1", "1 2 1 "), "a space after the header"},
      {replaced("1 2 1", "1 0 1"), "width 0"},
      {replaced("1 2 1", "1 2 65"), "height 65"},
      {replaced("1 2 1", "1 02 1"), "a leading zero"},
      {replaced("1 2 1", "1 -2 1"), "a sign"},
      {replaced("1 2 1", "1 3 1"), "a value short on every row"},
      {replaced("00ff 1a40", "00ff 1a40 0000"), "a value too many"},
      {replaced("00ff 1a40", "00ff  1a40"), "two spaces between values"},
      {replaced("00ff 1a40", "00ff,1a40"), "another separator"},
      {replaced("00ff 1a40", "00ff 1a4"), "three digits"},
      {replaced("00ff 1a40", "00ff 01a40"), "five digits"},
      {replaced("00ff 1a40", "00FF 1a40"), "upper-case digits"},
      {replaced("00ff 1a40", "00fg 1a40"), "not a digit"},
      {replaced("0000 001c", "0000 001d"), "OVERLAY past 28"},
      {replaced("0000 001c", "0100 001c"), "OVERLAY with a high byte"},
      {replaced("0020 0001", "0021 0001"), "TERRAIN past 32"},
      {replaced("013d 0400", "013e 0400"), "STRUCTURES past 61"},
      {replaced("013d 0400", "013d 0500"), "an owner past 4"},
      {replaced("0116 0000", "0117 0000"), "UNITS past 22"},
      {replaced("000f 0000", "0010 0000"), "SMUDGE past 15"},
      {replaced("\n0000 001c", "\r\r\n0000 001c"), "a stray CR"},
  };
  // Each range named above is the highest value parseBlock takes: OVERLAY 28 (0x1c), TERRAIN 32
  // (0x20), STRUCTURES 61 (0x3d) with an owner byte of at most 4, UNITS 22 (0x16), SMUDGE 15; any
  // damage yields no block at all.
  for (const auto& c : cases) EXPECT_FALSE(parseBlock(c.text)) << c.damage;
}

TEST(BlockText, EachDigitIsReadWhereverItStandsAndEveryOtherByteRefused) {
  // A 1 x 1 block whose MAP cell takes any four digits; each byte is tried
  // in each of the four places, and odd widths end a row without a pair.
  const std::string digits = "0123456789abcdef";
  for (int place = 0; place < 4; ++place)
    for (int byte = 0; byte < 256; ++byte) {
      std::string value = "0000";
      value[place] = static_cast<char>(byte);
      const auto block = parseBlock("fieldplan-block 1 1 1\n" + value + "\n0000\n0000\n0000\n0000\n0000\n");
      // A digit's place in `digits` is its hex value; any other byte gives npos and must be
      // refused.
      const size_t digit = digits.find(static_cast<char>(byte));
      ASSERT_EQ(block.has_value(), digit != std::string::npos) << "byte " << byte << " at " << place;
      if (block) {
        // The digit lands in its own nibble: 'a' in place 1 gives 10 << 8 = 0x0a00.
        EXPECT_EQ(block->cells[0], digit << (4 * (3 - place))) << "byte " << byte << " at " << place;
      }
    }
  const auto three = parseBlock("fieldplan-block 1 3 1\n00ff 1a40 0001\n0000 001c 0002\n0000 0000 0003\n"
                                "0000 0000 0004\n0000 0000 0005\n0000 0000 0006\n");
  ASSERT_TRUE(three);
  // With height 1 cells run plane by plane, width values each: cells[3 * 5 + 2] is SMUDGE at x 2.
  EXPECT_EQ(three->cells[2], 1);
  EXPECT_EQ(three->cells[3 * 5 + 2], 6);
  // A bad digit in the unpaired third value still refuses the whole block.
  EXPECT_FALSE(parseBlock("fieldplan-block 1 3 1\n00ff 1a40 000g\n0000 001c 0002\n0000 0000 0003\n"
                          "0000 0000 0004\n0000 0000 0005\n0000 0000 0006\n"));
}

}  // namespace
