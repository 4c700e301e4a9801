// The file chooser of the window programs, for a start without a file: the
// folders and files of a folder on the whole screen, drawn with the kit's
// widgets and font in the screen's colours (the window must be open, the
// program's palette loaded and the mouse entered).
//
// Keys: Up, Down, PgUp, PgDn, Home, End move the selection; letters filter
// the list by the start of the name (and type a new name where one is
// allowed); a typed '/' (or '\' on Windows) opens the folder typed before
// it; Backspace deletes the last letter typed, or with nothing typed opens
// the parent folder; Enter opens the selected folder or chooses the file;
// Esc or Ctrl+C cancels. Mouse: a click selects a row, a second click on it
// opens it; the wheel moves the selection; UP, OPEN and CANCEL. The
// window's close button and a request to end cancel too.
#pragma once

#include <optional>
#include <string>

struct FileChoice {
  std::string title;        // the top line: what is asked for
  std::string folder;       // where to start; the home folder when empty or unreadable
  std::string selectName;   // the entry selected at the start, when it is there
  std::string suggestName;  // a name offered on the name line ("new.map")
  bool allowNew = false;    // a name of no existing file may be chosen
  std::string message;      // shown under the name line: why the last choice was refused
};

// The path chosen (the folder's path joined with the name), or nothing when
// the user cancelled. Returns with every mouse button up.
std::optional<std::string> chooseFile(const FileChoice& choice);

// The first folder of `wanted`, the home folder and the current folder that
// can be listed; "" (the drives) on Windows when none can.
std::string startFolder(const std::string& wanted);
