// The cell information panel, and typing a value with EDIT.
#include <gtest/gtest.h>

#include "cell_panel.h"
#include "editor_support.h"
#include "graphics.h"
#include "headless.h"
#include "keys.h"
#include "editor_session.h"

namespace editortest {
namespace {

using PanelTest = EditorTest;
using EditTest = EditorTest;

// A new scenario's MAP cells hold 0x00FF, so cell 0 shows low byte "ff" and high byte "0", with
// owner GDI at the bottom; the three areaIs checks require the panel's left edge, the strip under
// the cell number and the gap before the owner name to be colour 0.
TEST_F(PanelTest, NewScenarioShowsTheEmptyMapCell) {
  runUntilScriptEnds({"new.dat"});
  EXPECT_TRUE(textShown(500, 20, "MAP", 15));
  EXPECT_TRUE(textShown(480, 50, "Low byte:"));
  EXPECT_TRUE(textShown(570, 50, "ff"));
  EXPECT_TRUE(textShown(480, 90, "High byte:"));
  EXPECT_TRUE(textShown(570, 90, "0"));
  EXPECT_TRUE(textShown(480, 130, "Cell:"));
  EXPECT_TRUE(textShown(560, 130, "0"));
  EXPECT_TRUE(textShown(555, 385, "GDI"));
  EXPECT_TRUE(areaIs(478, 18, 479, 168, 0));
  EXPECT_TRUE(areaIs(478, 144, 630, 168, 0));
  EXPECT_TRUE(areaIs(549, 375, 554, 400, 0));
}

// The panel of one cell, drawn straight from the state.
struct PanelCase {
  // Label passed to SCOPED_TRACE so a failing case can be identified.
  const char* name;
  int plane;
  uint16_t value;
  std::string type;   // first line's value
  std::string owner;  // second line's value, "" when the plane has none
};

// The type comes from the low byte and the owner from the high byte on STRUCTURES and UNITS, so
// 0x07FF shows type "255" and owner "7", and 0x013D shows type 61 for GDI. Values outside the
// catalogue are shown as decimal numbers; on OVERLAY the whole value counts, so 0x0101 shows
// "257".
TEST_F(PanelTest, ValuesAreShownByNameAndByNumberOutsideTheCatalogue) {
  const PanelCase cases[] = {
      {"STRUCTURES 0x0311", 3, 0x0311, "HSOP", "Neutral"},
      {"UNITS 0x0416", 4, 0x0416, "STEG", "Special"},
      {"UNITS 0x0016", 4, 0x0016, "STEG", "None"},
      {"OVERLAY 28", 1, 28, "SCRATE", ""},
      {"OVERLAY 27", 1, 27, "WCRATE", ""},
      {"OVERLAY 26", 1, 26, "FPLS", ""},
      {"STRUCTURES 0x013C", 3, 0x013C, "MISS", "GDI"},
      {"STRUCTURES 0x0208", 3, 0x0208, "FACT", "NOD"},
      {"TERRAIN 32", 2, 32, "ROCK7", ""},
      {"SMUDGE 15", 5, 15, "BIB3", ""},
      // Past the catalogues: from a file, or type 61 from EDIT.
      {"STRUCTURES type 61", 3, 0x013D, "61", "GDI"},
      {"STRUCTURES 0x07FF", 3, 0x07FF, "255", "7"},
      {"UNITS type 23", 4, 0x0217, "23", "NOD"},
      {"OVERLAY 29", 1, 29, "29", ""},
      {"OVERLAY 0x0101", 1, 0x0101, "257", ""},
      {"TERRAIN 33", 2, 33, "33", ""},
      {"SMUDGE 0xFFFF", 5, 0xFFFF, "65535", ""},
  };
  // Each case starts from a reset session and screen and draws the panel for cell (3, 2) only.
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    resetEditorSession();
    headless::reset();
    setGraphicsMode();
    session.currentPlane = static_cast<int16_t>(c.plane);
    session.planes[c.plane][3][2] = c.value;
    showCellInfo(3, 2);
    EXPECT_TRUE(textShown(480, 50, "Type:"));
    EXPECT_TRUE(textShown(560, 50, c.type));
    if (c.owner.empty()) {
      // A plane without owners leaves the owner row blank, in colour 0.
      EXPECT_TRUE(areaIs(478, 90, 630, 103, 0));
    } else {
      EXPECT_TRUE(textShown(480, 90, "Owner:"));
      EXPECT_TRUE(textShown(560, 90, c.owner));
    }
    // The cell number is y * 64 + x, so (3, 2) gives 2 * 64 + 3 = 131.
    EXPECT_TRUE(textShown(560, 130, "131"));
  }
}

// MAP bytes are shown in lowercase hex without leading zeros: 0xAB00 shows low "0" and high "ab",
// and (63, 63) is cell 63 * 64 + 63 = 4095.
TEST_F(PanelTest, CellNumberAndMapBytes) {
  struct Case {
    int x, y;
    uint16_t value;
    const char *low, *high, *number;
  } const cases[] = {
      {63, 63, 0x00FF, "ff", "0", "4095"},
      {1, 2, 0x0276, "76", "2", "129"},
      {0, 1, 0xAB00, "0", "ab", "64"},
  };
  for (const Case& c : cases) {
    resetEditorSession();
    headless::reset();
    setGraphicsMode();
    session.planes[0][c.x][c.y] = c.value;
    showCellInfo(c.x, c.y);
    EXPECT_TRUE(textShown(570, 50, c.low));
    EXPECT_TRUE(textShown(570, 90, c.high));
    EXPECT_TRUE(textShown(560, 130, c.number));
  }
}

// Owner 0 ("None") only keeps the indexes aligned; the loop draws owners 1 to 4.
TEST_F(PanelTest, OwnerOfTheMomentIsShownAtTheBottom) {
  const char* const names[] = {"None", "GDI", "NOD", "Neutral", "Special"};
  for (int owner = 1; owner <= 4; ++owner) {
    headless::reset();
    setGraphicsMode();
    fillBox(1, 7, 540, 370, 639, 405);  // something under the owner area
    session.currentOwner = static_cast<int16_t>(owner);
    showCellInfo(0, 0);
    EXPECT_TRUE(textShown(555, 385, names[owner]));
    // The fill drawn first must be cleared beside and under the name, so a blank screen alone
    // cannot make these checks pass.
    EXPECT_TRUE(areaIs(549, 375, 554, 400, 0));
    EXPECT_TRUE(areaIs(549, 399, 639, 400, 0));
  }
}

struct EditCase {
  const char* name;
  const char* planeButton;
  int plane;
  const char* text;  // typed after EDIT
  bool thenEscape;   // and then Esc
  // The cell's value at (4, 5) before the typing, and the value it must hold afterwards.
  uint16_t before, after;
};

// Worked cases: MAP bytes are read as hex, so "12 34" gives 0x3412, while other planes read
// decimal. A MAP byte out of range becomes 0xFF: "300" keeps 0xFF as the low byte, and "7 100"
// gives 0xFF07. On other planes an out-of-range type becomes 0, keeping the owner byte 1, so UNITS
// 65558 gives 0x0100 rather than wrapping to 22. Esc or text that is not a number leaves the cell
// as it was, even when a MAP low byte was already typed.
TEST_F(EditTest, TypedNumbersAreLimitedToThePlanesRange) {
  const EditCase cases[] = {
      {"MAP 300 then 5", "MAP", 0, "300\n5\n", false, 0x00FF, 0x05FF},
      {"MAP both bytes on one line", "MAP", 0, "12 34\n", false, 0x00FF, 0x3412},
      {"MAP 0x prefix", "MAP", 0, "0x3e 1\n", false, 0x00FF, 0x013E},
      {"MAP -5", "MAP", 0, "-5 1\n", false, 0x00FF, 0x01FF},
      {"MAP high byte too large", "MAP", 0, "7 100\n", false, 0x00FF, 0xFF07},
      {"OVERLAY 28", "OVER.", 1, "28\n", false, 0, 28},
      {"OVERLAY 29", "OVER.", 1, "29\n", false, 5, 0},
      {"TERRAIN 32", "TERR.", 2, "32\n", false, 0, 32},
      {"TERRAIN 33", "TERR.", 2, "33\n", false, 5, 0},
      {"STRUCTURES 61", "STRUCT", 3, "61\n", false, 0, 0x013D},
      {"STRUCTURES 62", "STRUCT", 3, "62\n", false, 5, 0x0100},
      {"UNITS -5", "UNITS", 4, "-5\n", false, 5, 0x0100},
      {"UNITS 22", "UNITS", 4, "22\n", false, 0, 0x0116},
      {"UNITS 65558", "UNITS", 4, "65558\n", false, 5, 0x0100},
      {"SMUDGE 15", "SMDGE", 5, "15\n", false, 0, 15},
      {"SMUDGE 16", "SMDGE", 5, "16\n", false, 5, 0},
      {"leading blanks and empty lines", "OVER.", 1, "\n  \n  7\n", false, 0, 7},
      {"Esc", "OVER.", 1, "2", true, 5, 5},
      {"not a number", "OVER.", 1, "abc\n", false, 5, 5},
      {"MAP, Esc for the high byte", "MAP", 0, "12\n", true, 0x0101, 0x0101},
      {"MAP, high byte not a number", "MAP", 0, "12 zz\n", false, 0x0101, 0x0101},
  };
  // Each case writes a fresh file with the old value at (4, 5), then selects the cell before the
  // plane and presses E.
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    Planes p;
    clearPlanes(p);
    p[c.plane][4][5] = c.before;
    writeFileBytes("scen.dat", buildScenario(p));
    clickCell(4, 5);
    clickButton(c.planeButton);
    headless::key(keyE);
    headless::type(c.text);
    if (c.thenEscape) headless::key(keyEscape);
    runUntilScriptEnds({"scen.dat"});
    EXPECT_EQ(session.planes[c.plane][4][5], c.after);
    EXPECT_EQ(session.currentPlane, c.plane);
    // The standard redraw follows: the panel shows the cell again.
    EXPECT_TRUE(textShown(480, 130, "Cell:"));
  }
}

// Only 3 is taken from "3 4"; the 4 is dropped with the line, so the second entry reads 7 and not
// the leftover 4.
TEST_F(EditTest, RestOfTheLineIsDroppedWhenTheEntryEnds) {
  clickButton("OVER.");
  headless::key(keyE);
  headless::type("3 4\n");
  headless::key(keyE);
  headless::type("7\n");
  runUntilScriptEnds({"new.dat"});
  EXPECT_EQ(session.planes[1][0][0], 7);
}

// The script ends before Enter, so the panel is caught mid-entry with the typed digits in colour
// 221.
TEST_F(EditTest, TypedTextIsShownWhereTheValueGoes) {
  clickButton("STRUCT");
  headless::key(keyE);
  headless::type("12");
  runUntilScriptEnds({"new.dat"});
  EXPECT_TRUE(textShown(480, 50, "Value:"));
  EXPECT_TRUE(textShown(560, 50, "12", 221, 0, false));
  EXPECT_TRUE(areaIs(478, 64, 630, 150, 0)) << "the other lines are cleared";
  EXPECT_TRUE(textShown(500, 20, "STRUCTURES", 15));
}

// 300 is capped to 0xFF, so the low byte shows "ff" while the high byte "4" is still being typed.
TEST_F(EditTest, MapBytesAreShownAsTheyAreAccepted) {
  headless::key(keyE);
  headless::type("300\n4");
  runUntilScriptEnds({"new.dat"});
  EXPECT_TRUE(textShown(570, 50, "ff"));
  EXPECT_TRUE(textShown(480, 90, "High byte:"));
  EXPECT_TRUE(textShown(570, 90, "4", 221, 0, false));
}

// A line typed longer than the panel is wide runs to the screen's edge: once
// the entry ends, nothing of it is left beside the panel.
TEST_F(EditTest, ALongLineLeavesNothingBesideThePanel) {
  for (const char* plane : {"MAP", "OVER."}) {
    SCOPED_TRACE(plane);
    headless::reset();
    clickButton(plane);
    headless::key(keyE);
    headless::type("888888888888888888888888\n");
    headless::type("888888888888888888888888\n");
    runUntilScriptEnds({"new.dat"});
    // The columns from 631 to the screen's edge must be back to colour 0 once both entries end.
    EXPECT_TRUE(areaIs(631, 18, 639, 168, 0));
    EXPECT_TRUE(textShown(480, 50, session.currentPlane == MapPlane ? "Low byte:" : "Type:"));
    std::filesystem::remove("new.dat");
  }
}

// Plane 0 caps anything outside 0 to 0xFF, including -1 and 0xFFFFFFFF, at 0xFF. Other planes
// allow up to 28, 32, 61, 22 and 15 and give 0 past that; 65536 + 3 on SMUDGE gives 0, not 3, so
// values are not truncated to 16 bits first.
TEST(LimitedValue, FollowsThePlanesTable) {
  struct Case {
    int plane;
    long long number;
    uint16_t value;
  } const cases[] = {
      {0, 0, 0},     {0, 0xFF, 0xFF}, {0, 0x100, 0xFF}, {0, 0x300, 0xFF}, {0, -1, 0xFF}, {0, 0xFFFFFFFF, 0xFF},
      {1, 28, 28},   {1, 29, 0},      {2, 32, 32},      {2, 33, 0},       {3, 61, 61},   {3, 62, 0},
      {4, 22, 22},   {4, 23, 0},      {4, -5, 0},       {5, 15, 15},      {5, 16, 0},    {5, 65536 + 3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(limitedValue(c.plane, c.number), c.value) << "plane " << c.plane << ", " << c.number;
}

}  // namespace
}  // namespace editortest
