// The viewer's start-up failures, its command line, and how it ends.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "graphics.h"
#include "headless.h"
#include "keys.h"
#include "viewer_session.h"
#include "viewer_support.h"

namespace viewertest {
namespace {

using ViewerStartupTest = ViewerTest;

// Every clean end prints these two lines first; the CLOSE test checks that the output starts with
// them.
const char* const titleLines = "Korvath Map Viewer\nVersion .5\n";

// The viewer starts on the first map, so a save with no paging writes mapBytes(0x0001).
Bytes twoMaps() { return archiveOfMaps({mapBytes(0x0001), mapBytes(0x0102)}); }

// Each case starts from a reset backend with new.map removed. prepare sets up files and backend
// faults, then the run must print exactly the expected message, end with the expected code, leave
// no window open and clear both file pointers.
TEST_F(ViewerStartupTest, FailuresPrintTheirLinesAndEndNonZero) {
  const std::string display =
      "Couldn't recognise your graphics card to initialise it.\nMake sure its VESA compatible. Exiting.\n";
  const std::string memory =
      "Your graphics card needs at least 512K of video memory\nto run in the required graphics mode. "
      "Exiting\n";
  const std::string mouse =
      "Couldn't detect your mouse driver. Make sure you have\na microsoft compatible mouse driver "
      "installed. Exiting.\n";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::string> args;
    std::string output;
    int code;
  } const cases[] = {
      // With a display, no argument opens the chooser (viewer_chooser_tests.cpp).
      {"no argument and no display", [] { headless::setDisplayAvailable(false); }, {},
       "Usage: tilescope gener.mix <new.map>\n", 2},
      {"missing archive", [] {}, {"missing.mix"}, "Can't open file missing.mix.\n", 1},
      {"no map entry",
       [] { writeFileBytes("general.mix", buildArchive({{.id = 1, .data = Bytes(4096, 1)}})); },
       {"general.mix"},
       "The file general.mix holds no map.\n",
       1},
      {"no entry at all", [] { writeFileBytes("general.mix", buildArchive({})); }, {"general.mix"},
       "The file general.mix holds no map.\n", 1},
      {"ends inside the header", [] { writeFileBytes("general.mix", Bytes{1, 0, 0}); }, {"general.mix"},
       "The file general.mix ends inside its header or index: it is not a game archive.\n", 1},
      {"ends inside the index",
       [] {
         // 6 + 12 + 5 = 23 bytes keeps the header and the first 12-byte record, and stops 5 bytes
         // into the second record.
         Bytes archive = archiveOfMaps({mapBytes(1), mapBytes(2)});
         archive.resize(6 + 12 + 5);
         writeFileBytes("general.mix", archive);
       },
       {"general.mix"},
       "The file general.mix ends inside its header or index: it is not a game archive.\n",
       1},
      {"map file is the archive", [] { writeFileBytes("general.mix", twoMaps()); },
       {"general.mix", "general.mix"},
       "The map file is the archive general.mix itself: the archive is never written.\n", 1},
      {"no display",
       [] {
         // The archive is valid, so the failure can only come from the display check.
         writeFileBytes("general.mix", twoMaps());
         headless::setDisplayAvailable(false);
       },
       {"general.mix"},
       display,
       1},
      {"511 KB of video memory",
       [] {
         writeFileBytes("general.mix", twoMaps());
         // 511 KB is one under the 512 KB limit; VideoMemoryOfExactly512KBIsEnough checks the
         // other side.
         headless::setVideoMemoryKB(511);
       },
       {"general.mix"},
       memory,
       1},
      {"no mouse",
       [] {
         writeFileBytes("general.mix", twoMaps());
         headless::setMouseAvailable(false);
       },
       {"general.mix"},
       mouse,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    // Removed first, so that the no-argument check below sees only what this run created.
    std::filesystem::remove("new.map");
    c.prepare();
    ViewerRun run = runViewer(c.args);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.code, c.code);
    EXPECT_FALSE(headless::windowOpen());
    EXPECT_EQ(viewer.archiveFile, nullptr);
    EXPECT_EQ(viewer.mapFile, nullptr);
    // With no argument nothing may be created; a name given on the command line may have been
    // opened before the failure.
    if (c.args.empty()) {
      EXPECT_FALSE(std::filesystem::exists("new.map"));
    }
  }
}

TEST_F(ViewerStartupTest, FailureLeavesAnExistingMapFileAsItWas) {
  const Bytes old(9000, 0x5A);
  ASSERT_TRUE(writeFileBytes("old.map", old));
  EXPECT_EQ(runViewer({"missing.mix", "old.map"}).code, 1);
  EXPECT_EQ(readFileBytes("old.map"), old);

  // The backend is not reset after the first run, so this run gets past the archive and fails at
  // the display.
  headless::setDisplayAvailable(false);
  ASSERT_TRUE(writeFileBytes("general.mix", twoMaps()));
  EXPECT_EQ(runViewer({"general.mix", "old.map"}).code, 1);
  EXPECT_EQ(readFileBytes("old.map"), old);
}

// SAVE would write a map over the start of any file: one that is not a map
// file (a Scenario file given by mistake) is refused before the display is
// looked at, untouched; the archive's own failures come first.
TEST_F(ViewerStartupTest, AMapFileOfAnotherLengthIsRefusedUntouched) {
  const Bytes scenario = sampleScenario();
  struct Case {
    const char* name;
    std::string archive;  // empty: none
    std::string output;
  } const cases[] = {
      {"a Scenario file", "general.mix",
       "The map file scen.dat is 49206 bytes long: a map file holds 8192 bytes, or none.\n"},
      {"and a missing archive", "missing.mix", "Can't open file missing.mix.\n"},
  };
  // The display is off, so a run that got past the map file's length check would print the display
  // message instead; the expected output shows the length check comes first. In the
  // missing-archive case the archive's message replaces the length message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    headless::setDisplayAvailable(false);
    ASSERT_TRUE(writeFileBytes("general.mix", twoMaps()));
    ASSERT_TRUE(writeFileBytes("scen.dat", scenario));
    const ViewerRun run = runViewer({c.archive, "scen.dat"});
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(readFileBytes("scen.dat"), scenario);
  }
  // 1, 8191 and 8193 bytes, one either side of 8192: each is refused and its bytes stay as they
  // were.
  for (size_t length : {size_t{1}, size_t{8191}, size_t{8193}}) {
    headless::reset();
    ASSERT_TRUE(writeFileBytes("odd.map", Bytes(length, 0x33)));
    EXPECT_EQ(runViewer({"general.mix", "odd.map"}).output,
              "The map file odd.map is " + std::to_string(length) +
                  " bytes long: a map file holds 8192 bytes, or none.\n");
    EXPECT_EQ(readFileBytes("odd.map"), Bytes(length, 0x33));
  }
}

// One argument saves to new.map and two save to the second name. With three, the extra arguments
// are ignored, new.map is used and other.map is never created.
TEST_F(ViewerStartupTest, ExactlyTwoArgumentsNameTheMapFile) {
  ASSERT_TRUE(writeFileBytes("general.mix", twoMaps()));
  struct Case {
    std::vector<std::string> args;
    const char* saved;
    const char* untouched;
  } const cases[] = {
      {{"general.mix"}, "new.map", nullptr},
      {{"general.mix", "other.map"}, "other.map", "new.map"},
      {{"general.mix", "other.map", "third"}, "new.map", "other.map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    headless::reset();
    std::filesystem::remove("new.map");
    std::filesystem::remove("other.map");
    // Save and then quit, so the saved file holds the first map's bytes.
    headless::key(0x1F73);  // s
    headless::key(keyEscape);
    EXPECT_EQ(runViewer(c.args).code, 0);
    EXPECT_EQ(readFileBytes(c.saved), mapBytes(0x0001));
    if (c.untouched) {
      EXPECT_FALSE(std::filesystem::exists(c.untouched));
    }
  }
}

// A limit of exactly 512 KB starts normally, and Esc then ends the run with code 0.
TEST_F(ViewerStartupTest, VideoMemoryOfExactly512KBIsEnough) {
  ASSERT_TRUE(writeFileBytes("general.mix", twoMaps()));
  headless::setVideoMemoryKB(512);
  headless::key(keyEscape);
  EXPECT_EQ(runViewer({"general.mix"}).code, 0);
}

// Each way of ending must restore the palette the graphics mode sets, print the title and close
// everything.
TEST_F(ViewerStartupTest, CloseRestoresThePaletteAndPrintsTheTitle) {
  ASSERT_TRUE(writeFileBytes("general.mix", twoMaps()));
  // The palette the graphics mode sets, before the viewer changes it.
  setGraphicsMode();
  // The mode's own palette is taken from a graphics mode opened and closed outside any viewer run.
  uint8_t modePalette[paletteBytes];
  readPalette(modePalette, 0, 255);
  restoreTextMode();

  struct Case {
    const char* name;
    std::function<void()> end;
  } const cases[] = {
      {"CLOSE clicked", [] { headless::click(closeX, closeY); }},
      {"CLOSE right-clicked", [] { headless::click(closeX, closeY, 2); }},
      {"Esc", [] { headless::key(keyEscape); }},
      {"Ctrl+C", [] { headless::key(keyCtrlC); }},
      {"window closed", [] { headless::closeWindow(); }},
      {"window closed while NEXT is held",
       [] {
         headless::press(nextX, nextY);
         headless::closeWindow();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    // A click at (100, 100) comes before each ending event, so no run ends on its very first
    // input.
    headless::click(100, 100);
    c.end();
    ViewerRun run = runViewer({"general.mix"});
    EXPECT_EQ(run.code, 0);
    // rfind at position 0 only matches at the start, so this checks that the output begins with
    // the title.
    EXPECT_EQ(run.output.rfind(titleLines, 0), 0u) << run.output;
    // Four newlines: the two title lines, one line ending in '.', and an empty line after it.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 4);
    EXPECT_TRUE(run.output.ends_with(".\n\n")) << run.output;
    EXPECT_FALSE(headless::windowOpen());
    EXPECT_FALSE(cursorVisible());
    EXPECT_TRUE(std::equal(modePalette, modePalette + paletteBytes, headless::palette()));
    EXPECT_EQ(viewer.archiveFile, nullptr);
    EXPECT_EQ(viewer.mapFile, nullptr);
    // file_size throws on a missing file, so this also requires that the run created new.map.
    EXPECT_EQ(std::filesystem::file_size("new.map"), 0u);  // CLOSE saves nothing
  }
}

// The first run moves the cursor and pages to the second map. The second run must still start at
// map 0, cursor (0, 0), with the first map's cells.
TEST_F(ViewerStartupTest, EveryRunStartsAfresh) {
  ASSERT_TRUE(writeFileBytes("general.mix", twoMaps()));
  headless::click(100, 100);
  headless::click(nextX, nextY);
  headless::key(keyEscape);
  ASSERT_EQ(runViewer({"general.mix"}).code, 0);

  // After the reset the script is empty, so the run stops at its first wait for input and its
  // state can be read.
  headless::reset();
  runUntilScriptEnds({"general.mix"});
  EXPECT_EQ(cursorX, 0);
  EXPECT_EQ(cursorY, 0);
  EXPECT_EQ(viewer.mapIndex, 0);
  EXPECT_EQ(viewer.mapCount, 2);
  EXPECT_EQ(viewer.running, 1);
  EXPECT_EQ(planeBytesOf(viewer.mapCells), mapBytes(0x0001));
}

// Root opens every file, so the real program runs as nobody here.
class ViewerUnopenableMapFileTest : public ViewerTest {
 protected:
  // The fourth argument of runProgram runs the program as another user; stdout goes to output and
  // the exit code is returned.
  int runAsNobody(const std::vector<std::string>& args, std::string& output) {
    RunResult run = runProgram(program.string(), args, "", true);
    output = run.out;
    return run.exitCode;
  }
  // Set by the test before runAsNobody is called.
  std::filesystem::path program;
};

TEST_F(ViewerUnopenableMapFileTest, MapFileThatCanNeitherBeOpenedNorCreated) {
  SKIP_ON_WINDOWS("running as another user");
  // A copy nobody can run, whatever the modes of the build tree.
  program = dir / "tilescope";
  // program is the copy under the scratch directory, so its modes do not depend on the build tree.
  std::filesystem::copy_file(TILESCOPE_PROGRAM, program);
  ASSERT_TRUE(writeFileBytes("general.mix", twoMaps()));
  const Bytes old(8192, 0x11);
  ASSERT_TRUE(writeFileBytes("readonly.map", old));
  // Read-only to everyone, so an existing map file cannot be opened for writing.
  chmod("readonly.map", 0444);
  std::filesystem::create_directory("closed");
  // A directory nobody may write in, so a new map file cannot be created inside it.
  chmod("closed", 0555);
  // The scratch directory itself must be open to the other user.
  chmod(dir.string().c_str(), 0777);

  std::string output;
  // The refused map file must keep its 8192 bytes unchanged.
  EXPECT_EQ(runAsNobody({"general.mix", "readonly.map"}, output), 1);
  EXPECT_EQ(output, "Can't open map file\n");
  EXPECT_EQ(readFileBytes("readonly.map"), old);

  // Creation fails, and no file is left behind.
  EXPECT_EQ(runAsNobody({"general.mix", "closed/new.map"}, output), 1);
  EXPECT_EQ(output, "Can't open map file\n");
  EXPECT_FALSE(std::filesystem::exists("closed/new.map"));

  // Both files fail: only the map file's message.
  EXPECT_EQ(runAsNobody({"missing.mix", "readonly.map"}, output), 1);
  // Unlike the length check, which gives way to the archive's failure, the map file's open failure
  // is the only message here.
  EXPECT_EQ(output, "Can't open map file\n");
}

}  // namespace
}  // namespace viewertest
