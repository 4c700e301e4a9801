// Painting, selecting, filling, copying and pasting on the main screen: the
// gestures as a map maker makes them, each one undo step.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "brush.h"
#include "cell_block.h"
#include "clipboard.h"
#include "editor_colours.h"
#include "editor_session.h"
#include "editor_support.h"
#include "fieldplan.h"
#include "graphics.h"
#include "headless.h"
#include "history.h"
#include "keys.h"
#include "kit.h"
#include "painting.h"
#include "type_choices.h"

namespace editortest {
namespace {

using PaintingTest = EditorTest;

constexpr uint16_t keyF = 0x2166;
constexpr uint16_t keyShiftF = 0x2146;
constexpr uint16_t keyX = 0x2D78;  // bound to nothing: ends a stroke as any event does
constexpr int warningY = 150;
constexpr int bush3 = 2;

void run() { EXPECT_THROW(runMainLoop(), headless::ScriptExhausted); }

// A left drag through the centres of cells, Ctrl or Shift held at the press.
void drag(unsigned modifiers, std::initializer_list<Point> cells) {
  bool first = true;
  for (const Point& c : cells) {
    const Point at = cellPoint(c.x, c.y);
    if (first)
      headless::press(at.x, at.y, 1, modifiers);
    else
      headless::move(at.x, at.y);
    first = false;
  }
  headless::release();
}

// A pick in the chooser for cell (x, y), made current first.
void pickAt(int plane, int box, int x, int y) {
  clickCell(x, y);
  clickCell(x, y, 2);
  pick(plane, box);
}

bool warningShown(const char* text) { return textShown(480, warningY, text, warningColour, panelColour, false); }

struct Snapshot {
  Planes p;
  Snapshot() { std::memcpy(p, session.planes, sizeof p); }
  bool same() const { return std::memcmp(p, session.planes, sizeof p) == 0; }
};

TEST_F(PaintingTest, SpaceAppliesThePlanesLastPickAndWarnsBeforeTheFirst) {
  writeFileBytes("scen.dat", emptyScenario());
  clickButton("STRUCT");
  clickCell(4, 4);
  headless::key(keySpace);
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(session.planes[StructuresPlane][4][4], 0);
  EXPECT_TRUE(warningShown(pickFirstText));
  EXPECT_TRUE(textShown(480, 420, "Brush: -", panelTextColour, panelColour, false));
  EXPECT_EQ(undoableSteps(), 0u);

  // The pick, then Space elsewhere with another owner: the owner current then.
  headless::key(keyX);
  pickAt(StructuresPlane, 22, 5, 5);  // MISS
  clickButton("OWNER");
  headless::click(ownerPoint(2).x, ownerPoint(2).y);
  clickCell(7, 8);
  headless::key(keySpace);
  run();
  EXPECT_FALSE(warningShown(pickFirstText)) << "the warning lasts one action";
  EXPECT_EQ(session.planes[StructuresPlane][5][5], 0x013C);
  EXPECT_EQ(session.planes[StructuresPlane][7][8], 0x033C);
  EXPECT_TRUE(textShown(480, 420, "Brush: MISS", panelTextColour, panelColour, false));

  // Each plane keeps its own brush; MAP's is the stamp, applied as the pick does.
  clickButton("MAP");
  headless::key(keySpace);
  pickAt(MapPlane, bush3, 62, 0);
  clickCell(20, 20);
  headless::key(keySpace);
  clickButton("STRUCT");
  clickCell(9, 9);
  headless::key(keySpace);
  run();
  EXPECT_EQ(session.planes[MapPlane][20][20], 0x0040);
  EXPECT_EQ(session.planes[MapPlane][22][21], 0x0540);
  EXPECT_EQ(session.planes[MapPlane][63][1], 0x0440) << "clipped at the right edge as the pick is";
  EXPECT_EQ(session.planes[StructuresPlane][9][9], 0x033C);
  EXPECT_EQ(undoableSteps(), 5u);
}

TEST_F(PaintingTest, ACtrlDragPaintsEveryCellItPassesAsOneStep) {
  writeFileBytes("scen.dat", emptyScenario());
  clickButton("OVER.");
  pickAt(OverlayPlane, 1, 0, 0);  // SBAG, 2
  drag(kit::KeyCtrl, {{3, 10}, {12, 10}, {15, 13}});
  runUntilScriptEnds({"scen.dat"});
  for (int x = 3; x <= 12; ++x) EXPECT_EQ(session.planes[OverlayPlane][x][10], 2) << x;
  EXPECT_EQ(session.planes[OverlayPlane][13][11], 2);
  EXPECT_EQ(session.planes[OverlayPlane][14][12], 2);
  EXPECT_EQ(session.planes[OverlayPlane][15][13], 2);
  EXPECT_EQ(session.planes[OverlayPlane][2][10], 0);
  EXPECT_EQ(cursorX, 15);
  EXPECT_EQ(cursorY, 13);
  EXPECT_EQ(pixelAt(7 * 8 + 3, 7 * 10 + 3), planeColours[OverlayPlane]) << "the painted cells are shown";

  // Pick plus stroke: two steps; one undo takes the whole stroke.
  headless::key(keyCtrlZ);
  run();
  EXPECT_EQ(undoableSteps(), 1u);
  for (int x = 3; x <= 12; ++x) EXPECT_EQ(session.planes[OverlayPlane][x][10], 0) << x;

  // A drag without Ctrl only moves the current cell.
  drag(0, {{20, 20}, {30, 20}});
  headless::key(keyX);
  run();
  EXPECT_EQ(session.planes[OverlayPlane][25][20], 0);
  EXPECT_EQ(cursorX, 30);
}

TEST_F(PaintingTest, ACtrlDragOnMapLaysStampsEdgeToEdge) {
  writeFileBytes("scen.dat", emptyScenario());
  pickAt(MapPlane, bush3, 0, 0);
  drag(kit::KeyCtrl, {{10, 30}, {18, 30}, {6, 29}});
  headless::key(keyX);
  runUntilScriptEnds({"scen.dat"});
  // Right along row 30 from the press, then back left, rising into the row
  // of stamps above at x = 12.
  const TemplateStamp& stamp = templateStamps[bush3];
  for (int y = 28; y <= 31; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool below = y >= 30 && x >= 10 && x <= 18, above = y <= 29 && x >= 4 && x <= 12;
      const uint16_t expected = below ? stampValue(stamp, (x - 10) % 3, y - 30)
                                : above ? stampValue(stamp, (x - 4) % 3, y - 28)
                                        : emptyMapCell;
      EXPECT_EQ(session.planes[MapPlane][x][y], expected) << x << "," << y;
    }
  EXPECT_EQ(undoableSteps(), 2u);
}

TEST_F(PaintingTest, AShiftSelectionIsFilledClearedAndStaysUntilEsc) {
  writeFileBytes("scen.dat", emptyScenario());
  clickButton("TERR.");
  pickAt(TerrainPlane, 4, 0, 0);  // T05
  drag(kit::KeyShifted, {{20, 15}, {25, 18}, {29, 24}});
  clickButton("UNITS");
  clickCell(40, 40);
  clickButton("TERR.");
  headless::key(keyF);
  runUntilScriptEnds({"scen.dat"});
  ASSERT_TRUE(session.painting.selected);
  EXPECT_EQ(session.painting.selection, (CellRect{20, 15, 29, 24}));
  int filled = 0;
  for (int x = 0; x < planeSide; ++x)
    for (int y = 0; y < planeSide; ++y) filled += session.planes[TerrainPlane][x][y] == 5;
  EXPECT_EQ(filled, 100 + 1);
  EXPECT_EQ(pixelAt(7 * 20, 7 * 15 + 1), whiteColour) << "the outline's first dash";
  EXPECT_EQ(pixelAt(7 * 30, 7 * 15 + 1), whiteColour) << "its right side";
  EXPECT_EQ(undoableSteps(), 2u);

  // Delete clears the current plane's selected cells only.
  clickButton("UNITS");
  pickAt(UnitsPlane, 0, 22, 16);
  clickButton("TERR.");
  headless::key(keyDelete);
  run();
  EXPECT_EQ(session.planes[TerrainPlane][25][20], 0);
  EXPECT_EQ(session.planes[TerrainPlane][0][0], 5);
  EXPECT_EQ(session.planes[UnitsPlane][22][16], 0x0101);

  // The first Esc clears the selection, the second is CLOSE (unsaved: armed).
  headless::key(keyEscape);
  run();
  EXPECT_FALSE(session.painting.selected);
  EXPECT_EQ(pixelAt(7 * 30, 7 * 15 + 1), gridColour);
  EXPECT_EQ(session.running, 1);
  EXPECT_FALSE(warningShown("UNSAVED! CLOSE=QUIT"));
  headless::key(keyEscape);
  run();
  EXPECT_TRUE(warningShown("UNSAVED! CLOSE=QUIT"));
}

TEST_F(PaintingTest, WithoutASelectionFRefillsTheRegionOfTheCurrentCell) {
  Planes p;
  clearPlanes(p);
  for (int x = 10; x < 20; ++x)
    for (int y = 10; y < 20; ++y) p[TerrainPlane][x][y] = 26;
  p[TerrainPlane][20][20] = 26;  // touches the lake at a corner only
  writeFileBytes("scen.dat", buildScenario(p));
  clickButton("TERR.");
  pickAt(TerrainPlane, 2, 0, 0);  // T03
  clickCell(15, 15);
  headless::key(keyF);
  headless::key(keyShiftF);  // F is not f
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(session.planes[TerrainPlane][10][10], 3);
  EXPECT_EQ(session.planes[TerrainPlane][19][19], 3);
  EXPECT_EQ(session.planes[TerrainPlane][20][20], 26);
  EXPECT_EQ(session.planes[TerrainPlane][9][10], 0);
  EXPECT_EQ(undoableSteps(), 2u);

  // On MAP the stamp tiles from the current cell, to its left and above too.
  clickButton("MAP");
  pickAt(MapPlane, bush3, 63, 63);
  clickCell(1, 1);
  headless::key(keyF);
  run();
  EXPECT_EQ(session.planes[MapPlane][0][0], stampValue(templateStamps[bush3], 2, 1));
  EXPECT_EQ(session.planes[MapPlane][1][1], 0x0040);
  EXPECT_EQ(session.planes[MapPlane][62][62], stampValue(templateStamps[bush3], (62 - 1) % 3, (62 - 1) % 2));
}

TEST_F(PaintingTest, CutAndPasteMoveABlockOfAllPlanesClippedAtTheEdge) {
  Planes p;
  clearPlanes(p);
  for (int plane = 0; plane < 6; ++plane) p[plane][5][6] = static_cast<uint16_t>(plane == 0 ? 0x0203 : 1 + plane);
  p[StructuresPlane][6][7] = 0x0401;
  writeFileBytes("scen.dat", buildScenario(p));
  drag(kit::KeyShifted, {{5, 6}, {6, 7}});
  headless::key(keyCtrlC, kit::KeyShifted | kit::KeyCtrl);  // copy, not CLOSE
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(session.running, 1);
  const auto copied = parseBlock(clipboardText());
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->width, 2);
  EXPECT_EQ(copied->at(StructuresPlane, 1, 1), 0x0401);
  EXPECT_EQ(undoableSteps(), 0u);

  headless::key(keyCtrlX);
  clickCell(63, 40);
  headless::key(keyCtrlV);
  run();
  for (int plane = 0; plane < 6; ++plane) {
    EXPECT_EQ(session.planes[plane][5][6], plane == 0 ? emptyMapCell : 0) << "cut on every plane: " << plane;
    EXPECT_EQ(session.planes[plane][63][40], p[plane][5][6]) << plane;
  }
  EXPECT_EQ(session.planes[StructuresPlane][6][7], 0);
  EXPECT_EQ(undoableSteps(), 2u);
  headless::key(keyCtrlZ);
  run();
  EXPECT_EQ(session.planes[0][63][40], emptyMapCell) << "the paste is one step";
  EXPECT_EQ(session.planes[0][5][6], emptyMapCell);
}

TEST_F(PaintingTest, TextThatIsNoWholeBlockPastesNothing) {
  writeFileBytes("scen.dat", emptyScenario());
  runUntilScriptEnds({"scen.dat"});
  const Snapshot before;
  for (const char* text : {"", "fieldplan-block 1 1 1\n00ff\n", "hello"}) {
    headless::setClipboardText(text);
    headless::key(keyCtrlV);
    run();
    EXPECT_TRUE(before.same()) << text;
    EXPECT_TRUE(warningShown(nothingToPasteText)) << text;
  }
  // A block from elsewhere, through Shift+Insert, at the bottom right corner.
  CellBlock block{2, 2, std::vector<uint16_t>(24, 1)};
  headless::setClipboardText(blockText(block));
  clickCell(63, 63);
  headless::key(keyInsert, kit::KeyShifted);
  run();
  EXPECT_EQ(session.planes[0][63][63], 1);
  EXPECT_EQ(session.planes[5][63][63], 1);
  EXPECT_EQ(undoableSteps(), 1u);
  EXPECT_FALSE(warningShown(nothingToPasteText));
}

}  // namespace
}  // namespace editortest
