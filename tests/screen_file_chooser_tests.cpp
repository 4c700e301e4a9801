// The file chooser on the headless backend: keys, clicks and the wheel
// choose a file, Cancel and its kin choose nothing, and what it shows; the
// file it remembers between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "file_chooser.h"
#include "folders.h"
#include "graphics.h"
#include "headless.h"
#include "input.h"
#include "keyboard.h"
#include "keys.h"
#include "last_file.h"
#include "system_files.h"
#include "test_support.h"
#include "wrapped_text.h"

namespace {

namespace fs = std::filesystem;

// Where the chooser draws (file_chooser.cpp).
constexpr int rowLeft = 24, rowTop = 60, rowHeight = 14;
// Pixel positions of the folder line and the first message line.
constexpr int folderLineTop = 26, messageTop = 396;
// Colour indexes passed to textShown for row text, row background and the selected row.
constexpr int rowText = 0, rowFace = 30, selectedText = 15, selectedBack = 1;
constexpr int panelText = 221, messageText = 12;

// The y of a click inside a row, 5 pixels below its top; row 3 gives 60 + 42 + 5 = 107.
int rowY(int row) { return rowTop + row * rowHeight + 5; }

// Each test runs in a scratch folder holding maps/road.map (8192 bytes) and three 3-byte files,
// with the headless backend reset and graphics, mouse and cursor set up before chooseFile is
// called.
class FileChooserTest : public InScratchDir {
 protected:
  void SetUp() override {
    InScratchDir::SetUp();
    headless::reset();
    setGraphicsMode();
    initMouse();
    showCursor();
    folder = fullPath(".");
    fs::create_directory("maps");
    for (const char* name : {"b.map", "general.mix", "scen.dat"}) ASSERT_TRUE(writeFileBytes(name, Bytes(3, 0)));
    ASSERT_TRUE(writeFileBytes("maps/road.map", Bytes(8192, 0)));
    choice.folder = folder;
  }
  void TearDown() override {
    headless::reset();
    InScratchDir::TearDown();
  }
  // A name in the scratch folder, "/" between folders.
  std::string in(std::string name) const {
    // Each "/"-separated piece is joined with joinPath, so the result uses the system's separator
    // and can be compared with what chooseFile returns.
    std::string path = folder;
    for (size_t slash; (slash = name.find('/')) != std::string::npos; name.erase(0, slash + 1))
      path = joinPath(path, name.substr(0, slash));
    return joinPath(path, name);
  }

  std::string folder;
  FileChoice choice;
  // Puts the home and config folders inside the scratch folder, where the start-folder and
  // remembered-file tests look for them.
  UserFoldersAt userFolders{scratch.path("home"), scratch.path("config")};
};

// The rows of the scratch folder: "..", "maps", "b.map", "general.mix", "scen.dat".
TEST_F(FileChooserTest, KeysClicksAndTheWheelChooseAFile) {
  // Each script queues headless input before chooseFile runs; chosen is relative to the scratch
  // folder.
  struct Case {
    const char* name;
    bool allowNew;
    std::function<void()> script;
    std::string chosen;  // "" for none
  } const cases[] = {
      {"Enter opens the first entry, a folder", false,
       [] {
         // The selection starts on "maps", the first entry, so this Enter opens it and the next
         // chooses road.map, the first entry there.
         headless::key(keyEnter);
         headless::key(keyEnter);
       },
       "maps/road.map"},
      {"Down and Enter", false,
       [] {
         headless::key(keyDown);
         headless::key(keyEnter);
       },
       "b.map"},
      {"End, Up, Home, PgDn", false,
       [] {
         // PageDown from the top reaches scen.dat, the last of the five rows.
         headless::key(keyEnd);
         headless::key(keyUp);
         headless::key(keyHome);
         headless::key(keyPageDown);
         headless::key(keyEnter);
       },
       "scen.dat"},
      {"typed letters filter", false, [] { headless::type("GEN\n"); }, "general.mix"},
      {"a typed name of no file", true, [] { headless::type("fresh.dat\n"); }, "fresh.dat"},
      {"Backspace deletes letters, then goes up", false,
       [] {
         // "maps/" opens maps and "x" is typed; the first Backspace erases x, the second, with
         // nothing typed, goes up.
         headless::type("maps/x");
         headless::key(keyBackspace);
         headless::key(keyBackspace);
         headless::type("m\n");  // "maps" is selected again in the folder left
         headless::key(keyEnter);
       },
       "maps/road.map"},
      {"a click selects, a second click opens", false,
       [] {
         // The click only selects general.mix; Enter chooses it.
         headless::click(100, rowY(3));
         headless::key(keyEnter);
       },
       "general.mix"},
      {"a double click", false,
       [] {
         // The first pair of clicks on row 1 opens maps; the single click on row 0 separates it
         // from the second pair, which opens row 1 there.
         headless::click(100, rowY(1));
         headless::click(100, rowY(1));
         headless::click(100, rowY(0));  // road.map, below the way up
         headless::click(100, rowY(1));
         headless::click(100, rowY(1));
       },
       "maps/road.map"},
      {"two clicks on two rows open nothing", false,
       [] {
         // Clicks on different rows only move the selection, leaving scen.dat selected.
         headless::click(100, rowY(2));
         headless::click(100, rowY(4));
         headless::key(keyEnter);
       },
       "scen.dat"},
      {"the wheel", false,
       [] {
         headless::wheel(1);
         headless::key(keyEnter);
       },
       "scen.dat"},
      {"OPEN and UP", false,
       [] {
         // The OPEN, UP and CANCEL buttons sit on the bottom line at x 537, 477 and 597.
         headless::click(537, 458);  // OPEN: into maps
         headless::click(477, 458);  // UP: back, maps selected
         headless::key(keyDown);
         headless::click(537, 458);
       },
       "b.map"},
      {"Esc", true, [] { headless::type("fresh.dat\x1b"); }, ""},
      {"Ctrl+C", false, [] { headless::key(keyCtrlC); }, ""},
      {"CANCEL", false, [] { headless::click(597, 458); }, ""},
      {"the window's close button", false, [] { headless::closeWindow(); }, ""},
      {"a request to end", false, [] { headless::endProgram(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts the backend afresh, since the previous script was consumed.
    headless::reset();
    setGraphicsMode();
    initMouse();
    showCursor();
    choice.allowNew = c.allowNew;
    c.script();
    const std::optional<std::string> chosen = chooseFile(choice);
    EXPECT_EQ(chosen.value_or(""), c.chosen.empty() ? "" : in(c.chosen));
    // chooseFile must have used every queued event, so no case ends before its script does.
    EXPECT_EQ(headless::stepsLeft(), 0);
  }
  // Typing a new name only returns its path; neither the file nor the config folder is created.
  EXPECT_FALSE(fs::exists("fresh.dat"));
  EXPECT_FALSE(fs::exists("config")) << "choosing remembers nothing by itself";
}

// The script runs out while the chooser waits, so chooseFile throws ScriptExhausted and what it
// drew is checked afterwards.
TEST_F(FileChooserTest, ItShowsTheFolderItsRowsAndTheMessageItWasGiven) {
  const std::string message = "The file " + in("scen.dat") + " does not have the 6 index entries of a scenario.";
  choice.message = message + "\n";
  choice.selectName = "scen.dat";
  headless::key(keyUp);  // the selection moves; the message stays
  EXPECT_THROW(chooseFile(choice), headless::ScriptExhausted);
  EXPECT_TRUE(textShown(16, folderLineTop, "Folder: " + folder, panelText, 0, false));
  struct Row {
    std::string text;
    bool selected;
  } const rows[] = {
      {"..", false},
      {std::string("maps") + (systemHasDrives ? '\\' : '/'), false},  // a folder, as the system writes it
      {"b.map", false},
      {"general.mix", true},
      {"scen.dat", false},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(rows[i].text);
    const bool selected = rows[i].selected;
    EXPECT_TRUE(textShown(rowLeft, rowTop + i * rowHeight, rows[i].text, selected ? selectedText : rowText,
                          selected ? selectedBack : rowFace));
  }
  // The size is right-aligned at text column 70 (8 pixels a character), here the 3 bytes of b.map.
  EXPECT_TRUE(textShown(rowLeft + 70 * 8, rowTop + 2 * rowHeight, "   3", rowText, rowFace, false)) << "its size";
  // The message, without its newline, wraps at 76 columns into two lines drawn 14 pixels apart.
  const std::vector<std::string> lines = wrappedText(message, 76);
  ASSERT_EQ(lines.size(), 2u);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(textShown(16, messageTop + 14 * static_cast<int>(i), lines[i], messageText, 0));
}

// "b.map/" names a file, not a folder, so the chooser stays and says so.
TEST_F(FileChooserTest, ATypedFolderThatIsNoneIsSaid) {
  headless::type("b.map/");
  EXPECT_THROW(chooseFile(choice), headless::ScriptExhausted);
  EXPECT_TRUE(textShown(16, messageTop, "No folder b.map/.", messageText, 0));
}

// An existing folder is kept; a missing one or none falls back to home, and without home to the
// current folder.
TEST_F(FileChooserTest, ItStartsInTheFolderAskedForElseAtHome) {
  fs::create_directory("home");
  EXPECT_EQ(startFolder(in("maps")), in("maps"));
  EXPECT_EQ(startFolder(in("gone")), scratch.path("home"));
  EXPECT_EQ(startFolder(""), scratch.path("home"));
  fs::remove("home");
  EXPECT_EQ(startFolder(""), folder) << "the current folder";
}

TEST_F(FileChooserTest, TheLastFileIsRememberedInTheConfigFolder) {
  EXPECT_EQ(rememberedFile(lastScenarioKey), "");
  rememberFile(lastScenarioKey, in("scen.dat"));
  rememberFile(lastArchiveKey, in("general.mix"));
  EXPECT_EQ(rememberedFile(lastScenarioKey), in("scen.dat"));
  EXPECT_EQ(rememberedFile(lastArchiveKey), in("general.mix"));
  EXPECT_TRUE(fs::is_directory(fs::path("config") / "fieldplan")) << "made with its parents";

  // A damaged line is not trusted.
  const std::string kept = joinPath(configFolder(), lastScenarioKey);
  // A relative path, two lines and a path without its newline are each read back as "".
  for (const std::string& damaged : {std::string("relative.dat\n"), in("a") + "\n" + in("b") + "\n", in("a")}) {
    ASSERT_TRUE(writeFileBytes(kept, Bytes(damaged.begin(), damaged.end())));
    EXPECT_EQ(rememberedFile(lastScenarioKey), "") << damaged;
  }

  // Where nothing can be written, nothing is remembered, and nothing fails.
  fs::remove_all("config");
  ASSERT_TRUE(writeFileBytes("config", Bytes(1, 0)));
  rememberFile(lastScenarioKey, in("scen.dat"));
  EXPECT_EQ(rememberedFile(lastScenarioKey), "");
}

}  // namespace
