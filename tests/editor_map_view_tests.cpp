// The map view's pixels: colours by plane, the grid and the cursor box.
#include <gtest/gtest.h>

#include "editor_support.h"
#include "graphics.h"
#include "headless.h"
#include "stacked_planes.h"
#include "scenario.h"
#include "editor_session.h"

namespace editortest {
namespace {

class MapViewTest : public EditorTest {
 protected:
  // Each test starts in graphics mode with every plane cleared, so only the cells a test sets are
  // drawn.
  void SetUp() override {
    EditorTest::SetUp();
    setGraphicsMode();
    clearPlanes(session.planes);
  }
};

// Colour inside cell (x, y).
int cellShows(int x, int y) { return pixelAt(7 * x + 3, 7 * y + 3); }

TEST_F(MapViewTest, EmptyScenarioIsBackgroundWithTheGrid) {
  // Filling the screen with colour 9 first shows which pixels drawMap leaves untouched.
  fillBox(1, 9, 0, 0, 639, 479);
  drawMap();
  for (int y = 0; y < 448; ++y)
    for (int x = 0; x < 448; ++x)
      ASSERT_EQ(pixelAt(x, y), x % 7 == 0 || y % 7 == 0 ? 0 : 5) << x << ", " << y;
  // The grid lines end at 448; nothing else is drawn outside the view.
  EXPECT_EQ(pixelAt(448, 7), 0);
  // Horizontal grid lines run through x = 448. No line runs down x = 448 or across y = 448, and
  // everything past the 64 * 7 = 448-pixel view keeps colour 9.
  EXPECT_EQ(pixelAt(448, 8), 9);
  EXPECT_EQ(pixelAt(8, 448), 9);
  EXPECT_EQ(pixelAt(449, 7), 9);
}

// 0x00FF is empty and shows the background. A low byte from 0x0D to 0x30 gives 32, and any other
// value gives 30. So 0x01FF is not empty, and 0x3E20 counts by its low byte 0x20.
TEST_F(MapViewTest, MapCellColourFollowsTheTemplateNumber) {
  struct Case {
    uint16_t value;
    int colour;
  } const cases[] = {
      {0x00FF, 5}, {0x000C, 30}, {0x000D, 32}, {0x0030, 32}, {0x0031, 30}, {0x01FF, 30}, {0x0000, 30}, {0x3E20, 32},
  };
  // Case i goes into cell (i, 0); the first plane index is x.
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) session.planes[0][i][0] = cases[i].value;
  drawMap();
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    EXPECT_EQ(cellShows(i, 0), cases[i].colour) << std::hex << cases[i].value;
}

// At (2, 2), OVERLAY shows only while it is the current plane; otherwise UNITS, the higher plane,
// wins. This includes plane 0, whose cell there is empty. At (6, 6), MAP's 0x0040 shows 30 only
// while MAP is current, and SMUDGE shows 25 the rest of the time.
TEST_F(MapViewTest, CurrentPlaneIsOnTopThenTheHighestOther) {
  session.planes[1][2][2] = 3;       // OVERLAY
  session.planes[4][2][2] = 0x0105;  // UNITS
  session.planes[3][4][4] = 0x0100;  // STRUCTURES, type 0 of GDI: still drawn
  session.planes[0][6][6] = 0x0040;  // MAP under SMUDGE
  session.planes[5][6][6] = 1;
  const int expected22[6] = {20, 35, 20, 20, 20, 20};
  for (int plane = 0; plane < 6; ++plane) {
    SCOPED_TRACE(plane);
    session.currentPlane = static_cast<int16_t>(plane);
    drawMap();
    EXPECT_EQ(cellShows(2, 2), expected22[plane]);
    EXPECT_EQ(cellShows(4, 4), 16);
    EXPECT_EQ(cellShows(6, 6), plane == 0 ? 30 : 25);
    EXPECT_EQ(cellShows(8, 8), 5);
  }
}

TEST_F(MapViewTest, EveryPlaneHasItsColour) {
  for (int plane = 1; plane < 6; ++plane) session.planes[plane][plane][0] = 1;
  drawMap();
  // Entry 0 is unused; MAP colours depend on the value instead.
  const int colours[6] = {5, 35, 10, 16, 20, 25};
  for (int plane = 1; plane < 6; ++plane) EXPECT_EQ(cellShows(plane, 0), colours[plane]);
}

TEST_F(MapViewTest, CursorBoxLiesOnTheGridAndErasesBackToIt) {
  drawMap();
  // Cell 63 starts at 63 * 7 = 441, so the box's edges lie on the grid lines at 441 and 448. The
  // interior 442..447 keeps the background.
  drawCursorBox(63, 63);
  EXPECT_TRUE(areaIs(441, 441, 448, 441, 72));
  EXPECT_TRUE(areaIs(441, 448, 448, 448, 72));
  EXPECT_TRUE(areaIs(441, 441, 441, 448, 72));
  EXPECT_TRUE(areaIs(448, 441, 448, 448, 72));
  EXPECT_TRUE(areaIs(442, 442, 447, 447, 5));
  eraseCursorBox(63, 63);
  // Erasing repaints the box's edges in the grid colour 0, not the background.
  EXPECT_TRUE(areaIs(441, 441, 447, 441, 0));
  EXPECT_TRUE(areaIs(441, 441, 441, 447, 0));

  drawCursorBox(0, 0);
  EXPECT_TRUE(areaIs(0, 0, 7, 0, 72));
  EXPECT_TRUE(areaIs(7, 0, 7, 7, 72));
}

// -1 marks an empty value: 0x00FF on MAP and 0 on the other planes.
TEST(CellColour, TableByPlaneAndValue) {
  struct Case {
    int plane;
    uint16_t value;
    int colour;
  } const cases[] = {
      {0, 0x00FF, -1}, {0, 0x000D, 32}, {0, 0x0130, 32}, {0, 0x0031, 30}, {0, 0xFFFF, 30},
      {1, 0, -1},      {1, 0x0100, 35}, {2, 1, 10},      {3, 0x0100, 16}, {4, 0x0400, 20},
      {5, 15, 25},     {5, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(cellColour(c.plane, c.value), c.colour) << c.plane << " " << c.value;
}

// The start screen as a person sees it: the red, green and blue that each
// thing the editor draws shows in, through the palette it loaded.
using EditorColoursTest = EditorTest;

std::string rgbAt(int x, int y) {
  // The palette holds three bytes per colour index, red then green then blue.
  const uint8_t* rgb = headless::palette() + 3 * pixelAt(x, y);
  return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

// The first pixel of the area that is not `background`: the ink of a text.
std::string inkIn(int x1, int y1, int x2, int y2, int background) {
  // The scan runs row by row from the top-left corner, so the result is the first ink pixel met in
  // reading order.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (pixelAt(x, y) != background) return rgbAt(x, y);
  return "none";
}

TEST_F(EditorColoursTest, EachThingShowsInItsColour) {
  Planes scenario;
  clearPlanes(scenario);
  // Each plane puts one thing in row 1, in cells 1 to 7, so each thing's colour can be read at 7 *
  // x + 3.
  scenario[0][1][1] = 0x000C;
  scenario[0][2][1] = 0x000D;
  scenario[1][3][1] = 1;
  scenario[2][4][1] = 1;
  scenario[3][5][1] = 0x0101;
  scenario[4][6][1] = 0x0101;
  scenario[5][7][1] = 1;
  ASSERT_TRUE(writeFileBytes("scen.dat", buildScenario(scenario)));
  runUntilScriptEnds({"scen.dat"});

  struct Case {
    const char* what;
    std::string shown, rgb;
  } const cases[] = {
      {"background", rgbAt(7 * 10 + 3, 7 * 10 + 3), "32,54,15"},
      {"grid", rgbAt(7 * 10, 7 * 10 + 3), "0,0,0"},
      {"cursor box", rgbAt(3, 0), "61,63,22"},
      {"MAP template", rgbAt(7 + 3, 7 + 3), "56,56,56"},
      {"MAP templates 13..48", rgbAt(14 + 3, 7 + 3), "32,32,32"},
      {"OVERLAY", rgbAt(21 + 3, 7 + 3), "24,21,17"},
      {"TERRAIN", rgbAt(28 + 3, 7 + 3), "34,24,5"},
      {"STRUCTURES", rgbAt(35 + 3, 7 + 3), "46,13,1"},
      {"UNITS", rgbAt(42 + 3, 7 + 3), "53,46,36"},
      {"SMUDGE", rgbAt(49 + 3, 7 + 3), "14,37,12"},
      {"plane title", inkIn(500, 20, 531, 33, 0), "63,63,63"},
      {"panel text", inkIn(480, 50, 560, 63, 0), "24,32,63"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.rgb) << c.what;
}

}  // namespace
}  // namespace editortest
