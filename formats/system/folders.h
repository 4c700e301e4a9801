// Folders as the file chooser sees them: the entries of a folder, the drives
// (Windows), the user's home and config folders, and paths joined and
// climbed. Names are UTF-8, as everywhere in the programs; on Windows they
// are turned into UTF-16 at the system call (system_files.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FolderEntry {
  std::string name;
  bool isFolder = false;  // a folder, or a link to one
  bool hidden = false;    // a name beginning with '.', or (Windows) marked hidden
  uint64_t size = 0;      // bytes of a file; 0 for a folder
};

// The entries of `folder`, without "." and "..", in the order the system
// gives them; false (errno set) when the folder cannot be read. An entry
// whose kind cannot be read (a dangling link) is a file.
bool listFolder(const std::string& folder, std::vector<FolderEntry>& entries);

#ifdef _WIN32
constexpr bool systemHasDrives = true;
#else
constexpr bool systemHasDrives = false;
#endif
// The roots of the drives ("C:\", "D:\", ...); empty where the system has
// one root.
std::vector<std::string> driveRoots();

// The user's home folder; "" when the system names none.
std::string homeFolder();
// Where the suite keeps what it remembers between runs:
// $XDG_CONFIG_HOME/fieldplan, else ~/.config/fieldplan; %APPDATA%\fieldplan
// on Windows. "" when neither is known. (makeFolders, locked_file.h, makes
// it.)
std::string configFolder();

// "/..." and, on Windows, "C:\...", "\..." and "\\server\...".
bool isAbsolutePath(const std::string& path);
// "/"; on Windows "C:\" (or "C:/") and "\" too.
bool isRootFolder(const std::string& folder);
// `name` inside `folder`; `name` itself when it is absolute (on Windows a
// name beginning with a separator stays on the folder's drive).
std::string joinPath(const std::string& folder, const std::string& name);
// The folder holding `folder`; a root is its own parent.
std::string parentFolder(const std::string& folder);
