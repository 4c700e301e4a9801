// Replacing a whole file: the old content stays whole until the new is on
// disk, and what made the file what it was (mode, owner, links) is kept.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "replace_file.h"
#include "system_files.h"
#include "test_support.h"

namespace {

const Bytes oldContent = {'o', 'l', 'd'};
const Bytes newContent = {'n', 'e', 'w', '!'};

bool writeNew(FILE* file) {
  return std::fwrite(newContent.data(), 1, newContent.size(), file) == newContent.size();
}

size_t entriesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

#ifndef _WIN32  // modes, symbolic links
TEST(ReplaceFile, NewContentArrivesWithTheOldModeAndTheLinkKept) {
  ScratchDir dir;
  const std::string real = dir.path("real.dat"), link = dir.path("link.dat");
  ASSERT_TRUE(writeFileBytes(real, oldContent));
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(symlink("real.dat", link.c_str()), 0);

  FILE* kept = nullptr;
  ASSERT_EQ(replaceFile(link.c_str(), writeNew, &kept), FileReplaced);
  ASSERT_NE(kept, nullptr);
  // The stream handed over is the file now at the path.
  std::rewind(kept);
  char first = 0;
  EXPECT_EQ(std::fread(&first, 1, 1, kept), 1u);
  EXPECT_EQ(first, 'n');
  std::fclose(kept);

  EXPECT_TRUE(sameBytes(readFileBytes(real), newContent));
  struct stat status {};
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat(real.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(entriesIn(dir.root()), 2u) << "no scratch file left";
}
#endif

TEST(ReplaceFile, FailedWriteLeavesTheOldFileAndNoScratch) {
  ScratchDir dir;
  const std::string name = dir.path("map.dat");
  ASSERT_TRUE(writeFileBytes(name, oldContent));
  const auto halfThenFail = [](FILE* file) {
    std::fputc('n', file);
    return false;
  };
  EXPECT_EQ(replaceFile(name.c_str(), halfThenFail), ReplaceFailed);
  EXPECT_TRUE(sameBytes(readFileBytes(name), oldContent));
  EXPECT_EQ(entriesIn(dir.root()), 1u);
}

TEST(ReplaceFile, NewFileGetsTheUsualMode) {
  SKIP_ON_WINDOWS("file modes");
  ScratchDir dir;
  const std::string name = dir.path("new.map");
  const mode_t oldMask = umask(022);
  EXPECT_EQ(replaceFile(name.c_str(), writeNew), FileReplaced);
  umask(oldMask);
  EXPECT_TRUE(sameBytes(readFileBytes(name), newContent));
  struct stat status {};
  ASSERT_EQ(stat(name.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// A file with a second name, and a device, can only be written in place:
// replacing would part the names, or put a plain file where the device was.
#ifndef _WIN32  // hard links, devices
TEST(ReplaceFile, WhatCannotBeReplacedIsLeftAlone) {
  ScratchDir dir;
  const std::string name = dir.path("a.dat"), other = dir.path("b.dat");
  ASSERT_TRUE(writeFileBytes(name, oldContent));
  ASSERT_EQ(link(name.c_str(), other.c_str()), 0);
  bool called = false;
  const auto note = [&](FILE*) { return called = true; };
  EXPECT_EQ(replaceFile(name.c_str(), note), CannotReplace);
  EXPECT_EQ(replaceFile("/dev/null", note), CannotReplace);
  EXPECT_FALSE(called);
  EXPECT_TRUE(sameBytes(readFileBytes(other), oldContent));
  EXPECT_EQ(entriesIn(dir.root()), 2u);
}
#endif

// The editor keeps its file open while SAVE replaces it; Windows refuses to
// replace an open file unless every opening allowed it, and the C library's
// names there are not UTF-8.
TEST(ReplaceFile, ReplacesAnOpenFileWhoseNameIsNotAscii) {
  ScratchDir dir;
  const std::string name = dir.path("Kärtchen ü.dat");
  FILE* open = openFile(name.c_str(), "wb+x");
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(std::fwrite(oldContent.data(), 1, oldContent.size(), open), oldContent.size());
  ASSERT_EQ(std::fflush(open), 0);
  EXPECT_EQ(openFile(name.c_str(), "wbx"), nullptr) << "an exclusive create of an existing file";

  FILE* kept = nullptr;
  ASSERT_EQ(replaceFile(name.c_str(), writeNew, &kept, &open), FileReplaced);
  std::fclose(kept);
  if (open) std::fclose(open);
  EXPECT_TRUE(sameBytes(readFileBytes(name), newContent));
  EXPECT_EQ(entriesIn(dir.root()), 1u) << "no scratch file left";
  EXPECT_EQ(removeFile(name.c_str()), 0);
  EXPECT_EQ(entriesIn(dir.root()), 0u);
}

}  // namespace
