// Undo and redo: one step per action, only the cells it changed, the plane
// and cell they show, the redo steps a new change drops, RELOAD undone, the
// unsaved mark along the history, and the limit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "editor_support.h"
#include "headless.h"
#include "history.h"
#include "scenario_file.h"
#include "keys.h"
#include "fieldplan.h"
#include "editor_session.h"

namespace editortest {
namespace {

using HistoryTest = EditorTest;

// memcmp over sizeof(Planes) compares every cell of every plane in one call.
bool samePlanes(const Planes& a, const Planes& b) { return std::memcmp(a, b, sizeof(Planes)) == 0; }

// Copies session.planes when constructed, so declaring one between runs fixes the state a later
// check compares against.
struct Snapshot {
  Planes p;
  Snapshot() { std::memcpy(p, session.planes, sizeof p); }
};

// A file with MAP cells where the Bush3 stamp at (10, 20) lands, and two
// cells far apart.
Bytes sampleFile() {
  Planes p;
  clearPlanes(p);
  // The stamp writes this cell with the value it already holds, so the step must still restore the
  // other cells exactly and leave this one as it was.
  p[0][11][20] = 0x0140;  // what Bush3 writes there already
  p[0][12][21] = 0x0017;
  p[0][30][5] = 0x0020;
  p[0][3][40] = 0x0021;
  p[4][9][9] = 0x010C;
  return buildScenario(p);
}

void undo() { headless::key(keyCtrlZ); }
void redo() { headless::key(keyCtrlY); }
// Goes on with the editor left running and stops when the queued input is used up, which the main
// loop signals with ScriptExhausted.
void run() { EXPECT_THROW(runMainLoop(), headless::ScriptExhausted); }

TEST_F(HistoryTest, AStampIsOneStepUndoneAndRedoneCellForCell) {
  writeFileBytes("scen.dat", sampleFile());
  clickCell(10, 20);
  // This first run only puts the cursor at (10, 20). The snapshot taken after it is the state
  // before the stamp, and the stamp lands there, not at the right-clicked (9, 9).
  runUntilScriptEnds({"scen.dat"});
  const Snapshot before;
  clickCell(9, 9, 2);
  pick(MapPlane, 2);  // Bush3: 3 x 2, one of its cells already as it writes it
  run();
  const Snapshot stamped;
  EXPECT_EQ(session.planes[0][12][21], 0x0540);
  // The whole multi-cell stamp is a single step.
  EXPECT_EQ(undoableSteps(), 1u);

  // Undo from another plane and cell: it shows MAP and the stamp's first cell.
  clickButton("UNITS");
  clickCell(50, 50);
  // Undo is asked for from UNITS with the cursor at (50, 50). It must switch back to MAP and move
  // the cursor to the stamp's first cell.
  undo();
  run();
  EXPECT_TRUE(samePlanes(session.planes, before.p));
  EXPECT_EQ(session.currentPlane, MapPlane);
  EXPECT_EQ(cursorX, 10);
  EXPECT_EQ(cursorY, 20);
  // (70, 140) is (7 * 10, 7 * 20), the corner of cell (10, 20), where the cursor box is drawn in
  // colour 72.
  EXPECT_EQ(pixelAt(70, 140), 72) << "the cursor box is on the cell";
  EXPECT_TRUE(textShown(500, 20, "MAP", 15));
  // Cell (12, 21) reads 32 after the undo and 30 after the redo, so the map's pixels follow each
  // step.
  EXPECT_EQ(pixelAt(7 * 12 + 3, 7 * 21 + 3), 32) << "the map is repainted";

  clickCell(0, 0);
  redo();
  run();
  EXPECT_TRUE(samePlanes(session.planes, stamped.p));
  EXPECT_EQ(cursorX, 10);
  EXPECT_EQ(cursorY, 20);
  EXPECT_EQ(pixelAt(7 * 12 + 3, 7 * 21 + 3), 30);
  EXPECT_EQ(undoableSteps(), 1u);
  EXPECT_EQ(redoableSteps(), 0u);
}

TEST_F(HistoryTest, EachKindOfActionIsOneStepAndOneThatChangesNothingIsNone) {
  struct Case {
    const char* name;
    std::function<void()> action;
    // Expected undoable steps after the action. The title carries the unsaved mark exactly when
    // this is nonzero.
    size_t steps;
  } const cases[] = {
      {"KILL", [] { clickCell(30, 5); headless::key(keyK); }, 1},
      {"KILL on an empty cell", [] { clickCell(31, 5); headless::key(keyK); }, 0},
      {"T key", [] { clickButton("OVER."); headless::key(keyT); }, 1},
      {"T key twice", [] { clickButton("OVER."); headless::key(keyT); headless::key(keyT); }, 1},
      {"EDIT", [] { headless::key(0x1265); headless::type("7 1\n"); }, 1},
      {"EDIT abandoned", [] { headless::key(0x1265); headless::type("7"); headless::key(keyEscape); }, 0},
      {"a type pick", [] { clickButton("TERR."); clickCell(9, 9, 2); pick(TerrainPlane, 3); }, 1},
      {"an owner-coloured pick", [] { clickButton("UNITS"); clickCell(9, 9, 2); pick(UnitsPlane, 11); }, 1},
      {"the same pick again", [] {
         clickButton("UNITS");
         clickCell(9, 9);
         clickCell(9, 9, 2);
         // The right click at the same cell leaves the cursor at (9, 9), where sampleFile already
         // holds 0x010C, so the pick writes nothing new.
         pick(UnitsPlane, 11);  // MCV, GDI: 0x010C is there already
       }, 0},
      {"a chooser closed", [] { clickCell(9, 9, 2); headless::key(keyEscape); }, 0},
      {"plane, cell, owner, SAVE", [] {
         clickButton("SMDGE");
         clickCell(4, 4);
         clickButton("OWNER");
         clickButton("CLOSE");
         headless::key(keyS);
       }, 0},
      {"RELOAD of the unchanged file", [] { headless::key(keyR); }, 0},
  };
  // Each case starts from a fresh file and a cleared script, so steps never carry over between
  // cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    writeFileBytes("scen.dat", sampleFile());
    c.action();
    runUntilScriptEnds({"scen.dat"});
    EXPECT_EQ(undoableSteps(), c.steps);
    EXPECT_EQ(headless::windowTitle(), c.steps ? "fieldplan - scen.dat *" : "fieldplan - scen.dat");
  }
}

TEST_F(HistoryTest, ANewChangeAfterAnUndoDropsTheRedoSteps) {
  writeFileBytes("scen.dat", sampleFile());
  clickCell(30, 5);
  headless::key(keyK);
  clickCell(3, 40);
  headless::key(keyK);
  // The undo brings back (3, 40). The KILL at (11, 20) that follows drops the redo step, so the
  // redo after it finds nothing.
  undo();
  clickCell(11, 20);
  headless::key(keyK);
  redo();  // nothing left to redo: changes nothing, moves nothing
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(session.planes[0][30][5], emptyMapCell);
  EXPECT_EQ(session.planes[0][3][40], 0x0021) << "the undone KILL stays undone";
  EXPECT_EQ(session.planes[0][11][20], emptyMapCell);
  EXPECT_EQ(cursorX, 11);
  EXPECT_EQ(cursorY, 20);
  // The KILL at (30, 5) and the one at (11, 20); the undone KILL is no longer counted anywhere.
  EXPECT_EQ(undoableSteps(), 2u);
  EXPECT_EQ(redoableSteps(), 0u);
}

TEST_F(HistoryTest, ReloadIsOneStepThatCanBeUndone) {
  writeFileBytes("scen.dat", sampleFile());
  clickCell(3, 40);
  headless::key(keyK);
  clickCell(30, 5);
  headless::key(keyK);
  runUntilScriptEnds({"scen.dat"});
  const Snapshot edited;
  // RELOAD brings back the file and clears the unsaved mark, but it is itself a step.
  headless::key(keyR);
  run();
  EXPECT_EQ(session.planes[0][3][40], 0x0021);
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat");

  clickButton("STRUCT");
  // The RELOAD's step is undone from STRUCT. It restores every cell it changed at once and shows
  // MAP, the plane those cells are on.
  undo();
  run();
  EXPECT_TRUE(samePlanes(session.planes, edited.p)) << "both edits are back";
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *");
  EXPECT_EQ(session.currentPlane, MapPlane);
  EXPECT_EQ(cursorX, 30) << "row 5 comes before row 40";
  EXPECT_EQ(cursorY, 5);

  // The next undo takes back the later KILL, at (30, 5); the earlier one at (3, 40) stays.
  undo();
  run();
  EXPECT_EQ(session.planes[0][30][5], 0x0020) << "then the KILLs, one by one";
  EXPECT_EQ(session.planes[0][3][40], emptyMapCell);
}

TEST_F(HistoryTest, TheUnsavedMarkFollowsTheHistory) {
  writeFileBytes("scen.dat", sampleFile());
  runUntilScriptEnds({"scen.dat"});
  const char* const clean = "fieldplan - scen.dat";
  const char* const marked = "fieldplan - scen.dat *";
  struct Step {
    const char* name;
    std::function<void()> action;
    const char* title;
  } const steps[] = {
      {"KILL", [] { clickCell(30, 5); headless::key(keyK); }, marked},
      {"undo to the loaded state", undo, clean},
      {"redo", redo, marked},
      {"SAVE", [] { headless::key(keyS); }, clean},
      {"undo past the SAVE", undo, marked},
      {"redo to the saved state", redo, clean},
      {"another KILL", [] { clickCell(3, 40); headless::key(keyK); }, marked},
      {"undo it", undo, clean},
      {"undo the saved KILL", undo, marked},
      {"a new change where the saved state was redoable", [] { clickCell(11, 20); headless::key(keyK); }, marked},
      {"undo it: the saved state is gone", undo, marked},
  };
  // All steps run one after another on one editor. The mark is clear exactly when the state
  // matches the last one saved, and it stays set once the history no longer leads back to it.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.action();
    run();
    EXPECT_EQ(headless::windowTitle(), step.title);
  }
  // Plane 0 starts at byte 54, with two bytes per cell in index y * 64 + x. Cell (30, 5) therefore
  // starts at 54 + 2 * 350 = 754.
  EXPECT_EQ(readFileBytes("scen.dat")[54 + 2 * (5 * 64 + 30)], 0xFF) << "SAVE wrote the KILL";
}

TEST_F(HistoryTest, UndoAndRedoDoNothingInAChooserOrWhileAValueIsTyped) {
  writeFileBytes("scen.dat", sampleFile());
  clickCell(30, 5);
  headless::key(keyK);
  clickCell(9, 9, 2);
  undo();
  // With a chooser open, Ctrl+Z and Ctrl+Y are not taken, so the KILL before it stays.
  redo();  // the MAP palette stays open
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(session.planes[0][30][5], emptyMapCell);
  EXPECT_EQ(pixelAt(400, 400), 30) << "the palette is still open";
  headless::key(keyEscape);
  headless::key(0x1265);  // EDIT
  // Ctrl+Z while a value is being typed is not taken either, and the EDIT that follows completes.
  undo();
  headless::type("2 0\n");
  run();
  EXPECT_EQ(session.planes[0][30][5], 0x0002) << "EDIT stored the typed value; Ctrl+Z was not taken";
  // The KILL and the EDIT.
  EXPECT_EQ(undoableSteps(), 2u);
}

TEST_F(HistoryTest, TheLastTenThousandStepsAreKept) {
  writeFileBytes("scen.dat", emptyScenario());
  runUntilScriptEnds({"scen.dat"});
  // Five more steps than the history keeps, so exactly the five oldest must be dropped.
  const int made = static_cast<int>(historyLimit) + 5;
  for (int i = 0; i < made; ++i) {
    // Cell i is (i % 64, (i / 64) % 64), and its value grows by one every 4096 steps. A cell
    // written again, such as (0, 0) at i = 4096, gets a new value, so every call is a real change.
    setCell(OverlayPlane, i % planeSide, (i / planeSide) % planeSide, static_cast<uint16_t>(1 + i / 4096));
    closeStep();
  }
  EXPECT_EQ(undoableSteps(), historyLimit);
  int undone = 0;
  while (undoStep()) ++undone;
  EXPECT_EQ(undone, static_cast<int>(historyLimit));
  // Steps 0 to 4 wrote 1 into (0..4, 0) and were forgotten, so those cells keep 1. Step 5, at (5,
  // 0), was kept and undoes to 0.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(session.planes[OverlayPlane][i][0], 1) << "the oldest steps were forgotten";
  EXPECT_EQ(session.planes[OverlayPlane][5][0], 0);
  // The kept history no longer reaches the loaded state, so even after every undo the mark stays.
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *");
}

// Whole-plane changes fill the memory bound long before the step count: the
// oldest go first, what is kept stays within the bound and undoes exactly,
// and a RELOAD's step counts too.
TEST_F(HistoryTest, KeptStepsStayWithinTheMemoryBoundOldestFirst) {
  writeFileBytes("scen.dat", emptyScenario());
  runUntilScriptEnds({"scen.dat"});
  // Each call changes all 4096 cells of TERRAIN in one step. The values alternate between 1 and 2,
  // so every call changes every cell.
  const auto fillPlane = [](uint16_t value) {
    for (int x = 0; x < planeSide; ++x)
      for (int y = 0; y < planeSide; ++y) setCell(TerrainPlane, x, y, value);
    closeStep();
  };
  const int made = 3000;  // 3000 x 32 KB: far past 64 MB
  for (int i = 0; i < made; ++i) fillPlane(static_cast<uint16_t>(1 + i % 2));
  const size_t kept = undoableSteps();
  EXPECT_LE(historyBytes(), historyMemoryLimit);
  EXPECT_LT(kept, static_cast<size_t>(made));
  // The history ends within 40 KB of the bound, roughly one step's worth, so no more steps are
  // dropped than needed.
  EXPECT_GT(historyBytes() + 40 * 1024, historyMemoryLimit) << "only as many go as must";
  for (size_t i = 0; i < kept; ++i) ASSERT_TRUE(undoStep());
  EXPECT_FALSE(undoStep());
  // Back at the state before the oldest step kept: the one before it filled
  // the plane, and that step is gone.
  const uint16_t forgottenFill = static_cast<uint16_t>(1 + (made - kept - 1) % 2);
  EXPECT_EQ(session.planes[TerrainPlane][0][0], forgottenFill);
  EXPECT_EQ(session.planes[TerrainPlane][63][63], forgottenFill);
  EXPECT_EQ(historyBytes() > 0, true) << "undone steps stay until a new one drops them";
  // A new step drops all the undone steps and their memory, leaving just itself, under 64 KB.
  fillPlane(7);
  EXPECT_EQ(undoableSteps(), 1u);
  EXPECT_EQ(redoableSteps(), 0u);
  EXPECT_LT(historyBytes(), 64u * 1024);

  // RELOADs of a file whose six planes all differ from the planes held.
  Planes full;
  clearPlanes(full);
  for (int p = 0; p < scenarioPlaneCount; ++p)
    for (int x = 0; x < planeSide; ++x)
      for (int y = 0; y < planeSide; ++y) full[p][x][y] = static_cast<uint16_t>(p == 0 ? 0x0101 : 1);
  writeFileBytes("scen.dat", buildScenario(full));
  for (int i = 0; i < 400; ++i) {
    // Each round makes two whole-map steps, the RELOAD and the clearing, so 800 are made. The
    // count check shows some are dropped to keep within the bound.
    ASSERT_TRUE(reloadFromFile());
    for (int p = 0; p < scenarioPlaneCount; ++p)
      for (int x = 0; x < planeSide; ++x)
        for (int y = 0; y < planeSide; ++y) setCell(p, x, y, p == 0 ? emptyMapCell : 0);
    closeStep();
  }
  EXPECT_LE(historyBytes(), historyMemoryLimit);
  EXPECT_LT(undoableSteps(), 800u);
}

}  // namespace
}  // namespace editortest
