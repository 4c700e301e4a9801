// The main screen's actions: moving the cursor, choosing the plane, KILL,
// the T key, SAVE and RELOAD, and input around the choosers.
#include <gtest/gtest.h>

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

#include "dispatch.h"
#include "editor_support.h"
#include "tiny_filesystem.h"
#include "graphics.h"
#include "headless.h"
#include "keys.h"
#include "widget_registry.h"
#include "fieldplan.h"
#include "editor_session.h"

namespace editortest {
namespace {

using DispatchTest = EditorTest;

Bytes scenarioWith(void (*fill)(Planes&)) {
  Planes p;
  clearPlanes(p);
  fill(p);
  return buildScenario(p);
}

Bytes sampleFile() {
  return scenarioWith([](Planes& p) {
    p[0][2][3] = 0x013E;
    p[1][5][6] = 3;
    p[2][7][8] = 12;
    p[3][9][10] = 0x0208;
    p[4][11][12] = 0x040C;
    p[5][13][14] = 7;
  });
}

bool samePlanes(const Planes& a, const Planes& b) { return std::memcmp(a, b, sizeof(Planes)) == 0; }

TEST_F(DispatchTest, LeftClickSelectsTheCellUnderIt) {
  struct Case {
    int px, py, x, y;
  } const cases[] = {
      {7, 7, 0, 0}, {8, 8, 1, 1}, {447, 447, 63, 63}, {1, 1, 0, 0}, {14, 15, 1, 2}, {70, 200, 9, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "click at " << c.px << ", " << c.py);
    headless::reset();
    headless::click(c.px, c.py);
    runUntilScriptEnds({"scen.dat"});
    EXPECT_EQ(cursorX, c.x);
    EXPECT_EQ(cursorY, c.y);
    EXPECT_EQ(pixelAt(7 * c.x, 7 * c.y), 72);
    EXPECT_EQ(pixelAt(7 * c.x + 7, 7 * c.y + 7), 72);
    EXPECT_TRUE(textShown(560, 130, std::to_string(c.y * 64 + c.x)));
    if (c.x != 0 || c.y != 0) { EXPECT_EQ(pixelAt(3, 0), 0) << "the old box is erased to the grid"; }
  }
}

TEST_F(DispatchTest, ClicksOnTheMapsEdgeRowsAreNotMapClicks) {
  for (auto [px, py] : {std::pair{0, 50}, {50, 0}, {448, 50}, {50, 448}}) {
    SCOPED_TRACE(testing::Message() << px << ", " << py);
    headless::reset();
    clickCell(2, 2);
    headless::click(px, py);
    runUntilScriptEnds({"scen.dat"});
    EXPECT_EQ(cursorX, 2);
    EXPECT_EQ(cursorY, 2);
  }
}

TEST_F(DispatchTest, RightClickWorksOnTheCurrentCellAndLeavesIt) {
  clickCell(3, 4);
  clickCell(10, 10, 2);
  pick(0, 7);  // UFO1, one cell of template 70
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(session.planes[0][3][4], 0x0046);
  EXPECT_EQ(session.planes[0][10][10], 0x00FF);
  EXPECT_EQ(cursorX, 3);
  EXPECT_EQ(cursorY, 4);
  EXPECT_EQ(pixelAt(21, 28), 72);
  EXPECT_EQ(pixelAt(70, 70), 0);
}

TEST_F(DispatchTest, PlaneButtonsChooseThePlaneAndRepaint) {
  const char* const buttons[] = {"MAP", "OVER.", "TERR.", "STRUCT", "UNITS", "SMDGE"};
  const char* const titles[] = {"MAP", "OVERLAY", "TERRAIN", "STRUCTURES", "UNITS", "SMUDGE"};
  // The cell (5, 6) holds OVERLAY 3 and nothing else: only OVERLAY shows it on its own.
  writeFileBytes("scen.dat", scenarioWith([](Planes& p) {
                   p[1][5][6] = 3;
                   p[4][5][6] = 0x0101;
                 }));
  for (int plane = 0; plane < 6; ++plane) {
    SCOPED_TRACE(titles[plane]);
    headless::reset();
    clickButton("UNITS");  // a different plane first
    clickButton(buttons[plane]);
    runUntilScriptEnds({"scen.dat"});
    EXPECT_EQ(session.currentPlane, plane);
    EXPECT_TRUE(textShown(500, 20, titles[plane], 15));
    EXPECT_EQ(pixelAt(7 * 5 + 3, 7 * 6 + 3), plane == 1 ? 35 : 20);
  }
}

TEST_F(DispatchTest, TKeyPutsTi12IntoOverlayOnlyWithoutShift) {
  struct Case {
    const char* name;
    const char* plane;
    uint16_t key;
    uint16_t overlay;
  } const cases[] = {
      {"T on OVERLAY", "OVER.", keyT, 18},
      {"Shift+T on OVERLAY", "OVER.", keyShiftT, 0},
      {"T on TERRAIN", "TERR.", keyT, 0},
      {"T on MAP", "MAP", keyT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    clickCell(6, 7);
    clickButton(c.plane);
    headless::key(c.key);
    runUntilScriptEnds({"new.dat"});
    EXPECT_EQ(session.planes[1][6][7], c.overlay);
    for (int p : {0, 2, 3, 4, 5}) EXPECT_EQ(session.planes[p][6][7], p == 0 ? 0x00FF : 0);
    if (c.overlay) { EXPECT_EQ(pixelAt(7 * 6 + 3, 7 * 7 + 3), 35); }
    std::filesystem::remove("new.dat");
  }
}

TEST_F(DispatchTest, KillClearsOnlyTheCurrentCellOfTheCurrentPlane) {
  writeFileBytes("scen.dat", sampleFile());
  clickCell(10, 20);
  clickCell(10, 20, 2);
  pick(0, 0);  // Bush1: (10..11, 20..21)
  clickCell(11, 20);
  headless::key(keyK);
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(session.planes[0][11][20], 0x00FF);
  EXPECT_EQ(session.planes[0][10][20], 0x003E);
  EXPECT_EQ(session.planes[0][10][21], 0x023E);
  EXPECT_EQ(session.planes[0][11][21], 0x033E);

  // On another plane, a cell of that plane becomes 0 and the others stay.
  clickCell(9, 10);
  clickButton("STRUCT");
  clickButton("KILL");
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  EXPECT_EQ(session.planes[3][9][10], 0);
  EXPECT_EQ(session.planes[0][9][10], 0x00FF);
  EXPECT_EQ(pixelAt(7 * 9 + 3, 7 * 10 + 3), 5);
}

TEST_F(DispatchTest, SaveTwiceLeavesAFileAsItWas) {
  Bytes file = sampleScenario();
  writeFileBytes("scen.dat", file);
  headless::key(keyS);
  clickButton("SAVE");
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(readFileBytes("scen.dat"), file);
}

TEST_F(DispatchTest, SaveWritesEditsWhereTheIndexPutsEachPlane) {
  // The planes in reverse order, and a few bytes after the last one.
  Planes p;
  clearPlanes(p);
  p[3][1][0] = 0x0105;
  Bytes file(54);
  for (int k = 0; k < 6; ++k) {
    uint32_t offset = 54 + 8192 * (5 - k);
    std::memcpy(&file[6 + 8 * k], &offset, 4);  // little-endian machine
    file[6 + 8 * k + 5] = 0x20;
  }
  file[0] = 6;
  file.resize(54 + 6 * 8192 + 3, 0x77);
  for (int k = 0; k < 6; ++k) {
    Bytes plane = planeBytesOf(p[k]);
    std::copy(plane.begin(), plane.end(), file.begin() + 54 + 8192 * (5 - k));
  }
  writeFileBytes("scen.dat", file);

  clickCell(0, 1);
  clickButton("STRUCT");
  clickCell(0, 1, 2);
  pick(3, 7);  // FACT, owner GDI
  headless::key(keyS);
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(session.planes[3][1][0], 0x0105) << "loaded from its own offset";

  Bytes expected = file;
  size_t at = 54 + 8192 * 2 + 2 * 64;  // STRUCTURES, cell (0, 1)
  expected[at] = 0x08;
  expected[at + 1] = 0x01;
  EXPECT_EQ(readFileBytes("scen.dat"), expected);
}

#ifdef _WIN32
// Windows moves no new file over a file another program holds open: SAVE
// says the file is in use, and the file keeps what it held until a SAVE
// gets through.
TEST_F(DispatchTest, SaveOverAFileAnotherProgramHoldsSaysItIsInUse) {
  ASSERT_TRUE(writeFileBytes("scen.dat", sampleFile()));
  clickButton("OVER.");
  headless::key(keyT);
  runUntilScriptEnds({"scen.dat"});
  const HANDLE held = CreateFileW(L"scen.dat", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  headless::key(keyS);
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  EXPECT_TRUE(textShown(480, 150, "FILE IN USE", 16));
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *");
  CloseHandle(held);
  EXPECT_TRUE(sameBytes(readFileBytes("scen.dat"), sampleFile()));

  headless::key(keyS);
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  EXPECT_TRUE(areaIs(480, 150, 630, 163, 0));
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat");
}
#endif

// SAVE on a full disk: the failure is shown until a SAVE succeeds, and the
// file keeps what was last saved, whole, with no scratch file left behind.
TEST_F(DispatchTest, SaveOnAFullDiskKeepsTheLastSavedFile) {
  TinyFilesystem disk(128 * 1024);  // room for the file and its new copy, until filled
  if (!disk.available()) GTEST_SKIP() << "no right to mount a file system here";
  const std::string name = disk.path("scen.dat");
  ASSERT_TRUE(writeFileBytes(name, sampleFile()));
  clickButton("OVER.");
  headless::key(keyT);
  runUntilScriptEnds({name});
  disk.fill();
  headless::key(keyS);
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  EXPECT_TRUE(textShown(480, 150, "SAVE FAILED", 16));
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *");
  // It stays through other repaints.
  clickCell(1, 1);
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  EXPECT_TRUE(textShown(480, 150, "SAVE FAILED", 16));
  EXPECT_TRUE(sameBytes(readFileBytes(name), sampleFile()));
  EXPECT_EQ(disk.names(), std::vector<std::string>{"scen.dat"});

  // Room again: the next SAVE succeeds and the warning goes.
  disk.makeRoom();
  headless::key(keyS);
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  EXPECT_TRUE(areaIs(480, 150, 630, 163, 0));
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat");
  EXPECT_EQ(readFileBytes(name)[54 + 8192 + 0], 18);
  EXPECT_EQ(disk.names(), std::vector<std::string>{"scen.dat"});
}

// A write that fails part way (here: past a file size limit) is no success.
#ifndef _WIN32  // no file size limit on Windows
TEST_F(DispatchTest, SaveCutShortIsShownInThePanel) {
  writeFileBytes("scen.dat", sampleFile());
  clickButton("SMDGE");
  headless::key(keyK);  // cell (0, 0) of SMUDGE is 0 already: make a real change
  clickCell(13, 14);
  headless::key(keyK);
  runUntilScriptEnds({"scen.dat"});
  {
    FileSizeLimit limit(20000);
    headless::key(keyS);
    EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  }
  EXPECT_TRUE(textShown(480, 150, "SAVE FAILED", 16));
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *");
}
#endif

TEST_F(DispatchTest, ReloadBringsBackTheFileAsLastSaved) {
  writeFileBytes("scen.dat", sampleFile());
  clickCell(2, 3);
  headless::key(keyK);  // MAP (2, 3) emptied, then saved
  headless::key(keyS);
  clickButton("OVER.");
  clickCell(5, 6);
  headless::key(keyK);
  clickButton("UNITS");
  clickCell(11, 12);
  headless::key(keyK);
  headless::key(keyR);
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(session.planes[1][5][6], 3);
  EXPECT_EQ(session.planes[4][11][12], 0x040C);
  EXPECT_EQ(session.planes[0][2][3], 0x00FF);
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat");
  EXPECT_EQ(pixelAt(7 * 11 + 3, 7 * 12 + 3), 20);
}

TEST_F(DispatchTest, ReloadWorksOnAFileCreatedAtStartUp) {
  clickButton("OVER.");
  headless::key(keyT);
  headless::key(keyR);
  runUntilScriptEnds({"new.dat"});
  Planes empty;
  clearPlanes(empty);
  EXPECT_TRUE(samePlanes(session.planes, empty));
}

// A press on the map slid onto a button presses nothing there: the edit made
// before stays, unsaved, and the editor keeps running.
TEST_F(DispatchTest, APressSlidOntoAButtonDoesNotPressIt) {
  for (const char* label : {"RELOAD", "CLOSE", "SAVE"}) {
    SCOPED_TRACE(label);
    headless::reset();
    writeFileBytes("scen.dat", sampleFile());
    clickCell(2, 3);
    clickButton("KILL");
    const Point cell = cellPoint(20, 20);
    const Point button = buttonPoint(label);
    headless::press(cell.x, cell.y);
    headless::move(button.x, button.y);
    headless::hold(3);
    headless::release();
    runUntilScriptEnds({"scen.dat"});
    EXPECT_EQ(session.running, 1);
    EXPECT_EQ(session.planes[MapPlane][2][3], emptyMapCell);
    EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *");
    EXPECT_EQ(readFileBytes("scen.dat"), sampleFile());
    EXPECT_EQ(cursorX, 20) << "the press itself moved the cursor";
  }
}

// A click held on CLOSE closes the chooser and nothing more; a held click on
// a palette box picks once and does not reach the map under it.
TEST_F(DispatchTest, ClickThatClosesAChooserActsOnce) {
  struct Case {
    const char* name;
    void (*open)();
    Point where;
  } const cases[] = {
      {"CLOSE in the type chooser", [] { clickCell(30, 30, 2); }, buttonPoint("CLOSE")},
      {"CLOSE in the owner chooser", [] { clickButton("OWNER"); }, buttonPoint("CLOSE")},
      {"a palette box", [] { clickCell(30, 30, 2); }, boxPoint(0, 0)},
      {"an owner box", [] { clickButton("OWNER"); }, ownerPoint(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    clickCell(40, 40);
    c.open();
    headless::press(c.where.x, c.where.y);
    headless::hold(20);
    headless::release();
    runUntilScriptEnds({"new.dat"});
    EXPECT_EQ(session.running, 1);
    EXPECT_EQ(session.dialogRunning, 1);
    EXPECT_EQ(cursorX, 40);
    EXPECT_EQ(cursorY, 40);
    std::filesystem::remove("new.dat");
  }
}

TEST_F(DispatchTest, ChooserClosedByKeyChangesNothingAndIgnoresOtherKeys) {
  writeFileBytes("scen.dat", sampleFile());
  for (uint16_t closeKey : {uint16_t(keyEscape), uint16_t(keyCtrlC)}) {
    SCOPED_TRACE(closeKey);
    headless::reset();
    clickCell(2, 3);
    clickCell(2, 3, 2);
    for (uint16_t k : {uint16_t(0x1265), keyS, keyR, keyK, uint16_t(0x186F), keyT}) headless::key(k);
    headless::key(closeKey);
    runUntilScriptEnds({"scen.dat"});
    Planes expected;
    for (int k = 0; k < 6; ++k) planeFromBytes(&sampleFile()[54 + 8192 * k], expected[k]);
    EXPECT_TRUE(samePlanes(session.planes, expected));
    EXPECT_EQ(session.running, 1);
    EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat");
  }
}

TEST_F(DispatchTest, ChooserRepaintsTheScreenWhenItCloses) {
  writeFileBytes("scen.dat", sampleFile());
  clickCell(2, 3, 2);
  clickButton("CLOSE");
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(pixelAt(7 * 2 + 3, 7 * 3 + 3), 30);  // MAP 0x013E
  EXPECT_EQ(pixelAt(25, 25), 5);                  // the panel is gone
  EXPECT_EQ(pixelAt(0, 0), 72);                   // cursor box at (0, 0)
}

TEST_F(DispatchTest, ModeOtherThanTheThreeDoesNothing) {
  runUntilScriptEnds({"scen.dat"});
  InputEvent close{MouseInput, int16_t(buttonPoint("CLOSE").x), int16_t(buttonPoint("CLOSE").y), 1, 0};
  dispatch(close, static_cast<DispatchMode>(3));
  EXPECT_EQ(session.running, 1);
  dispatch(close, MainScreen);
  EXPECT_EQ(session.running, 0);
}

}  // namespace
}  // namespace editortest
