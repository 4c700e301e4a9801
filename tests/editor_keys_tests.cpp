// The main screen's keys: arrows (Shift: by 8), Enter, Tab and Shift+Tab, F1.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor_support.h"
#include "headless.h"
#include "fieldplan_help.h"
#include "key_help.h"
#include "keys.h"
#include "kit.h"
#include "fieldplan.h"
#include "editor_session.h"

namespace editortest {
namespace {

using KeysTest = EditorTest;

// The cast keeps the key's bit pattern, and kit::KeyShifted marks the press as made with Shift
// held.
void shifted(int16_t key) { headless::key(static_cast<uint16_t>(key), kit::KeyShifted); }
void key(int16_t key) { headless::key(static_cast<uint16_t>(key)); }

// Each case starts at cell (0, 0) on MapPlane. Shift moves by 8 and stops at 0 or 63: for example,
// 60 + 8 stops at 63, and 20 - 8 gives 12. Tab and Shift+Tab cycle the planes, so six Tabs return
// to MapPlane and one Shift+Tab from MapPlane lands on SmudgePlane.
TEST_F(KeysTest, ArrowsAndTabMoveTheCellAndThePlane) {
  struct Case {
    const char* name;
    std::function<void()> keys;
    int x, y, plane;
  } const cases[] = {
      {"Right", [] { key(keyRight); }, 1, 0, MapPlane},
      {"Down twice", [] { key(keyDown); key(keyDown); }, 0, 2, MapPlane},
      {"Left at the edge", [] { key(keyLeft); }, 0, 0, MapPlane},
      {"Up at the edge", [] { key(keyUp); }, 0, 0, MapPlane},
      {"Shift+Right", [] { shifted(keyRight); }, 8, 0, MapPlane},
      {"Shift+Down eight times, to the edge", [] { for (int i = 0; i < 8; ++i) shifted(keyDown); }, 0, 63, MapPlane},
      {"Shift+Right past the edge", [] { clickCell(60, 5); shifted(keyRight); }, 63, 5, MapPlane},
      {"Shift+Left from 5", [] { clickCell(5, 5); shifted(keyLeft); }, 0, 5, MapPlane},
      {"Shift+Up", [] { clickCell(5, 20); shifted(keyUp); }, 5, 12, MapPlane},
      {"Tab", [] { key(keyTab); }, 0, 0, OverlayPlane},
      {"Tab six times, round", [] { for (int i = 0; i < 6; ++i) key(keyTab); }, 0, 0, MapPlane},
      {"Shift+Tab, round", [] { key(keyShiftTab); }, 0, 0, SmudgePlane},
      {"Tab on from UNITS", [] { clickButton("UNITS"); key(keyTab); }, 0, 0, SmudgePlane},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting before each case keeps the cursor and plane of one case from carrying into the
    // next.
    headless::reset();
    c.keys();
    // The keys are queued before the editor runs, and running the script plays them in order.
    runUntilScriptEnds({"scen.dat"});
    EXPECT_EQ(cursorX, c.x);
    EXPECT_EQ(cursorY, c.y);
    EXPECT_EQ(session.currentPlane, c.plane);
    // Cells are 7 pixels wide, so the cursor box's top-left corner sits at 7 times the cell
    // coordinates.
    EXPECT_EQ(pixelAt(7 * c.x, 7 * c.y), 72) << "the cursor box";
    // The panel shows the cell's index, y * 64 + x; for example, (5, 12) shows 773.
    EXPECT_TRUE(textShown(560, 130, std::to_string(c.y * 64 + c.x))) << "the panel";
  }
}

// The click selects the cell, Enter opens the palette, and pick() chooses the first entry.
TEST_F(KeysTest, EnterOpensThePaletteForTheCurrentCell) {
  clickCell(10, 20);
  key(keyEnter);
  pick(MapPlane, 0);  // Bush1
  runUntilScriptEnds({"scen.dat"});
  // The low byte 0x3E is the template, and the high byte numbers its piece. The cell one right and
  // one down holds piece 3.
  EXPECT_EQ(session.planes[MapPlane][10][20], 0x003E);
  EXPECT_EQ(session.planes[MapPlane][11][21], 0x033E);
  // Colour 5 is the empty cell's background, so the palette no longer covers this spot.
  EXPECT_EQ(pixelAt(400, 400), 5) << "the palette has closed";
}

TEST_F(KeysTest, F1ShowsTheHelpUntilAnyKeyOrClick) {
  key(keyF1);
  runUntilScriptEnds({"scen.dat"});
  EXPECT_TRUE(textShown(22, 20, "fieldplan: keys and mouse", 0, 30));

  // The key or click that closes it does nothing else.
  const std::function<void()> closers[] = {[] { key(keyTab); }, [] { clickButton("TERR."); }};
  // Tab would otherwise change the plane, so staying on MapPlane shows the closing key was
  // consumed.
  for (const auto& close : closers) {
    headless::reset();
    key(keyF1);
    close();
    runUntilScriptEnds({"scen.dat"});
    EXPECT_EQ(session.currentPlane, MapPlane);
    EXPECT_EQ(pixelAt(400, 400), 5) << "the map is painted again";
  }
}

TEST_F(KeysTest, TheHelpNamesEveryKeyAndFitsThePanel) {
  const std::vector<std::string> lines = keyHelpLines(fieldplanHelp);
  // The leading newline lets single-letter entries such as "\ne " match only at the start of a
  // line.
  std::string help = "\n";
  for (const std::string& line : lines) help += line + "\n";
  for (const char* name : {"left click", "right click", "arrows", "Shift+arrows", "Enter", "Tab", "Shift+Tab",
                           "\ne ", "\nk ", "\nt ", "\no ", "\ns ", "\nr ", "Esc", "Ctrl+C", "Ctrl+Z", "Ctrl+Y",
                           "F1", "Space", "Ctrl+drag", "Shift+drag", "\nf ", "Delete", "Ctrl+Shift+C", "Ctrl+Insert",
                           "Ctrl+X", "Shift+Delete", "Ctrl+V", "Shift+Insert"})
    EXPECT_NE(help.find(name), std::string::npos) << name;
  // Every line must fit the help panel's row count and column width.
  EXPECT_LE(lines.size(), static_cast<size_t>(keyHelpRows));
  for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<size_t>(keyHelpColumns)) << line;
}

}  // namespace
}  // namespace editortest
