// fieldplan started without a file: the Scenario file is chosen in the
// window and opened or created as one named on the command line; Cancel
// ends with nothing made; a refused file is said there and asked again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "editor_session.h"
#include "editor_support.h"
#include "fieldplan.h"
#include "folders.h"
#include "graphics.h"
#include "headless.h"
#include "keys.h"
#include "last_file.h"
#include "system_files.h"
#include "wrapped_text.h"

namespace editortest {
namespace {

namespace fs = std::filesystem;

// Expected console text after the refusal message in a run that goes on to open a file: the last
// check of the refused-file test compares the whole output to that message followed by exactly
// these lines.
const std::string titleLines =
    "Korvath Scenario Editor\nVersion 1.0\nMade for the Korvath map makers by the fieldplan team.\n\n";

// Builds on EditorTest. It keeps the absolute form of the working folder so that expected full
// names can be built with joinPath. It points the user folders at scratch paths, so a remembered
// file or a home folder comes only from what a test makes.
class EditorFileChooserTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Taken after the base set-up, so it names the folder the test actually works in.
    // session.fileName and the remembered file are compared against names built from it.
    folder = fullPath(".");
  }
  std::string folder;
  // No home folder: the chooser starts in the current one.
  UserFoldersAt userFolders{scratch.path("home"), scratch.path("config")};
};

// Four ways out of the chooser each end the run with code 0, no console text and the window
// closed. The folder still holds one entry, so even the typed and then escaped name was not
// created.
TEST_F(EditorFileChooserTest, CancelEndsWithSuccessAndMakesNothing) {
  ASSERT_TRUE(writeFileBytes("scen.dat", emptyScenario()));
  const std::function<void()> cancels[] = {
      [] { headless::key(keyEscape); },
      [] { headless::type("fresh.dat\x1b"); },
      [] { headless::closeWindow(); },
      [] { headless::endProgram(); },
  };
  // reset clears the script between cases, so each run sees only its own way out.
  for (const auto& cancel : cancels) {
    headless::reset();
    cancel();
    EditorRun run = runEditor({});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(headless::windowOpen());
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << "scen.dat alone";
  }
}

// The first run, given the name on the command line and closed at once, makes the reference file.
// A name typed into the chooser must produce the same bytes.
TEST_F(EditorFileChooserTest, ATypedNameIsCreatedAsOnTheCommandLineAndRemembered) {
  headless::key(keyEscape);
  ASSERT_EQ(runEditor({"typed.dat"}).code, 0);

  headless::reset();
  headless::type("fresh.dat\n");
  // Enter accepts the typed name; keepRunning means a file was opened and the editor goes on.
  ASSERT_EQ(startEditorWithChooser(), keepRunning);
  EXPECT_EQ(headless::windowTitle(), "fieldplan - fresh.dat");
  EXPECT_EQ(session.fileName, joinPath(folder, "fresh.dat"));
  // This area is left for the brush line above it, so only the chooser's button row is checked.
  EXPECT_TRUE(areaIs(460, 440, 639, 479, 0)) << "the chooser's buttons are gone (the brush line is above)";
  shutDownEditor();
  EXPECT_EQ(readFileBytes("fresh.dat"), readFileBytes("typed.dat"));
  // Only a name the chooser accepted is stored, in its absolute form.
  EXPECT_EQ(rememberedFile(lastScenarioKey), joinPath(folder, "fresh.dat"));
}

TEST_F(EditorFileChooserTest, ARefusedFileShowsTheCommandLinesMessageAndIsAskedAgain) {
  // Ten bytes, each 7. A command-line start refuses them with exit code 1, and that run's output
  // is the message the chooser must repeat.
  const Bytes bad(10, 7);
  ASSERT_TRUE(writeFileBytes("bad.dat", bad));
  ASSERT_TRUE(writeFileBytes("scen.dat", emptyScenario()));
  const EditorRun commandLine = runEditor({joinPath(folder, "bad.dat")});
  ASSERT_EQ(commandLine.code, 1);

  headless::reset();
  headless::type("bad\n");
  // After the refusal the chooser waits for another name; the script runs out while it waits,
  // hence the throw.
  EXPECT_THROW(startEditorWithChooser(), headless::ScriptExhausted);
  // The message without its last character, wrapped at 76 columns. Line i is expected at x 16, y
  // 396 + 14 * i, in colour 12 on 0, so the second line sits at y 410.
  const std::vector<std::string> lines =
      wrappedText(commandLine.output.substr(0, commandLine.output.size() - 1), 76);
  ASSERT_FALSE(lines.empty());
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(textShown(16, 396 + 14 * static_cast<int>(i), lines[i], 12, 0)) << lines[i];
  // Light red on black, in the editor's palette too.
  EXPECT_EQ(Bytes(headless::palette() + 3 * 12, headless::palette() + 3 * 13), (Bytes{63, 21, 21}));
  // Clears what the run that ended in the throw left behind, before a full run starts.
  resetEditorSession();

  headless::reset();
  headless::type("bad\n");
  headless::type("scen\n");
  headless::key(keyEscape);
  const EditorRun run = runEditor({});
  EXPECT_EQ(run.code, 0);
  // The refusal reaches the console as well as the window, ahead of the title lines.
  EXPECT_EQ(run.output, commandLine.output + titleLines) << "the message on the console too";
  EXPECT_EQ(readFileBytes("bad.dat"), bad);
  // The refused file is not remembered; the one accepted after it is.
  EXPECT_EQ(rememberedFile(lastScenarioKey), joinPath(folder, "scen.dat"));
}

TEST_F(EditorFileChooserTest, ItStartsBesideTheLastFileOpened) {
  fs::create_directory("maps");
  ASSERT_TRUE(writeFileBytes("maps/last.dat", emptyScenario()));
  ASSERT_TRUE(writeFileBytes("maps/another.dat", emptyScenario()));
  const std::string last = joinPath(joinPath(folder, "maps"), "last.dat");
  rememberFile(lastScenarioKey, last);
  // Enter accepts what the chooser starts on, which session.fileName shows to be the remembered
  // file itself.
  headless::key(keyEnter);
  ASSERT_EQ(startEditorWithChooser(), keepRunning);
  EXPECT_EQ(session.fileName, last);
  shutDownEditor();

  // Its folder gone: the home folder.
  fs::remove_all("maps");
  // With the remembered folder removed, the chooser falls back to the home folder; the file made
  // there is the one Enter accepts.
  fs::create_directory("home");
  ASSERT_TRUE(writeFileBytes("home/at-home.dat", emptyScenario()));
  headless::reset();
  headless::key(keyEnter);
  ASSERT_EQ(startEditorWithChooser(), keepRunning);
  EXPECT_EQ(lastPathComponent(session.fileName), "at-home.dat");
  shutDownEditor();
}

}  // namespace
}  // namespace editortest
