/*
 * A size-limited tmpfs mounted over a ScratchDir, for tests of a full disk. fill takes the
 * remaining space with a hidden filler file, makeRoom frees it, makeReadOnly freezes the contents,
 * and names lists what a program left behind. On Windows the mount operations do nothing and
 * available() stays false.
 */
#include "tiny_filesystem.h"

#ifndef _WIN32
#include <sys/mount.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>

static const char* const fillerName = ".filler";

#ifdef _WIN32
// Windows mounts no file system of a given size: the tests skip.
TinyFilesystem::TinyFilesystem(long) {}
TinyFilesystem::~TinyFilesystem() = default;
void TinyFilesystem::makeReadOnly() {}
#else
TinyFilesystem::TinyFilesystem(long bytes) {
  // mode=0777 lets a program run as another user write into the mount.
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  mounted_ = mount("tmpfs", folder_.root().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TinyFilesystem::~TinyFilesystem() {
  // A detached unmount succeeds even while a file in the mount is still open.
  if (mounted_) umount2(folder_.root().c_str(), MNT_DETACH);
}

void TinyFilesystem::makeReadOnly() {
  if (mounted_) mount("tmpfs", folder_.root().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
}
#endif

void TinyFilesystem::fill() {
  FILE* filler = std::fopen(path(fillerName).c_str(), "ab");
  if (!filler) return;
  // Unbuffered, so each fwrite reaches the file system and the loop stops at the first write that
  // does not fit.
  std::setvbuf(filler, nullptr, _IONBF, 0);
  static const char page[4096] = {};
  while (std::fwrite(page, 1, sizeof page, filler) == sizeof page) {
  }
  // Whatever is less than a page goes too.
  while (std::fwrite(page, 1, 1, filler) == 1) {
  }
  std::fclose(filler);
}

void TinyFilesystem::makeRoom() { std::remove(path(fillerName).c_str()); }

std::vector<std::string> TinyFilesystem::names() const {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.root())) {
    const std::string name = entry.path().filename().string();
    if (name != fillerName) found.push_back(name);
  }
  // Sorted, and without the filler, so a test can compare the result with a fixed list.
  std::sort(found.begin(), found.end());
  return found;
}
