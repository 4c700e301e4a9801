// The folder calls of folders.h: POSIX first, then Windows; the path rules
// of both at the end.
#include "folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "system_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

bool hasDriveLetter(const std::string& path) {
  // Always false when systemHasDrives is false, so on POSIX "C:foo" is an ordinary relative name.
  if (!systemHasDrives || path.size() < 2 || path[1] != ':') return false;
  const char letter = path[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

}  // namespace

#ifndef _WIN32

bool listFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  // readdir returns null both at the end and on an error; errno, zeroed before each call, tells
  // the two apart.
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry found;
    found.name = name;
    found.hidden = name[0] == '.';
    // Links are followed: a link to a folder is opened as one.
    struct stat status {};
    if (fstatat(dirfd(dir), entry->d_name, &status, 0) == 0) {
      found.isFolder = S_ISDIR(status.st_mode);
      // Only regular files get a size; folders and other kinds stay at 0.
      if (S_ISREG(status.st_mode)) found.size = static_cast<uint64_t>(status.st_size);
    }
    entries.push_back(std::move(found));
    errno = 0;
  }
  // closedir may change errno, so the read's errno is saved and put back for the caller.
  const int readError = errno;
  closedir(dir);
  errno = readError;
  return readError == 0;
}

std::vector<std::string> driveRoots() { return {}; }

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // Falls back to the password database when HOME is unset or empty.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return "";
}

std::string configFolder() {
  // A relative XDG_CONFIG_HOME is invalid and is ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return joinPath(config, "fieldplan");
  const std::string home = homeFolder();
  return home.empty() ? "" : joinPath(joinPath(home, ".config"), "fieldplan");
}

#else  // _WIN32

bool listFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileExW(widened(joinPath(folder, "*").c_str()).c_str(), FindExInfoBasic, &data,
                                       FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) {
    // An empty drive has not even "." to find.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    // Only denied access maps to EACCES; every other failure is reported as ENOENT.
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return false;
  }
  do {
    FolderEntry found;
    found.name = narrowed(data.cFileName);
    // A continue inside do-while still runs FindNextFileW, so the search moves past a skipped
    // name; an empty name is skipped too.
    if (found.name.empty() || found.name == "." || found.name == "..") continue;
    found.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    found.hidden = found.name[0] == '.' || (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    if (!found.isFolder) found.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entries.push_back(std::move(found));
  } while (FindNextFileW(find, &data));
  // The loop ends when FindNextFileW fails; only ERROR_NO_MORE_FILES means the listing is whole,
  // and any other error gives EIO.
  const bool whole = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(find);
  if (!whole) errno = EIO;
  return whole;
}

std::vector<std::string> driveRoots() {
  std::vector<std::string> roots;
  const DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i)
    if (drives & (1u << i)) roots.push_back(std::string(1, static_cast<char>('A' + i)) + ":\\");
  return roots;
}

static std::string environmentValue(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? narrowed(value) : "";
}

std::string homeFolder() { return environmentValue(L"USERPROFILE"); }

std::string configFolder() {
  const std::string appData = environmentValue(L"APPDATA");
  return appData.empty() ? "" : joinPath(appData, "fieldplan");
}

#endif

bool isAbsolutePath(const std::string& path) {
  // On Windows "C:foo" counts as absolute, because only the drive letter is checked, and
  // "\\server" counts through its first separator.
  return (!path.empty() && isPathSeparator(path[0])) || hasDriveLetter(path);
}

bool isRootFolder(const std::string& folder) {
  if (folder.size() == 1) return isPathSeparator(folder[0]);
  return folder.size() == 3 && hasDriveLetter(folder) && isPathSeparator(folder[2]);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  const char separator = systemHasDrives ? '\\' : '/';
  if (hasDriveLetter(name)) {
    // "C:" alone is the drive's root here, not the folder last used on it.
    return name.size() == 2 ? name + separator : name;
  }
  // A name beginning with one separator stays on the folder's drive: "\x" joined to "D:\a" is
  // "D:\x". One beginning with two separators, a UNC path, is kept whole.
  if (!name.empty() && isPathSeparator(name[0]))
    return hasDriveLetter(folder) && !(name.size() > 1 && isPathSeparator(name[1])) ? folder.substr(0, 2) + name
                                                                                    : name;
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  // A separator is added only when the folder lacks one at its end: "/a" with "b" and "/a/" with
  // "b" both give "/a/b".
  return isPathSeparator(folder.back()) ? folder + name : folder + separator + name;
}

std::string parentFolder(const std::string& folder) {
  if (isRootFolder(folder)) return folder;
  std::string path = folder;
  while (path.size() > 1 && isPathSeparator(path.back()) && !isRootFolder(path)) path.pop_back();
  return folderOf(path);
}
