// The folder calls of the file chooser: path rules, a folder's entries and
// the user's folders.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "folders.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Tests joinPath, parentFolder, isRootFolder and isAbsolutePath on each platform's own path forms.
// The Windows cases mix drives, backslashes and UNC shares. The POSIX cases treat "C:" and
// backslashes as ordinary characters.
TEST(PathRules, JoinClimbAndRoots) {
  struct Join {
    const char *folder, *name, *joined;
  };
  struct Parent {
    const char *folder, *parent;
  };
#ifdef _WIN32
  const Join joins[] = {
      {"C:\\maps", "a.dat", "C:\\maps\\a.dat"},
      {"C:\\", "a.dat", "C:\\a.dat"},
      {"C:\\maps\\", "a.dat", "C:\\maps\\a.dat"},
      {"C:\\maps", "D:", "D:\\"},  // a drive alone is its root
      {"C:\\maps", "D:\\x", "D:\\x"},
      {"C:\\maps", "\\x", "C:\\x"},  // the root of the folder's drive
      {"C:\\maps", "\\\\server\\share", "\\\\server\\share"},
      {"C:\\maps", "", "C:\\maps"},
  };
  const Parent parents[] = {
      {"C:\\maps\\old", "C:\\maps"}, {"C:\\maps", "C:\\"}, {"C:\\", "C:\\"}, {"C:\\maps\\old\\", "C:\\maps"},
  };
  const char* const roots[] = {"C:\\", "c:/", "\\", "/"};
  const char* const notRoots[] = {"C:\\maps", "C:", "maps"};
  const char* const absolute[] = {"C:\\maps", "C:", "\\maps", "\\\\server\\share"};
  const char* const relative[] = {"maps", "maps\\old", ""};
#else
  // A name that is already absolute replaces the folder, and an empty name leaves the folder as it
  // is.
  const Join joins[] = {
      {"/home/u", "a.dat", "/home/u/a.dat"}, {"/", "a.dat", "/a.dat"},       {"/home/u/", "a.dat", "/home/u/a.dat"},
      {"/home/u", "/tmp/x", "/tmp/x"},      {"/home/u", "C:", "/home/u/C:"}, {"/home/u", "", "/home/u"},
  };
  // A trailing separator is dropped before climbing, and the root is its own parent.
  const Parent parents[] = {{"/home/u", "/home"}, {"/home", "/"}, {"/", "/"}, {"/home/u/", "/home"}};
  const char* const roots[] = {"/"};
  const char* const notRoots[] = {"/home", "C:\\", "home"};
  const char* const absolute[] = {"/", "/home/u"};
  const char* const relative[] = {"home", "C:\\maps", ""};
#endif
  for (const Join& j : joins) EXPECT_EQ(joinPath(j.folder, j.name), j.joined) << j.folder << " + " << j.name;
  for (const Parent& p : parents) EXPECT_EQ(parentFolder(p.folder), p.parent) << p.folder;
  for (const char* root : roots) EXPECT_TRUE(isRootFolder(root)) << root;
  for (const char* folder : notRoots) EXPECT_FALSE(isRootFolder(folder)) << folder;
  for (const char* path : absolute) EXPECT_TRUE(isAbsolutePath(path)) << path;
  for (const char* path : relative) EXPECT_FALSE(isAbsolutePath(path)) << path;
}

// Each test runs in its own scratch directory, reached as dir.
class Folders : public InScratchDir {};

// Names starting with a dot count as hidden for files and folders alike, and folders report size
// 0.
TEST_F(Folders, AFoldersEntriesWithTheirKindsSizesAndHiddenNames) {
  fs::create_directory("maps");
  ASSERT_TRUE(writeFileBytes("scen.dat", Bytes(49206, 0)));
  ASSERT_TRUE(writeFileBytes("Kärtchen.map", Bytes(8192, 1)));
  ASSERT_TRUE(writeFileBytes(".settings", Bytes(3, 0)));
  fs::create_directory(".cache");
  struct Expected {
    bool isFolder, hidden;
    uint64_t size;
  };
  std::map<std::string, Expected> expected = {
      {"maps", {true, false, 0}},
      {"scen.dat", {false, false, 49206}},
      {"Kärtchen.map", {false, false, 8192}},
      {".settings", {false, true, 3}},
      {".cache", {true, true, 0}},
  };
#ifndef _WIN32
  fs::create_directory_symlink("maps", "to-maps");  // followed: a folder
  fs::create_symlink("gone", "dangling");            // nothing behind it: a file
  expected["to-maps"] = {true, false, 0};
  expected["dangling"] = {false, false, 0};
#endif
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(listFolder(dir.string(), entries));
  ASSERT_EQ(entries.size(), expected.size());
  for (const FolderEntry& entry : entries) {
    SCOPED_TRACE(entry.name);
    ASSERT_EQ(expected.count(entry.name), 1u) << "unexpected entry";
    EXPECT_EQ(entry.isFolder, expected[entry.name].isFolder);
    EXPECT_EQ(entry.hidden, expected[entry.name].hidden);
    EXPECT_EQ(entry.size, expected[entry.name].size);
  }

  // The same vector is passed again. Listing the empty folder leaves it empty, so listFolder
  // replaces the vector's contents rather than appending to them.
  ASSERT_TRUE(listFolder((dir / "maps").string(), entries));
  EXPECT_TRUE(entries.empty());
  // errno is cleared first so that the ENOENT seen below can only come from listFolder.
  errno = 0;
  EXPECT_FALSE(listFolder((dir / "missing").string(), entries));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(listFolder((dir / "scen.dat").string(), entries)) << "a file is no folder";
}

// UserFoldersAt points the home and config folders at the scratch paths. configFolder adds a
// fieldplan folder beneath the config one.
TEST_F(Folders, TheUsersFoldersComeFromTheEnvironment) {
  const std::string home = (dir / "home").string(), config = (dir / "config").string();
  UserFoldersAt folders(home, config);
  EXPECT_EQ(homeFolder(), home);
  EXPECT_EQ(configFolder(), joinPath(config, "fieldplan"));
#ifndef _WIN32
  // Without XDG_CONFIG_HOME, or with a relative one, the default under home.
  for (const char* value : {static_cast<const char*>(nullptr), "relative/config"}) {
    if (value)
      setenv("XDG_CONFIG_HOME", value, 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(configFolder(), home + "/.config/fieldplan") << (value ? value : "unset");
  }
#endif
}

}  // namespace
