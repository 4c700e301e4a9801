// What the file chooser shows and where it stands, without drawing: the
// folder, its rows (parent, folders, files, and a new name), the typed name
// that filters them, the selected row and the first row shown. The chooser
// (file_chooser.h) draws it and feeds it keys and clicks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "folders.h"

enum class RowKind { Parent, Drive, Folder, File, NewFile };

struct ChooserRow {
  RowKind kind;
  std::string name;  // "..", "C:\", an entry's name, the typed name
  uint64_t size = 0;
};

class FolderView {
 public:
  // `allowNew`: a typed name that no entry has is offered as a new file.
  explicit FolderView(bool allowNew);

  // Shows `folder` (absolute; "" is the list of drives where there are
  // drives), with the name line emptied; false, and nothing changes, when it
  // cannot be listed.
  bool open(const std::string& folder);
  const std::string& folder() const { return folder_; }

  // The name line. Typed text keeps the entries whose names begin with it
  // (letters in either case; names beginning with '.' only when it does).
  // A suggested name filters nothing and is replaced by the first character
  // typed.
  const std::string& typed() const { return typed_; }
  bool typedIsSuggestion() const { return suggested_; }
  void suggest(const std::string& name);
  // A separator opens the folder typed before it ("/" alone the root) and
  // empties the line; false when that is no folder (the line stays).
  bool typeCharacter(char c);
  // Removes the last character; false when the line was already empty.
  bool eraseCharacter();

  const std::vector<ChooserRow>& rows() const { return rows_; }
  int selected() const { return selected_; }  // -1 when there are no rows
  void select(int row);
  void moveSelection(int by);
  // Selects the entry of that name, if it is shown.
  void selectName(const std::string& name);
  // The first row shown when `shown` rows fit, moved just enough to show
  // the selected one.
  int firstShown(int shown);

  // Enter on the selected row: a folder, a drive or the parent is opened
  // (false when it cannot be listed), a file or the new name is returned.
  struct Activation {
    bool opened = true;               // false: the folder could not be listed
    std::string folderTried;          // the folder it tried, for the message
    std::optional<std::string> path;  // the file chosen
  };
  Activation activate();
  // The parent folder, with the folder left selected in it; at the top
  // nothing happens.
  Activation openParent();

 private:
  void rebuildRows();
  bool hasEntryNamed(const std::string& name) const;

  bool allowNew_;
  std::string folder_;
  std::vector<FolderEntry> entries_;  // sorted: folders, then files
  std::string typed_;
  bool suggested_ = false;
  std::vector<ChooserRow> rows_;
  int selected_ = -1;
  int first_ = 0;
};

// Names as the chooser compares them: ASCII letters in either case match.
bool sameLetters(const std::string& a, const std::string& b);
