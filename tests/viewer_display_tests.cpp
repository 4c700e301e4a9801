// The viewer's screen: the map view's colours and grid, the cursor box, the
// cell panel, and picking a cell with the mouse.
#include <gtest/gtest.h>

#include "display.h"
#include "graphics.h"
#include "headless.h"
#include "key_help.h"
#include "keys.h"
#include "tilescope_help.h"
#include "viewer_session.h"
#include "viewer_support.h"

namespace viewertest {
namespace {

using ViewerDisplayTest = ViewerTest;

// Interior (the 6 x 6 pixels left by the grid lines) of cell (x, y).
testing::AssertionResult cellIs(int x, int y, int colour) {
  return areaIs(7 * x + 1, 7 * y + 1, 7 * x + 6, 7 * y + 6, colour);
}

TEST_F(ViewerDisplayTest, StartScreenColoursCellsByTemplate) {
  struct Case {
    uint16_t value;
    int colour;
  } const cases[] = {
      {0x000C, 30},  // template 12
      {0x070D, 32},  // template 13; the icon byte plays no part
      {0x0930, 32},  // template 48
      {0x0031, 30},  // template 49
      {0x00FF, 5},   // the empty cell
      {0x01FF, 30},  // template 255, icon 1: not empty
      {0x0000, 30},
  };
  std::vector<Cell> cells;
  for (int i = 0; i < int(std::size(cases)); ++i) cells.push_back({10 + i, 20, cases[i].value});
  Plane plane;
  for (auto& column : plane)
    for (auto& cell : column) cell = 0x00FF;
  for (const Cell& cell : cells) plane[cell.x][cell.y] = cell.value;
  ASSERT_TRUE(writeFileBytes("general.mix", buildArchive({{.id = 1, .data = planeBytesOf(plane)}})));

  runUntilScriptEnds({"general.mix"});

  for (int i = 0; i < int(std::size(cases)); ++i)
    EXPECT_TRUE(cellIs(10 + i, 20, cases[i].colour)) << "value " << std::hex << cases[i].value;
  EXPECT_TRUE(cellIs(40, 40, 5));
}

TEST_F(ViewerDisplayTest, GridLinesCoverTheFirstRowAndColumnOfEveryCell) {
  ASSERT_TRUE(writeFileBytes("general.mix", archiveOfMaps({mapBytes(0x0020)})));
  runUntilScriptEnds({"general.mix"});

  // From 8 on: the cursor box lies on the first 8 pixels of lines 0 and 7.
  for (int i = 0; i < 64; ++i) {
    EXPECT_TRUE(areaIs(8, 7 * i, 448, 7 * i, 0)) << "row " << 7 * i;
    EXPECT_TRUE(areaIs(7 * i, 8, 7 * i, 448, 0)) << "column " << 7 * i;
  }
  // The map view ends at 447 but the lines run to 448; none lies at 448.
  EXPECT_TRUE(areaIs(448, 8, 448, 13, 0));
  EXPECT_EQ(pixelAt(447, 447), 32);
  // The cursor box round (0, 0) lies on the grid lines.
  EXPECT_TRUE(areaIs(0, 0, 7, 0, 72));
  EXPECT_TRUE(areaIs(0, 7, 7, 7, 72));
  EXPECT_TRUE(areaIs(0, 0, 0, 7, 72));
  EXPECT_TRUE(areaIs(7, 0, 7, 7, 72));
  EXPECT_TRUE(areaIs(8, 7, 14, 7, 0));
}

TEST_F(ViewerDisplayTest, StartScreenLoadsTheViewerPaletteAndTitle) {
  ASSERT_TRUE(writeFileBytes("general.mix", archiveOfMaps({mapBytes(0x00FF), mapBytes(0x00FF)})));
  runUntilScriptEnds({"general.mix"});

  struct Entry {
    int index, red, green, blue;
  } const entries[] = {{221, 24, 32, 63}, {5, 32, 54, 15},  {72, 61, 63, 22},
                       {30, 56, 56, 56},  {32, 32, 32, 32}, {15, 63, 63, 63}};
  const uint8_t* palette = headless::palette();
  for (const Entry& entry : entries) {
    EXPECT_EQ(palette[3 * entry.index], entry.red) << entry.index;
    EXPECT_EQ(palette[3 * entry.index + 1], entry.green) << entry.index;
    EXPECT_EQ(palette[3 * entry.index + 2], entry.blue) << entry.index;
  }
  EXPECT_EQ(headless::windowTitle(), "tilescope - general.mix - map 1 of 2");
  EXPECT_TRUE(textShown(557, 276, "CLOSE", 0, 30, false));
  EXPECT_TRUE(textShown(501, 376, "PREV", 0, 30, false));
  EXPECT_TRUE(cursorVisible());
}

TEST_F(ViewerDisplayTest, PanelShowsTheBytesNumberAndOffsetOfTheCell) {
  ASSERT_TRUE(writeFileBytes("general.mix", archiveOfMaps({mapBytes(
                                                0x00FF, {{0, 0, 0x0A1B}, {5, 2, 0xFF00}, {63, 63, 0x0100}})})));
  headless::click(7 * 5 + 3, 7 * 2 + 3);
  headless::click(447, 447);
  runUntilScriptEnds({"general.mix"});
  // The script was used up at (63, 63); the labels never change.
  EXPECT_TRUE(textShown(480, 50, "First byte:"));
  EXPECT_TRUE(textShown(480, 90, "Second byte:"));
  EXPECT_TRUE(textShown(480, 130, "Cell:"));
  EXPECT_TRUE(textShown(480, 170, "Offset:", 221, 0, false));  // the value follows at once
  EXPECT_TRUE(textShown(590, 50, "0"));
  EXPECT_TRUE(textShown(590, 90, "1"));
  EXPECT_TRUE(textShown(590, 130, "4095"));
  EXPECT_TRUE(textShown(540, 170, "0x12"));  // one index record: data at 6 + 12

  struct Case {
    int x, y;
    const char *first, *second, *number;
  } const cases[] = {{0, 0, "1b", "a", "0"}, {5, 2, "0", "ff", "133"}, {7, 7, "ff", "0", "455"}};
  for (const Case& c : cases) {
    drawCellPanel(c.x, c.y);
    EXPECT_TRUE(textShown(590, 50, c.first)) << c.x << "," << c.y;
    EXPECT_TRUE(textShown(590, 90, c.second)) << c.x << "," << c.y;
    EXPECT_TRUE(textShown(590, 130, c.number)) << c.x << "," << c.y;
  }
  EXPECT_TRUE(areaIs(478, 48, 630, 49, 0));
}

TEST_F(ViewerDisplayTest, OffsetIsTheArchiveOffsetOfTheMapShown) {
  // Two records: the data area starts at 6 + 24 = 30.
  std::vector<ArchiveItem> items{{.id = 1, .data = Bytes(10, 0)},
                                 {.id = 2, .data = mapBytes(0x00FF), .dataOffset = 0x1a2b6 - 30}};
  ASSERT_TRUE(writeFileBytes("general.mix", buildArchive(items)));
  runUntilScriptEnds({"general.mix"});
  EXPECT_EQ(viewer.mapOffset, 0x1a2b6u);
  EXPECT_TRUE(textShown(540, 170, "0x1a2b6"));
}

TEST_F(ViewerDisplayTest, LeftClickPicksTheCellUnderThePointer) {
  struct Case {
    int px, py, buttons;
    int x, y;  // the cell picked; (1, 1), where the first click put it, if none
  } const cases[] = {
      {1, 1, 1, 0, 0},       {7, 7, 1, 0, 0},     {8, 8, 1, 1, 1},      {447, 447, 1, 63, 63},
      {14, 30, 1, 1, 4},     // on the grid line 14: the cell to its left
      {0, 100, 1, 1, 1},     {100, 0, 1, 1, 1},   {448, 100, 1, 1, 1},  {100, 448, 1, 1, 1},
      {100, 100, 2, 1, 1},   // right click
      {100, 100, 3, 1, 1},   // both buttons
  };
  ASSERT_TRUE(writeFileBytes("general.mix", archiveOfMaps({mapBytes(0x0001)})));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "click at (" << c.px << ", " << c.py << ") buttons " << c.buttons);
    headless::reset();
    headless::click(8, 8);
    headless::click(c.px, c.py, c.buttons);
    runUntilScriptEnds({"general.mix"});
    EXPECT_EQ(cursorX, c.x);
    EXPECT_EQ(cursorY, c.y);
    EXPECT_TRUE(areaIs(7 * c.x, 7 * c.y, 7 * c.x + 7, 7 * c.y, 72));
    EXPECT_TRUE(areaIs(7 * c.x, 7 * c.y + 7, 7 * c.x + 7, 7 * c.y + 7, 72));
    EXPECT_TRUE(textShown(590, 130, std::to_string(c.y * 64 + c.x)));
    if (c.x != 1 || c.y != 1) {
      // The old box round (1, 1) is gone: the grid lines are back under it.
      EXPECT_TRUE(areaIs(8, 14, 14, 14, 0));
      EXPECT_TRUE(areaIs(14, 8, 14, 14, 0));
    }
  }
}

TEST_F(ViewerDisplayTest, ClickingTheCurrentCellRedrawsTheSameScreen) {
  ASSERT_TRUE(writeFileBytes("general.mix", archiveOfMaps({mapBytes(0x0001)})));
  headless::click(50, 50);
  runUntilScriptEnds({"general.mix"});
  std::vector<uint8_t> once(frameBuffer(), frameBuffer() + screenWidth * screenHeight);

  headless::reset();
  headless::click(50, 50);
  headless::click(52, 54);
  runUntilScriptEnds({"general.mix"});
  EXPECT_TRUE(std::equal(once.begin(), once.end(), frameBuffer()));
}

TEST_F(ViewerDisplayTest, F1ShowsTheKeysUntilAKeyOrClickThatDoesNothingElse) {
  ASSERT_TRUE(writeFileBytes("general.mix", archiveOfMaps({mapBytes(0x0001), mapBytes(0x0002)})));
  headless::click(50, 50);
  runUntilScriptEnds({"general.mix"});
  std::vector<uint8_t> before(frameBuffer(), frameBuffer() + screenWidth * screenHeight);

  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "closed by a key" : "closed by a click");
    headless::reset();
    headless::click(50, 50);
    headless::key(static_cast<uint16_t>(keyF1));
    runUntilScriptEnds({"general.mix"});
    EXPECT_TRUE(textShown(22, 20, "tilescope: keys and mouse", 0, 30));
    EXPECT_TRUE(textShown(22, 48, keyHelpLines(tilescopeHelp)[2], 0, 30));

    headless::reset();
    headless::click(50, 50);
    headless::key(static_cast<uint16_t>(keyF1));
    if (byKey)
      headless::key(static_cast<uint16_t>(keyRight));  // NEXT's key: only closes the help
    else
      headless::click(nextX, nextY);
    runUntilScriptEnds({"general.mix"});
    EXPECT_EQ(viewer.mapIndex, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), frameBuffer())) << "the screen is as before";
  }
  EXPECT_LE(keyHelpLines(tilescopeHelp).size(), static_cast<size_t>(keyHelpRows));
}

}  // namespace
}  // namespace viewertest
