// The type chooser's palettes and stamps, and the owner chooser.
#include <gtest/gtest.h>

#include <cstring>

#include "editor_support.h"
#include "graphics.h"
#include "headless.h"
#include "keys.h"
#include "widget_registry.h"
#include "owner_chooser.h"
#include "type_choices.h"
#include "editor_session.h"

namespace editortest {
namespace {

using ChooserTest = EditorTest;

// One MAP cell the scripted edits must leave with this value.
struct CellValue {
  int x, y;
  uint16_t value;
};

// Picks box `box` of `plane` with the cursor at (x, y) on a new scenario.
void pickAt(const char* planeButton, int plane, int box, int x, int y) {
  // The left click puts the cursor on the cell; the plane button comes before the right click,
  // which opens that plane's chooser.
  clickCell(x, y);
  clickButton(planeButton);
  clickCell(x, y, 2);
  pick(plane, box);
}

// Every plane as in an empty scenario except the listed MAP cells.
void expectMapExactly(const std::vector<CellValue>& cells) {
  // clearPlanes gives the empty scenario's values: 0x00FF on MAP, 0 on the other planes.
  Planes expected;
  clearPlanes(expected);
  for (const CellValue& c : cells) expected[0][c.x][c.y] = c.value;
  // An ASSERT here returns only from this helper, after the first mismatch.
  for (int p = 0; p < 6; ++p)
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 64; ++y)
        ASSERT_EQ(session.planes[p][x][y], expected[p][x][y]) << "plane " << p << " cell " << x << ", " << y;
}

// The low byte of each written cell is the template, the high byte the cell's place in the block,
// counted along rows from the top left: Bush3 is 3 x 2, so (10, 21) gets 0x0340; at an edge the
// cells off the map are dropped and the rest keep their full-block places.
TEST_F(ChooserTest, TemplateStampsWriteTheirBlockFromTheCurrentCell) {
  struct Case {
    const char* name;
    int box, x, y;
    std::vector<CellValue> cells;
  } const cases[] = {
      {"Bush1", 0, 10, 20, {{10, 20, 0x003E}, {11, 20, 0x013E}, {10, 21, 0x023E}, {11, 21, 0x033E}}},
      {"Bush3",
       2,
       10,
       20,
       {{10, 20, 0x0040}, {11, 20, 0x0140}, {12, 20, 0x0240}, {10, 21, 0x0340}, {11, 21, 0x0440}, {12, 21, 0x0540}}},
      {"EW Fjord",
       18,
       0,
       0,
       {{0, 0, 0x00A1},
        {1, 0, 0x01A1},
        {2, 0, 0x02A1},
        {0, 1, 0x03A1},
        {1, 1, 0x04A1},
        {2, 1, 0x05A1},
        {0, 2, 0x06A1},
        {1, 2, 0x07A1},
        {2, 2, 0x08A1}}},
      {"TaperR", 30, 5, 5, {{5, 5, 0x0021}, {5, 6, 0x0121}}},
      {"TaperU1", 33, 5, 5, {{5, 5, 0x0022}, {6, 5, 0x0122}}},
      {"Up RL", 11, 5, 5, {{5, 5, 0x002C}, {6, 5, 0x012C}, {5, 6, 0x022C}}},
      {"Bush1 at the corner", 0, 63, 63, {{63, 63, 0x003E}}},
      {"EW Fjord at the right edge", 18, 62, 0, {{62, 0, 0x00A1}, {63, 0, 0x01A1}, {62, 1, 0x03A1},
                                                  {63, 1, 0x04A1}, {62, 2, 0x06A1}, {63, 2, 0x07A1}}},
      {"NW Bridge at the bottom edge", 17, 30, 62, {{30, 62, 0x0276}, {31, 62, 0x01AB}, {32, 62, 0x02AB},
                                                     {33, 62, 0x03AB}, {34, 62, 0x04AB}, {35, 62, 0x05AB},
                                                     {30, 63, 0x06AB}, {31, 63, 0x07AB}, {32, 63, 0x08AB},
                                                     {33, 63, 0x09AB}, {34, 63, 0x0AAB}, {35, 63, 0x0BAB}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    pickAt("MAP", 0, c.box, c.x, c.y);
    runUntilScriptEnds({"new.dat"});
    expectMapExactly(c.cells);
    // Removing the file lets the next case start again from a new scenario.
    std::filesystem::remove("new.dat");
  }
}

// NW Bridge is 6 x 4 cells of 171 (0xAB) plus 256 times the cell's place, except its first and
// last cells, 0x0276 and 0x0177 in place of 0x00AB and 0x17AB.
TEST_F(ChooserTest, NwBridgeHasItsTwoForeignCorners) {
  pickAt("MAP", 0, 17, 10, 20);
  runUntilScriptEnds({"new.dat"});
  std::vector<CellValue> cells;
  for (int dy = 0; dy < 4; ++dy)
    for (int dx = 0; dx < 6; ++dx) cells.push_back({10 + dx, 20 + dy, uint16_t(171 + 256 * (dy * 6 + dx))});
  cells.front().value = 0x0276;
  cells.back().value = 0x0177;
  expectMapExactly(cells);
}

// On STRUCTURES and UNITS the high byte holds the owner, one above its box in the owner chooser:
// GDI 1, NOD 2, Neutral 3, Special 4.
TEST_F(ChooserTest, ObjectPicksWriteTheirTypeWithTheOwnerOfTheMoment) {
  struct Case {
    const char* name;
    const char* planeButton;
    int plane, box;
    int owner;  // box of the owner chooser, or -1 to keep GDI
    uint16_t value;
  } const cases[] = {
      {"WCRATE", "OVER.", 1, 18, -1, 27},       {"TI 12", "OVER.", 1, 17, -1, 18},
      {"CONC", "OVER.", 1, 0, -1, 1},           {"ROCK7", "TERR.", 2, 31, -1, 32},
      {"FACT", "STRUCT", 3, 7, -1, 0x0108},     {"FACT as NOD", "STRUCT", 3, 7, 1, 0x0208},
      {"HOSP as NOD", "STRUCT", 3, 16, 1, 0x0211}, {"MISS as NOD", "STRUCT", 3, 22, 1, 0x023C},
      {"MCV as Special", "UNITS", 4, 11, 3, 0x040C}, {"STEG as Neutral", "UNITS", 4, 21, 2, 0x0316},
      {"CR6", "SMDGE", 5, 11, -1, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    // The owner is chosen before the plane's chooser opens, through the OWNER button and a click
    // on its box.
    if (c.owner >= 0) {
      clickButton("OWNER");
      headless::click(ownerPoint(c.owner).x, ownerPoint(c.owner).y);
    }
    pickAt(c.planeButton, c.plane, c.box, 12, 34);
    runUntilScriptEnds({"new.dat"});
    EXPECT_EQ(session.planes[c.plane][12][34], c.value);
    // Every other plane at the cell keeps its new-scenario value.
    for (int p = 0; p < 6; ++p)
      if (p != c.plane) { EXPECT_EQ(session.planes[p][12][34], p == 0 ? 0x00FF : 0); }
    std::filesystem::remove("new.dat");
  }
}

// The cell written as GDI keeps owner 1 after the owner changes to NOD (2); the panel at (555,
// 385) shows the new owner, the one at (560, 90) still shows GDI.
TEST_F(ChooserTest, OwnerChangeLeavesEarlierCellsAndShowsOnThePanel) {
  pickAt("STRUCT", 3, 7, 1, 1);  // FACT as GDI
  clickButton("OWNER");
  headless::click(ownerPoint(1).x, ownerPoint(1).y);  // NOD
  runUntilScriptEnds({"new.dat"});
  EXPECT_EQ(session.currentOwner, 2);
  EXPECT_EQ(session.planes[3][1][1], 0x0108);
  EXPECT_TRUE(textShown(555, 385, "NOD"));
  EXPECT_TRUE(textShown(560, 90, "GDI"));
  EXPECT_EQ(session.ownerFrame, nullptr);
}

TEST_F(ChooserTest, OwnerChooserClosedWithoutAPickKeepsTheOwner) {
  // The unary + turns each lambda without captures into a plain function pointer, so the four form
  // one initializer list.
  for (auto close : {+[] { headless::key(keyEscape); }, +[] { headless::key(keyCtrlC); },
                     +[] { clickButton("CLOSE"); }, +[] {
                       // clicks off the boxes and other keys first
                       headless::click(200, 300);
                       // A right click on a box picks nothing.
                       headless::click(ownerPoint(0).x, ownerPoint(0).y, 2);
                       headless::key(0x1F73);
                       clickButton("CLOSE");
                     }}) {
    headless::reset();
    clickButton("OWNER");
    headless::click(ownerPoint(3).x, ownerPoint(3).y);
    clickButton("OWNER");
    close();
    runUntilScriptEnds({"new.dat"});
    // Special stays from the earlier pick, and the editor still runs: Esc and Ctrl+C close only
    // the chooser.
    EXPECT_EQ(session.currentOwner, 4);
    EXPECT_EQ(session.running, 1);
    EXPECT_TRUE(textShown(555, 385, "Special"));
    std::filesystem::remove("new.dat");
  }
}

TEST_F(ChooserTest, RightClickOnABoxDoesNotPick) {
  clickCell(5, 5, 2);
  Point box = boxPoint(0, 0);
  headless::click(box.x, box.y, 2);
  runUntilScriptEnds({"new.dat"});
  // A right click on the map opens the MAP chooser; the right click on box 0 leaves it open and
  // the MAP cell at (0, 0) at its empty value.
  EXPECT_EQ(session.dialogRunning, 1) << "the chooser is still open";
  EXPECT_EQ(session.planes[0][0][0], 0x00FF);
}

TEST_F(ChooserTest, PaletteShowsItsBoxesAndLabels) {
  struct Case {
    const char* planeButton;
    int plane;
  } const cases[] = {{"MAP", 0}, {"OVER.", 1}, {"TERR.", 2}, {"STRUCT", 3}, {"UNITS", 4}, {"SMDGE", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planeButton);
    headless::reset();
    clickButton(c.planeButton);
    clickCell(0, 0, 2);
    runUntilScriptEnds({"new.dat"});
    ASSERT_EQ(session.dialogRunning, 1);
    std::span<SmallButton* const> boxes = chooserBoxes(c.plane);
    for (int k = 0; k < static_cast<int>(boxes.size()); ++k) {
      // Each label stands 15 pixels right of its box and 1 above, in colour 0 on the face colour
      // 30.
      EXPECT_TRUE(textShown(boxes[k]->x + 15, boxes[k]->y - 1, choiceLabel(c.plane, k), 0, 30, false)) << k;
      EXPECT_EQ(pixelAt(boxes[k]->x + 5, boxes[k]->y + 5), 30) << "face of box " << k;
    }
    EXPECT_EQ(pixelAt(6, 6), 31);       // the panel's lit edge
    EXPECT_EQ(pixelAt(15, 15), 23);     // its sunken inner frame
    EXPECT_EQ(pixelAt(400, 400), 30);   // its face, where the map was
    EXPECT_EQ(pixelAt(600, 20), 0);     // the cell panel stays beside it
    std::filesystem::remove("new.dat");
  }
}

TEST_F(ChooserTest, OwnerChooserShowsItsPanelAndLabels) {
  clickButton("OWNER");
  runUntilScriptEnds({"new.dat"});
  ASSERT_NE(session.ownerFrame, nullptr);
  // The four owners' labels stand 20 pixels apart, from y 119.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(textShown(135, 119 + 20 * i, ownerLabels[i], 0, 30, false));
  EXPECT_EQ(pixelAt(106, 106), 31);
  EXPECT_EQ(pixelAt(115, 200), 23);
  EXPECT_EQ(pixelAt(300, 300), 30);
  EXPECT_EQ(pixelAt(104, 104), 5) << "the map around the panel stays";
}

}  // namespace
}  // namespace editortest
