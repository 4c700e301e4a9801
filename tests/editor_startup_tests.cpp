// fieldplan's start-up, its refusals, and how it ends.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "editor_support.h"
#include "graphics.h"
#include "headless.h"
#include "keys.h"
#include "fieldplan.h"
#include "editor_session.h"

namespace editortest {
namespace {

namespace fs = std::filesystem;
using StartupTest = EditorTest;

// Every run that gets past start-up prints this first. The checks use rfind(titleStart, 0) == 0,
// which holds only when the output begins with it.
const std::string titleStart = "Korvath Scenario Editor\nVersion 1.0\n";

// A standard Scenario file with something on the OVERLAY plane.
Bytes busyScenario() {
  Planes planes;
  clearPlanes(planes);
  // Plane 1 is the OVERLAY plane and plane 3 is STRUCTURES. With both set, the file differs from
  // emptyScenario(), so any rewrite of it shows up in a byte comparison.
  planes[1][5][6] = 3;
  planes[3][7][8] = 0x0208;
  return buildScenario(planes);
}

// Without an argument the file is chosen in the window; with no display
// there is no window to choose in, and the usage line says what to give.
TEST_F(StartupTest, NoArgumentWithoutADisplayPrintsUsageAndExitsTwo) {
  // With no file name and no display there is nothing to edit. Exit code 2 sets this apart from
  // the refusals below, which exit 1, and nothing may be created in the scratch folder.
  headless::setDisplayAvailable(false);
  EditorRun run = runEditor({});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.output, "Usage: fieldplan scen.dat\n");
  EXPECT_FALSE(headless::windowOpen());
  EXPECT_TRUE(fs::is_empty("."));
}

// Each check exits 1 with two lines of its own. The file is opened first, yet it stays byte for
// byte as written, and session.file is null again, so the refusal also closes it.
TEST_F(StartupTest, DisplayChecksPrintTheirTwoLinesAfterTheFileIsLoaded) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string output;
  } const cases[] = {
      {"no display", [] { headless::setDisplayAvailable(false); },
       "Couldn't recognise your graphics card to initialise it.\nMake sure its VESA compatible. Exiting.\n"},
      {"511 KB", [] { headless::setVideoMemoryKB(511); },
       "Your graphics card needs at least 512K of video memory\nto run in the required graphics mode. Exiting\n"},
      {"no mouse", [] { headless::setMouseAvailable(false); },
       "Couldn't detect your mouse driver. Make sure you have\na microsoft compatible mouse driver installed. "
       "Exiting.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture resets the backend only once per test, so each case resets it again to undo the
    // last case's prepare().
    headless::reset();
    writeFileBytes("scen.dat", busyScenario());
    c.prepare();
    EditorRun run = runEditor({"scen.dat"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.output, c.output);
    EXPECT_FALSE(headless::windowOpen());
    EXPECT_EQ(readFileBytes("scen.dat"), busyScenario());
    EXPECT_EQ(session.file, nullptr);
  }
}

// 512 passes where 511 fails above, so the limit is inclusive. Escape is queued so that the run
// ends by itself.
TEST_F(StartupTest, ExactlyFiveHundredTwelveKilobytesAreEnough) {
  writeFileBytes("scen.dat", busyScenario());
  headless::setVideoMemoryKB(512);
  headless::key(keyEscape);
  EditorRun run = runEditor({"scen.dat"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.output.rfind(titleStart, 0), 0u) << run.output;
}

// With no display the run still fails, but only after the new file has been written whole.
TEST_F(StartupTest, NewFileIsWrittenInFullBeforeTheDisplayIsChecked) {
  headless::setDisplayAvailable(false);
  EditorRun run = runEditor({"new.dat"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.output,
            "Couldn't recognise your graphics card to initialise it.\nMake sure its VESA compatible. Exiting.\n");
  Bytes file = readFileBytes("new.dat");
  // 49206 = 54 bytes of header and index plus six planes of 8192 bytes each.
  ASSERT_EQ(file.size(), 49206u);
  // First the two-byte count 6, then the four-byte length 0xC036 = 49206. Then comes the first
  // index entry: offset 54 and length 0x2000 = 8192.
  const Bytes head = {6, 0, 0x36, 0xC0, 0, 0, 54, 0, 0, 0, 0, 0x20, 0, 0};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), file.begin()));
  EXPECT_EQ(file[6 + 5 * 8], 0x36);  // SMUDGE at 41014 = 0xA036
  EXPECT_EQ(file[6 + 5 * 8 + 1], 0xA0);
  // The first plane holds 4096 little-endian words, each 0x00FF. The other five planes are all
  // zero bytes.
  for (size_t i = 54; i < 54 + 8192; i += 2) ASSERT_EQ(file[i] | file[i + 1] << 8, 0x00FF) << i;
  for (size_t i = 54 + 8192; i < file.size(); ++i) ASSERT_EQ(file[i], 0) << i;
  EXPECT_EQ(file, emptyScenario());
}

// 4096 bytes is less than the 49206 a new file needs, so the write fails partway. The limit is
// lifted when the block ends, before the checks look at the folder.
TEST_F(StartupTest, NewFileThatCannotBeWrittenIsReportedAndRemoved) {
#ifdef _WIN32
  GTEST_SKIP() << "no file size limit on Windows";
#else
  EditorRun run;
  {
    FileSizeLimit limit(4096);
    run = runEditor({"new.dat"});
  }
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.output, "Couldn't write the new file new.dat.\n");
  EXPECT_FALSE(fs::exists("new.dat"));
#endif
}

// Each case is set up with no display. If the display were checked before the file, the output
// would be the graphics-card line instead of the refusal.
TEST_F(StartupTest, FileTheEditorCannotHoldIsRefusedUntouched) {
  Bytes five = busyScenario();
  // Byte 0 is the index count, and both 5 and 7 miss the required 6.
  five[0] = 5;
  Bytes seven = busyScenario();
  seven[0] = 7;
  Bytes planeOutside = busyScenario();
  planeOutside[6 + 3 * 8 + 1] = 0xC0;  // STRUCTURES at 0x1C036, past the end
  planeOutside[6 + 3 * 8 + 2] = 0x01;
  Bytes indexCut = busyScenario();
  // 30 bytes is short of the 54 that the count, the length and six index entries take.
  indexCut.resize(30);
  Bytes lastPlaneCut = busyScenario();
  // With one byte less, the last plane's extent runs one byte past the end.
  lastPlaneCut.resize(lastPlaneCut.size() - 1);
  struct Case {
    const char* name;
    Bytes file;
    std::string output;
  } const cases[] = {
      {"five entries", five, "The file scen.dat does not have the 6 index entries of a scenario.\n"},
      {"seven entries", seven, "The file scen.dat does not have the 6 index entries of a scenario.\n"},
      {"empty", {}, "The file scen.dat is too short for a scenario's header and index.\n"},
      {"ends inside the index", indexCut,
       "The file scen.dat is too short for a scenario's header and index.\n"},
      {"plane outside", planeOutside, "The file scen.dat is cut short: a plane of its index lies outside it.\n"},
      {"last plane cut", lastPlaneCut, "The file scen.dat is cut short: a plane of its index lies outside it.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    // Without a display: the refusal must come first.
    headless::setDisplayAvailable(false);
    writeFileBytes("scen.dat", c.file);
    EditorRun run = runEditor({"scen.dat"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(readFileBytes("scen.dat"), c.file);
    EXPECT_EQ(session.file, nullptr);
  }
}

// Root opens any file: the real program runs as nobody for these.
TEST_F(StartupTest, FileThatCannotBeOpenedIsReportedAndNeverEmptied) {
#ifdef _WIN32
  GTEST_SKIP() << "no other user to run as on Windows";
#else
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
#endif
  // Mode 0755 lets the unprivileged program enter and read the folder but not create files in it.
  // That is what makes absent.dat fail.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  writeFileBytes("locked.dat", busyScenario());
  // The file is read-only for everyone, so the other user cannot open it for writing.
  chmod("locked.dat", 0444);
  struct Case {
    const char* name;
    const char* file;
  } const cases[] = {{"exists, read-only", "locked.dat"}, {"cannot be created", "absent.dat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult run = runProgram(FIELDPLAN_PROGRAM, {c.file}, "", true);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, std::string("Can't open or create speficied file ") + c.file + ".\n");
  }
  // A failed open must neither truncate the existing file nor leave an empty new one behind.
  EXPECT_EQ(readFileBytes("locked.dat"), busyScenario());
  EXPECT_FALSE(fs::exists("absent.dat"));
}

TEST_F(StartupTest, CloseEndsWithZeroTheTitleAndThePaletteRestoredWithoutSaving) {
  writeFileBytes("scen.dat", busyScenario());
  clickButton("OVER.");
  // 0x1474 is keyT. After OVER. it leaves an unsaved change, which is why one CLOSE press does not
  // end the editor.
  headless::key(0x1474);  // an edit that CLOSE must not save
  clickButton("CLOSE");
  clickButton("CLOSE");   // unsaved: the second press ends the editor
  EditorRun run = runEditor({"scen.dat"});
  EXPECT_EQ(run.code, 0);
  ASSERT_EQ(run.output.rfind(titleStart, 0), 0u) << run.output;
  // The credit follows the title. For a credit "abc\n\n" of size 5, the first newline is at 3 =
  // size - 2, so only one line followed by an empty line passes.
  std::string credit = run.output.substr(titleStart.size());
  EXPECT_GT(credit.size(), 3u);
  EXPECT_EQ(credit.find('\n'), credit.size() - 2) << "one credit line, then an empty line";
  EXPECT_EQ(readFileBytes("scen.dat"), busyScenario());
  EXPECT_FALSE(headless::windowOpen());
  // The backend palette is back to the one saved at start-up. Entries take three bytes each, so
  // entry 221 starts at byte 663.
  EXPECT_EQ(std::memcmp(headless::palette(), session.savedPalette, paletteBytes), 0);
  // The saved palette is the mode's own, not the editor's.
  EXPECT_NE(std::memcmp(session.savedPalette + 3 * 221, session.editorPalette + 3 * 221, 3), 0);
  const uint8_t panelBlue[3] = {24, 32, 63};
  EXPECT_EQ(std::memcmp(session.editorPalette + 3 * 221, panelBlue, 3), 0);
}

// From each of four screens, closing the window exits 0 with the title printed and, like CLOSE,
// saves nothing.
TEST_F(StartupTest, ClosingTheWindowEndsAsCloseDoes) {
  struct Case {
    const char* name;
    std::function<void()> script;
  } const cases[] = {
      {"main screen", [] { headless::closeWindow(); }},
      {"type chooser",
       [] {
         // This clicks cell (4, 4) with buttons value 2, which the case's name says brings up the
         // type chooser.
         clickCell(4, 4, 2);
         headless::closeWindow();
       }},
      {"owner chooser",
       [] {
         clickButton("OWNER");
         headless::closeWindow();
       }},
      {"typing a value",
       [] {
         clickButton("EDIT");
         headless::type("1");
         headless::closeWindow();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    writeFileBytes("scen.dat", busyScenario());
    c.script();
    EditorRun run = runEditor({"scen.dat"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output.rfind(titleStart, 0), 0u) << run.output;
    EXPECT_FALSE(headless::windowOpen());
    EXPECT_EQ(readFileBytes("scen.dat"), busyScenario());
  }
}

// scen.dat does not exist here, so the first argument is created as a new file, while other.dat is
// never created.
TEST_F(StartupTest, SecondArgumentIsIgnored) {
  headless::key(keyEscape);
  EditorRun run = runEditor({"scen.dat", "other.dat"});
  EXPECT_EQ(run.code, 0);
  EXPECT_TRUE(fs::exists("scen.dat"));
  EXPECT_FALSE(fs::exists("other.dat"));
}

// The first run moves the cursor to (9, 9), switches to UNITS and picks owner 2 before closing. A
// second run in the same process must show none of this, so no editor state may outlive a run.
TEST_F(StartupTest, EachRunStartsFromTheInitialState) {
  writeFileBytes("scen.dat", busyScenario());
  clickCell(9, 9);
  clickButton("UNITS");
  clickButton("OWNER");
  headless::click(ownerPoint(2).x, ownerPoint(2).y);
  clickButton("CLOSE");
  ASSERT_EQ(runEditor({"scen.dat"}).code, 0);

  headless::reset();
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(session.currentPlane, 0);
  EXPECT_EQ(session.currentOwner, 1);
  EXPECT_EQ(cursorX, 0);
  EXPECT_EQ(cursorY, 0);
  EXPECT_TRUE(textShown(500, 20, "MAP", 15));
  EXPECT_TRUE(textShown(555, 385, "GDI"));
}

// runMainLoop throws ScriptExhausted once the queued input runs out and leaves the editor open.
// Because of that, the three steps below build on one session.
TEST_F(StartupTest, WindowTitleNamesTheFileAndMarksUnsavedChanges) {
  writeFileBytes("scen.dat", busyScenario());
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat");

  headless::key(0x256B);  // KILL on an empty MAP cell changes nothing
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat");

  clickButton("OVER.");
  headless::key(0x1474);
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *");

  headless::key(0x1F73);  // s
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  // Saving clears the mark again.
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat");
}

// The title holds the file's own name, as UTF-8, whatever folder it is in
// and however the folders are separated.
TEST_F(StartupTest, WindowTitleShowsTheFileNameAloneAndUnchanged) {
  // maps/ gives the name a folder part, and on Windows a backslash path is tried too. In every
  // case the title shows only the last component.
  fs::create_directory("maps");
  const char* const names[] = {"K\xC3\xA4rtchen.dat", "maps/K\xC3\xA4rtchen.dat",
#ifdef _WIN32
                               "maps\\K\xC3\xA4rtchen.dat",
#endif
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    headless::reset();
    writeFileBytes(name, busyScenario());
    runUntilScriptEnds({name});
    EXPECT_EQ(headless::windowTitle(), "fieldplan - K\xC3\xA4rtchen.dat");
  }
}

TEST_F(StartupTest, MainScreenShowsTwelveButtonsAndNoPaletteBox) {
  runUntilScriptEnds({"scen.dat"});
  for (const char* label :
       {"CLOSE", "EDIT", "SAVE", "RELOAD", "KILL", "MAP", "OVER.", "TERR.", "STRUCT", "UNITS", "SMDGE", "OWNER"}) {
    SCOPED_TRACE(label);
    Point p = buttonPoint(label);
    int length = static_cast<int>(std::strlen(label));
    // p is the middle of the button, so the text starts half its width to the left, at 4 pixels
    // per character. For CLOSE that is 20 pixels.
    EXPECT_TRUE(textShown(p.x - 4 * length, p.y - 6, label, 0, 30, false));
  }
  // Palette box 0 of every plane stands at (20, 20): the map is there instead.
  EXPECT_EQ(pixelAt(25, 25), 5);
}

}  // namespace
}  // namespace editortest
