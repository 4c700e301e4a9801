// A file system of a few pages, for tests of a full disk: a tmpfs mounted
// on a scratch folder for as long as the object lives. Mounting needs root;
// where it is not allowed, available() is false and the test skips.
#pragma once

#include <string>

#include "test_support.h"

class TinyFilesystem {
 public:
  explicit TinyFilesystem(long bytes);
  ~TinyFilesystem();
  TinyFilesystem(const TinyFilesystem&) = delete;
  TinyFilesystem& operator=(const TinyFilesystem&) = delete;

  bool available() const { return mounted_; }
  std::string path(const std::string& name) const { return folder_.path(name); }
  // Takes every byte still free with a file of its own, or gives them back.
  void fill();
  void makeRoom();
  // Mounts it again read-only: what it holds stays, nothing can change.
  void makeReadOnly();
  // The names in the folder, to show that nothing was left behind.
  std::vector<std::string> names() const;

 private:
  ScratchDir folder_;
  bool mounted_ = false;
};
