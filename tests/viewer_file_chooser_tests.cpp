// tilescope started without a file: the archive, then the map file beside
// it, chosen in the window and checked as on the command line; Cancel at
// either step ends with nothing made; a refused file is said there and
// asked again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "folders.h"
#include "graphics.h"
#include "headless.h"
#include "keys.h"
#include "last_file.h"
#include "system_files.h"
#include "viewer_session.h"
#include "viewer_support.h"
#include "wrapped_text.h"

namespace viewertest {
namespace {

namespace fs = std::filesystem;

const std::string titleLines = "Korvath Map Viewer\nVersion .5\nRebuilt for today's desktops by the map tools team.\n\n";

// Each test starts in its scratch folder with game/general.mix holding two maps; `folder` is that
// folder's full path, so expected paths compare as the viewer stores them, and the user folders
// point into the scratch area.
class ViewerFileChooserTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    folder = fullPath(".");
    fs::create_directory("game");
    ASSERT_TRUE(writeFileBytes("game/general.mix", archiveOfMaps({mapBytes(0x0001), mapBytes(0x0102)})));
  }
  // For example in("game", "general.mix") joins folder, then game, then general.mix.
  std::string in(const std::string& subfolder, const std::string& name) const {
    return joinPath(joinPath(folder, subfolder), name);
  }
  // Lists every path under the current folder, sorted so that two listings compare equal whatever
  // order the iterator yields.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(".")) names.push_back(entry.path().generic_string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string folder;
  UserFoldersAt userFolders{scratch.path("home"), scratch.path("config")};
};

TEST_F(ViewerFileChooserTest, TheArchiveThenAMapFileBesideIt) {
  headless::type("game/gen\n");  // the archive
  headless::key(keyEnter);       // new.map, offered beside it
  headless::key(keyEscape);      // CLOSE
  // An empty argument list makes the viewer ask for both files in its window.
  const ViewerRun run = runViewer({});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.output, titleLines);
  EXPECT_EQ(readFileBytes("game/new.map"), Bytes{}) << "made as the command line makes it: empty";
  EXPECT_EQ(rememberedFile(lastArchiveKey), in("game", "general.mix"));

  // The next start begins beside that archive, and a map file is chosen
  // among the others.
  ASSERT_TRUE(writeFileBytes("game/road.map", mapBytes(0x0203)));
  headless::reset();
  headless::key(keyEnter);
  headless::type("road\n");  // the typed name takes the place of new.map
  EXPECT_NO_FATAL_FAILURE(runUntilScriptEnds({}));
  EXPECT_EQ(viewer.archiveName, "general.mix");
  EXPECT_EQ(headless::windowTitle(), "tilescope - general.mix - map 1 of 2");
  EXPECT_TRUE(viewer.mapFile && isFileAt(viewer.mapFile, in("game", "road.map").c_str()));
  // The run stopped when the script ran out, with the viewer still open, so the session is closed
  // here.
  resetViewerSession();
}

TEST_F(ViewerFileChooserTest, CancelAtEitherStepEndsWithSuccessAndMakesNothing) {
  const std::vector<std::string> before = entries();
  // Escape at the archive step, at the map step, and at the map step after a name is typed but
  // never accepted.
  for (const char* script : {"\x1b", "game/gen\n\x1b", "game/gen\nother.map\x1b"}) {
    SCOPED_TRACE(script);
    headless::reset();
    headless::type(script);
    const ViewerRun run = runViewer({});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(headless::windowOpen());
    EXPECT_EQ(viewer.archiveFile, nullptr);
    EXPECT_EQ(entries(), before);
  }
}

TEST_F(ViewerFileChooserTest, RefusedFilesShowTheCommandLinesMessagesAndAreAskedAgain) {
  const Bytes scenario = sampleScenario();
  ASSERT_TRUE(writeFileBytes("game/broken.mix", Bytes{1, 0, 0}));
  ASSERT_TRUE(writeFileBytes("game/scen.dat", scenario));
  // With no display, these command-line runs only print why each file is refused; that text is
  // what the window must show later.
  headless::setDisplayAvailable(false);
  const std::string brokenArchive = runViewer({in("game", "broken.mix")}).output;
  const std::string scenarioAsMap = runViewer({in("game", "general.mix"), in("game", "scen.dat")}).output;
  ASSERT_NE(brokenArchive, "");
  ASSERT_NE(scenarioAsMap, "");
  ASSERT_FALSE(fs::exists("new.map"));

  headless::reset();
  headless::type("game/broken\n");
  runUntilScriptEnds({});
  // The last character, a newline, is dropped before wrapping at 76 columns; the lines start at y
  // 396, 14 pixels apart.
  const std::vector<std::string> lines = wrappedText(brokenArchive.substr(0, brokenArchive.size() - 1), 76);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(textShown(16, 396 + 14 * static_cast<int>(i), lines[i], 12, 0)) << lines[i];
  resetViewerSession();

  headless::reset();
  // The broken archive is refused and asked again, gen is accepted, scen is refused as a map file,
  // fresh.map is accepted, and Escape closes.
  headless::type("game/broken\n");
  headless::type("gen\n");
  headless::type("scen\n");
  headless::type("fresh.map\n");
  headless::key(keyEscape);
  const ViewerRun run = runViewer({});
  EXPECT_EQ(run.code, 0);
  // Both refusals are printed in the order they happened, and the title text follows only once
  // both files are accepted.
  EXPECT_EQ(run.output, brokenArchive + scenarioAsMap + titleLines);
  EXPECT_EQ(readFileBytes("game/scen.dat"), scenario);
  // The typed fresh.map took the place of new.map, so new.map was never made.
  EXPECT_FALSE(fs::exists("game/new.map"));
  EXPECT_TRUE(fs::exists("game/fresh.map"));
}

}  // namespace
}  // namespace viewertest
