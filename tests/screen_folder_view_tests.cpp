// What the file chooser lists and selects: rows, the typed filter, new
// names, suggestions, typed folders and the way up.
#include <gtest/gtest.h>

#include <filesystem>

#include "folder_view.h"
#include "system_files.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder holds two folders and five 3-byte files, two of each kind starting with a
// dot.
class FolderViewTest : public InScratchDir {
 protected:
  void SetUp() override {
    InScratchDir::SetUp();
    folder = fullPath(".");
    fs::create_directory("maps");
    fs::create_directory(".config");
    for (const char* name : {"Scen.dat", "scen2.dat", "general.mix", "b.map", ".hidden"})
      ASSERT_TRUE(writeFileBytes(name, Bytes(3, 0)));
  }
  std::string folder;
};

std::vector<std::string> names(const FolderView& view) {
  std::vector<std::string> shown;
  // New-name rows get a "new " prefix so they differ from an existing file of the same name.
  for (const ChooserRow& row : view.rows()) shown.push_back(row.kind == RowKind::NewFile ? "new " + row.name : row.name);
  return shown;
}

std::string selectedName(const FolderView& view) {
  // A negative selected() means no row is selected and gives "".
  return view.selected() < 0 ? "" : names(view)[static_cast<size_t>(view.selected())];
}

TEST_F(FolderViewTest, FoldersFirstThenFilesInLetterOrderWithoutHiddenOnes) {
  FolderView view(false);
  ASSERT_TRUE(view.open(folder));
  // Files sort ignoring case (b, general, Scen, scen2), and names starting with a dot are left
  // out.
  EXPECT_EQ(names(view), (std::vector<std::string>{"..", "maps", "b.map", "general.mix", "Scen.dat", "scen2.dat"}));
  EXPECT_EQ(view.rows()[0].kind, RowKind::Parent);
  EXPECT_EQ(view.rows()[1].kind, RowKind::Folder);
  EXPECT_EQ(view.rows()[2].kind, RowKind::File);
  EXPECT_EQ(view.rows()[2].size, 3u);
  EXPECT_EQ(selectedName(view), "maps") << "the first entry, not the way up";
  // Opening a missing folder fails and keeps the folder already shown.
  EXPECT_FALSE(view.open(joinPath(folder, "missing")));
  EXPECT_EQ(view.folder(), folder) << "a folder that cannot be listed changes nothing";
}

// Typed letters keep names beginning with them in either case; with allowNew a new-name row
// follows unless the typed text is an exact name, and without matches nothing is selected.
TEST_F(FolderViewTest, TypedLettersKeepTheNamesThatBeginSoAndOfferANewName) {
  struct Case {
    const char* typed;
    bool allowNew;
    std::vector<std::string> rows;
    const char* selected;
  } const cases[] = {
      {"s", true, {"Scen.dat", "scen2.dat", "new s"}, "Scen.dat"},  // letters in either case
      {"SCEN2", true, {"scen2.dat", "new SCEN2"}, "scen2.dat"},
      {"scen2.dat", true, {"scen2.dat"}, "scen2.dat"},  // that very name: nothing new
      {"x", true, {"new x"}, "new x"},
      {"x", false, {}, ""},
      {".", true, {".config", ".hidden"}, ".config"},  // hidden names when typed
      {"..", true, {}, ""},
      {"m", false, {"maps"}, "maps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FolderView view(c.allowNew);
    ASSERT_TRUE(view.open(folder));
    for (const char* p = c.typed; *p; ++p) EXPECT_TRUE(view.typeCharacter(*p));
    EXPECT_EQ(view.typed(), c.typed);
    EXPECT_EQ(names(view), c.rows);
    EXPECT_EQ(selectedName(view), c.selected);
  }
}

// Erasing with nothing typed returns false.
TEST_F(FolderViewTest, BackspaceErasesTheLastLetterAndASuggestionWhole) {
  FolderView view(true);
  ASSERT_TRUE(view.open(folder));
  EXPECT_FALSE(view.eraseCharacter()) << "nothing typed";
  view.typeCharacter('g');
  view.typeCharacter('x');
  EXPECT_TRUE(view.eraseCharacter());
  EXPECT_EQ(view.typed(), "g");
  EXPECT_EQ(names(view), (std::vector<std::string>{"general.mix", "new g"}));

  // A suggestion filters nothing, selects its row, and gives way to typing.
  view.suggest("new.map");
  EXPECT_TRUE(view.typedIsSuggestion());
  // A suggestion keeps all six rows and adds its new-name row, seven in all.
  EXPECT_EQ(names(view).size(), 7u);
  EXPECT_EQ(selectedName(view), "new new.map");
  view.suggest("b.map");
  EXPECT_EQ(selectedName(view), "b.map") << "an existing file of that name";
  EXPECT_EQ(names(view).back(), "scen2.dat") << "and no new one";
  // Typing after a suggestion replaces it, so the text is "s" and not "new.maps".
  view.typeCharacter('s');
  EXPECT_EQ(view.typed(), "s");
  EXPECT_FALSE(view.typedIsSuggestion());
  view.suggest("new.map");
  // Backspace removes a suggestion whole, leaving nothing typed.
  EXPECT_TRUE(view.eraseCharacter());
  EXPECT_EQ(view.typed(), "");
}

// A separator after a typed folder name opens that folder and clears the text; ".." goes up; after
// a file name it fails and keeps the text.
TEST_F(FolderViewTest, ASeparatorOpensTheFolderTypedBeforeIt) {
  FolderView view(true);
  ASSERT_TRUE(view.open(folder));
  for (char c : std::string("maps")) view.typeCharacter(c);
  EXPECT_TRUE(view.typeCharacter('/'));
  EXPECT_EQ(view.folder(), joinPath(folder, "maps"));
  EXPECT_EQ(view.typed(), "");
  for (char c : std::string("..")) view.typeCharacter(c);
  EXPECT_TRUE(view.typeCharacter('/'));
  EXPECT_EQ(view.folder(), folder);

  for (char c : std::string("b.map")) view.typeCharacter(c);
  EXPECT_FALSE(view.typeCharacter('/')) << "a file is no folder";
  EXPECT_EQ(view.folder(), folder);
  EXPECT_EQ(view.typed(), "b.map");
  // An absolute path, typed from anywhere.
  view.open(joinPath(folder, "maps"));
  // An absolute path typed in full opens that folder from wherever the view is.
  for (char c : joinPath(folder, "maps")) view.typeCharacter(c);
  EXPECT_TRUE(view.typeCharacter(systemHasDrives ? '\\' : '/'));
  EXPECT_EQ(view.folder(), joinPath(folder, "maps"));
}

TEST_F(FolderViewTest, EnterOpensFoldersAndChoosesFiles) {
  FolderView view(true);
  ASSERT_TRUE(view.open(folder));
  // Activating a folder opens it and returns no path.
  FolderView::Activation done = view.activate();  // "maps"
  EXPECT_TRUE(done.opened);
  EXPECT_FALSE(done.path);
  EXPECT_EQ(view.folder(), joinPath(folder, "maps"));

  done = view.openParent();
  EXPECT_EQ(view.folder(), folder);
  EXPECT_EQ(selectedName(view), "maps") << "the folder left is selected";

  view.typeCharacter('g');
  // "g" keeps general.mix, selected first; "g2" matches nothing, so the new-name row is chosen and
  // its path returned.
  done = view.activate();
  ASSERT_TRUE(done.path);
  EXPECT_EQ(*done.path, joinPath(folder, "general.mix"));
  view.typeCharacter('2');
  done = view.activate();
  ASSERT_TRUE(done.path);
  EXPECT_EQ(*done.path, joinPath(folder, "g2")) << "the new name";
  EXPECT_FALSE(fs::exists("g2")) << "the program creates it, not the chooser";

  // A folder gone since it was listed.
  view.open(folder);
  // The folder is removed after listing, so activating it fails, reports the path tried and keeps
  // the view.
  fs::remove("maps");
  done = view.activate();
  EXPECT_FALSE(done.opened);
  EXPECT_EQ(done.folderTried, joinPath(folder, "maps"));
  EXPECT_EQ(view.folder(), folder);
}

TEST_F(FolderViewTest, TheSelectionStaysOnTheRowsAndInSight) {
  // 40 more files give more rows than the 21 shown at once.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(writeFileBytes("f" + std::to_string(100 + i), Bytes{}));
  FolderView view(false);
  ASSERT_TRUE(view.open(folder));
  const int last = static_cast<int>(view.rows().size()) - 1;
  view.moveSelection(1000);
  EXPECT_EQ(view.selected(), last);
  // The last row sits at the bottom of a 21-row window, so the first shown row is last - 20.
  EXPECT_EQ(view.firstShown(21), last - 20);
  view.moveSelection(-5);
  EXPECT_EQ(view.firstShown(21), last - 20) << "still in sight: no scrolling";
  // select clamps -3 to row 0; row 21 then needs one row of scrolling to be in sight.
  view.select(-3);
  EXPECT_EQ(view.selected(), 0);
  EXPECT_EQ(view.firstShown(21), 0);
  view.select(21);
  EXPECT_EQ(view.firstShown(21), 1);
}

#ifndef _WIN32
// A separator with nothing typed opens the root, which has no way up; going up from it still
// reports success and stays there.
TEST_F(FolderViewTest, TheRootHasNoWayUp) {
  FolderView view(false);
  ASSERT_TRUE(view.open(folder));
  EXPECT_TRUE(view.typeCharacter('/'));
  EXPECT_EQ(view.folder(), "/");
  EXPECT_NE(view.rows().at(0).kind, RowKind::Parent);
  EXPECT_TRUE(view.openParent().opened);
  EXPECT_EQ(view.folder(), "/");
}
#else
// A separator opens the root of the current drive, the first three characters of the folder; above
// it is the drive list, with folder "" and the drive left selected, and activating it returns to
// that root.
TEST_F(FolderViewTest, AboveADrivesRootAreTheDrives) {
  FolderView view(false);
  ASSERT_TRUE(view.open(folder));
  const std::string root = folder.substr(0, 3);
  EXPECT_TRUE(view.typeCharacter('\\'));
  EXPECT_EQ(view.folder(), root);
  EXPECT_EQ(view.rows().at(0).kind, RowKind::Parent);
  EXPECT_TRUE(view.openParent().opened);
  EXPECT_EQ(view.folder(), "");
  EXPECT_EQ(selectedName(view), root);
  EXPECT_EQ(view.rows().at(static_cast<size_t>(view.selected())).kind, RowKind::Drive);
  FolderView::Activation done = view.activate();
  EXPECT_EQ(view.folder(), root);
}
#endif

}  // namespace
