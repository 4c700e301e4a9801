/*
 * Keeps the chooser's model of a folder. open lists a folder, or the drive roots, into sorted
 * entries, and rebuildRows turns those entries and the name line into rows and a selection. Every
 * change to the folder or the name line ends in rebuildRows, so rows_ and selected_ follow
 * folder_, entries_ and typed_. activate and openParent turn the selected row into a folder opened
 * or a path returned, and firstShown keeps the scroll position between redraws.
 */
#include "folder_view.h"

#include <algorithm>

#include "system_files.h"

namespace {

constexpr size_t longestTypedName = 255;  // the longest name most file systems take

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only ASCII letters match in either case; other bytes, such as those of UTF-8, must be equal, and
// an empty start matches every name.
bool beginsWithLetters(const std::string& name, const std::string& start) {
  if (start.size() > name.size()) return false;
  for (size_t i = 0; i < start.size(); ++i)
    if (lowered(name[i]) != lowered(start[i])) return false;
  return true;
}

// Two names of one file: Windows' file names ignore case (of ASCII letters,
// here), POSIX ones do not.
bool sameName(const std::string& a, const std::string& b) { return systemHasDrives ? sameLetters(a, b) : a == b; }

// Folders come first, then names by their lowered bytes, a shorter prefix first, and exact bytes
// last, so "A.txt" and "a.txt" still get a fixed order ('A' before 'a').
bool listedBefore(const FolderEntry& a, const FolderEntry& b) {
  if (a.isFolder != b.isFolder) return a.isFolder;
  const size_t common = std::min(a.name.size(), b.name.size());
  for (size_t i = 0; i < common; ++i) {
    const char x = lowered(a.name[i]), y = lowered(b.name[i]);
    // Compared unsigned, so bytes above 0x7F sort after all of ASCII.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  return a.name < b.name;
}

// The folder above `folder`; "" (the drives) above a drive's root.
std::string folderAbove(const std::string& folder) {
  return systemHasDrives && isRootFolder(folder) ? "" : parentFolder(folder);
}

// With drives, even a drive's root has the drives list above it; on POSIX "/" has nothing above,
// and the drives list "" never has.
bool hasFolderAbove(const std::string& folder) {
  return !folder.empty() && (systemHasDrives || !isRootFolder(folder));
}

}  // namespace

// "ABC" and "abc" match; "ab" and "abc" do not.
bool sameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && beginsWithLetters(a, b);
}

FolderView::FolderView(bool allowNew) : allowNew_(allowNew) {}

bool FolderView::open(const std::string& path) {
  std::string folder = path;
  while (folder.size() > 1 && isPathSeparator(folder.back()) && !isRootFolder(folder)) folder.pop_back();
  std::vector<FolderEntry> entries;
  if (folder.empty() && systemHasDrives) {
    for (const std::string& root : driveRoots()) entries.push_back({root, true, false, 0});
  } else {
    // Returns before any member changes, so a folder that cannot be listed leaves the old view as
    // it was.
    if (folder.empty() || !listFolder(folder, entries)) return false;
    std::sort(entries.begin(), entries.end(), listedBefore);
  }
  folder_ = folder;
  entries_ = std::move(entries);
  typed_.clear();
  suggested_ = false;
  first_ = 0;
  rebuildRows();
  return true;
}

void FolderView::suggest(const std::string& name) {
  typed_ = name.substr(0, longestTypedName);
  suggested_ = !typed_.empty();
  rebuildRows();
}

bool FolderView::typeCharacter(char c) {
  if (isPathSeparator(c)) {
    // A suggested name counts as nothing typed, so a separator after it opens the root.
    const std::string text = suggested_ ? "" : typed_;
    std::string target;
    if (!text.empty())
      target = fullPath(joinPath(folder_, text).c_str());
    else if (!systemHasDrives)
      target.push_back('/');  // (an assignment from "/" trips a false -Wrestrict in GCC 12 with ASan)
    else if (folder_.size() >= 2 && folder_[1] == ':')
      target = folder_.substr(0, 2) + "\\";  // this drive's root
    else
      return false;
    // On failure typed_ stays; success empties it.
    return open(target);
  }
  // Only printable ASCII is typed; control and non-ASCII bytes are refused.
  if (c < 0x20 || c > 0x7E) return false;
  // The first letter replaces a suggestion whole: with "new.map" offered, 'a' leaves "a", which
  // starts filtering.
  if (suggested_) typed_.clear();
  suggested_ = false;
  if (typed_.size() >= longestTypedName) return false;
  typed_ += c;
  rebuildRows();
  return true;
}

bool FolderView::eraseCharacter() {
  if (typed_.empty()) return false;
  // Backspace on a suggestion clears all of it, not one letter.
  if (suggested_)
    typed_.clear();
  else
    typed_.pop_back();
  suggested_ = false;
  rebuildRows();
  return true;
}

bool FolderView::hasEntryNamed(const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const FolderEntry& e) { return sameName(e.name, name); });
}

void FolderView::rebuildRows() {
  rows_.clear();
  const bool drives = folder_.empty();
  const bool filtering = !typed_.empty() && !suggested_;
  // The way up is left out while filtering, so row 0 is the first match.
  if (!filtering && hasFolderAbove(folder_)) rows_.push_back({RowKind::Parent, "..", 0});
  for (const FolderEntry& entry : entries_) {
    if (filtering) {
      if (!beginsWithLetters(entry.name, typed_)) continue;
      // Hidden entries show only under typed text that begins with '.': ".b" shows ".bashrc".
      if (entry.hidden && typed_[0] != '.') continue;
    } else if (entry.hidden) {
      continue;
    }
    const RowKind kind = drives ? RowKind::Drive : entry.isFolder ? RowKind::Folder : RowKind::File;
    rows_.push_back({kind, entry.name, entry.size});
  }
  // hasEntryNamed checks hidden entries too, so their names are never offered as new; the drives
  // list offers no new name.
  if (allowNew_ && !drives && !typed_.empty() && typed_ != "." && typed_ != ".." && !hasEntryNamed(typed_))
    rows_.push_back({RowKind::NewFile, typed_, 0});

  // The entry of the name typed or suggested; else, typed, the first entry
  // that begins so, suggested, the new name. Otherwise the first entry, not
  // the way up.
  selected_ = rows_.empty() ? -1 : 0;
  // Start on the first entry, not on "..".
  if (rows_.size() > 1 && rows_[0].kind == RowKind::Parent) selected_ = 1;
  if (typed_.empty()) return;
  if (suggested_ && rows_.back().kind == RowKind::NewFile) selected_ = static_cast<int>(rows_.size()) - 1;
  selectName(typed_);
}

void FolderView::select(int row) {
  // A move past either end stops at the first or last row.
  selected_ = rows_.empty() ? -1 : std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
}

void FolderView::moveSelection(int by) { select(selected_ < 0 ? 0 : selected_ + by); }

void FolderView::selectName(const std::string& name) {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].kind != RowKind::Parent && rows_[i].kind != RowKind::NewFile && sameName(rows_[i].name, name)) {
      selected_ = static_cast<int>(i);
      return;
    }
  }
}

// With 10 rows shown, first_ 0 and row 12 selected, first_ becomes 3, so rows 3 to 12 show; the
// clamp then removes blank space at the end when the rows shrink.
int FolderView::firstShown(int shown) {
  if (selected_ >= 0 && selected_ < first_) first_ = selected_;
  if (selected_ >= first_ + shown) first_ = selected_ - shown + 1;
  first_ = std::clamp(first_, 0, std::max(0, static_cast<int>(rows_.size()) - shown));
  return first_;
}

FolderView::Activation FolderView::activate() {
  Activation result;
  if (selected_ < 0) return result;
  // A copy: open rebuilds rows_ under it.
  const ChooserRow row = rows_[static_cast<size_t>(selected_)];
  switch (row.kind) {
    case RowKind::Parent:
      return openParent();
    case RowKind::Drive:
      result.folderTried = row.name;
      result.opened = open(row.name);
      break;
    case RowKind::Folder:
      result.folderTried = joinPath(folder_, row.name);
      result.opened = open(result.folderTried);
      break;
    case RowKind::File:
    case RowKind::NewFile:
      // A file is only returned, with opened left true.
      result.path = joinPath(folder_, row.name);
      break;
  }
  return result;
}

FolderView::Activation FolderView::openParent() {
  Activation result;
  // At the top the result has no path and no folder tried.
  if (!hasFolderAbove(folder_)) return result;
  const std::string left = folder_;
  result.folderTried = folderAbove(left);
  result.opened = open(result.folderTried);
  // Going up from "/home/a/src" selects "src"; going up to the drives list selects the root left,
  // since drive rows hold whole roots.
  if (result.opened) selectName(folder_.empty() ? left : lastPathComponent(left));
  return result;
}
