// The file calls of system_files.h: POSIX first, then Windows, where the C
// library lacks fsync and realpath, its rename refuses an existing target,
// and its narrow calls take names in the local code page instead of UTF-8.
#include "system_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#ifdef _WIN32
// windows.h first: shellapi.h needs its types.
// clang-format off
#include <windows.h>
#include <io.h>
#include <shellapi.h>
// clang-format on

#include <cstdint>
#else
#include <unistd.h>

#include <climits>
#include <cstdlib>
#endif

#ifndef _WIN32

// Opened without blocking: open waits for a program at a FIFO's other end,
// which may never come. A FIFO or socket is taken only to be written (a pipe
// the output goes down; without a reader the open fails at once), a folder
// never, as on Windows: the programs seek in what they read and update.
FILE* openFile(const char* name, const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  int flags = O_NONBLOCK | (update ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY);
  if (mode[0] == 'w') flags |= O_CREAT | O_TRUNC;
  if (mode[0] == 'a') flags |= O_CREAT | O_APPEND;
  if (std::strchr(mode, 'x')) flags |= O_EXCL;
  const int fd = open(name, flags, 0666);
  if (fd < 0) return nullptr;
  struct stat status {};
  int refusal = 0;
  const bool known = fstat(fd, &status) == 0;
  if (known && S_ISDIR(status.st_mode))
    refusal = EISDIR;
  else if (known && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) && (update || mode[0] == 'r'))
    refusal = ESPIPE;
  else if (!known || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    refusal = errno;
  const std::string streamMode = std::string(1, mode[0]) + (update ? "+" : "");
  FILE* file = refusal ? nullptr : fdopen(fd, streamMode.c_str());
  if (!file) {
    if (!refusal) refusal = errno;
    close(fd);
    errno = refusal;
  }
  return file;
}

int removeFile(const char* name) { return std::remove(name); }

#ifdef __EMSCRIPTEN__
// In the web page the programs' files are the page's copies of the user's:
// a file written whole goes back to the user's file (or is offered as a
// download) before the write counts as done (toolkit/web_platform.cpp).
// Weak: a program without the window backend has no page to write to.
bool pageFileReplacing(const char* from, const char* to) __attribute__((weak));
bool pageFileSynced(int descriptor) __attribute__((weak));
#endif

bool renameOver(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
  if (pageFileReplacing && !pageFileReplacing(from, to)) {
    errno = EIO;
    return false;
  }
#endif
  return std::rename(from, to) == 0;
}

int seekFile(FILE* file, long long offset, int whence) { return fseeko(file, static_cast<off_t>(offset), whence); }

long long tellFile(FILE* file) { return ftello(file); }

// A pipe, a terminal or a character device holds nothing to sync.
bool syncFile(FILE* file) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0) return false;
  if (!S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode)) return true;
  if (fsync(fileno(file)) != 0) return false;
#ifdef __EMSCRIPTEN__
  if (pageFileSynced && !pageFileSynced(fileno(file))) {
    errno = EIO;
    return false;
  }
#endif
  return true;
}

std::string fullPath(const char* path) {
  char resolved[PATH_MAX];
  if (realpath(path, resolved)) return resolved;
  return path;
}

bool syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  // Some file systems cannot sync a folder at all; that is no failure.
  const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  close(fd);
  return synced;
}

bool isPathSeparator(char c) { return c == '/'; }

bool sameFile(FILE* a, FILE* b) {
  struct stat statusA {}, statusB {};
  if (fstat(fileno(a), &statusA) != 0 || fstat(fileno(b), &statusB) != 0) return false;
  return statusA.st_dev == statusB.st_dev && statusA.st_ino == statusB.st_ino;
}

bool isFileAt(FILE* file, const char* path) {
  struct stat atPath {}, open {};
  return file && stat(path, &atPath) == 0 && fstat(fileno(file), &open) == 0 && atPath.st_dev == open.st_dev &&
         atPath.st_ino == open.st_ino;
}

int withUtf8Arguments(int argc, char** argv, int (*program)(int, char**)) { return program(argc, argv); }

static mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
#ifdef __EMSCRIPTEN__
  // Emscripten's file system starts with a mask of 0777, under which a new
  // file could not even be read back; its files are the page's copies.
  if (mask == 0777) return 0644;
#endif
  return 0666 & ~mask;
}

FILE* createScratchBeside(const std::string& target, std::string& scratchName, bool existing,
                          bool& keptOwner) {
  keptOwner = true;
  struct stat old {};
  if (existing && stat(target.c_str(), &old) != 0) existing = false;
  scratchName = folderOf(target) + "/.replacing-XXXXXX";
  const int fd = mkstemp(scratchName.data());
  if (fd < 0) return nullptr;
  // Mode and owner as the old file had them (or as a new file gets them).
  if (fchmod(fd, existing ? (old.st_mode & 07777) : newFileMode()) != 0 ||
      (existing && fchown(fd, old.st_uid, old.st_gid) != 0)) {
    keptOwner = false;
    close(fd);
    unlink(scratchName.c_str());
    return nullptr;
  }
  FILE* file = fdopen(fd, "w+b");
  if (!file) {
    const int savedErrno = errno;
    close(fd);
    unlink(scratchName.c_str());
    errno = savedErrno;
  }
  return file;
}

PathKind pathKind(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return PathKind::Missing;
  return S_ISREG(status.st_mode) && status.st_nlink <= 1 ? PathKind::Regular : PathKind::NotReplaceable;
}

#else  // _WIN32

std::wstring widened(const char* text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<size_t>(length) - 1);
  return wide;
}

std::string narrowed(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(length) - 1);
  return utf8;
}

namespace {

void setErrnoFromLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      errno = ENOENT;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_ACCESS_DENIED:
      errno = EACCES;
      break;
    case ERROR_SHARING_VIOLATION:  // another program holds the file
    case ERROR_LOCK_VIOLATION:
      errno = EBUSY;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      errno = EIO;
      break;
  }
}

// Every file is opened with FILE_SHARE_DELETE, as POSIX files are: the
// editor keeps its file open while SAVE moves the new one over it.
HANDLE openHandle(const std::wstring& name, DWORD access, DWORD disposition) {
  return CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The read-only mark, checked here: Windows lets an administrator write a
// marked file (and Wine lets root), where the programs refuse it to anyone,
// as they refuse a file the user may not write on POSIX systems.
bool markedReadOnly(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FILE* streamOf(HANDLE handle, int flags, const char* mode) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* file = _fdopen(fd, mode);
  if (!file) _close(fd);
  return file;
}

}  // namespace

FILE* openFile(const char* name, const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  const bool exclusive = std::strchr(mode, 'x') != nullptr;
  DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
  int flags = _O_BINARY | (update ? _O_RDWR : _O_RDONLY);
  switch (mode[0]) {
    case 'r':
      if (update) access |= GENERIC_WRITE;
      break;
    case 'w':
      access = update ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
      disposition = exclusive ? CREATE_NEW : CREATE_ALWAYS;
      if (!update) flags = _O_BINARY | _O_WRONLY;
      break;
    case 'a':
      access = update ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
      disposition = exclusive ? CREATE_NEW : OPEN_ALWAYS;
      flags = _O_BINARY | _O_APPEND | (update ? _O_RDWR : _O_WRONLY);
      break;
    default:
      errno = EINVAL;
      return nullptr;
  }
  const std::wstring wideName = widened(name);
  if ((access & GENERIC_WRITE) && disposition != CREATE_NEW && markedReadOnly(wideName)) {
    errno = EACCES;
    return nullptr;
  }
  const HANDLE handle = openHandle(wideName, access, disposition);
  if (handle == INVALID_HANDLE_VALUE) {
    setErrnoFromLastError();
    return nullptr;
  }
  // The C library does not know the 'x' flag; the disposition did its work.
  std::string streamMode;
  for (const char* c = mode; *c; ++c)
    if (*c != 'x') streamMode += *c;
  if (streamMode.find('b') == std::string::npos) streamMode += 'b';
  return streamOf(handle, flags, streamMode.c_str());
}

int removeFile(const char* name) {
  if (DeleteFileW(widened(name).c_str())) return 0;
  setErrnoFromLastError();
  return -1;
}

// The C library's rename refuses an existing target.
bool renameOver(const char* from, const char* to) {
  if (markedReadOnly(widened(to))) {  // the mark would go with the old file
    errno = EACCES;
    return false;
  }
  const std::wstring target = widened(to);
  if (MoveFileExW(widened(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  setErrnoFromLastError();
  // Windows denies a move over a file that any program holds open, sharing
  // or not; only a file the user may not delete is denied for want of rights.
  if (GetLastError() == ERROR_ACCESS_DENIED) {
    const HANDLE probe = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    if (probe != INVALID_HANDLE_VALUE || GetLastError() == ERROR_SHARING_VIOLATION) errno = EBUSY;
  }
  return false;
}

int seekFile(FILE* file, long long offset, int whence) { return _fseeki64(file, offset, whence); }

long long tellFile(FILE* file) { return _ftelli64(file); }

// A pipe or the console holds nothing to sync (and flushing a pipe would
// wait for its reader).
bool syncFile(FILE* file) {
  const intptr_t handle = _get_osfhandle(_fileno(file));
  if (handle != -1 && GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_DISK) return true;
  if (handle == -1 || !FlushFileBuffers(reinterpret_cast<HANDLE>(handle))) {
    setErrnoFromLastError();
    return false;
  }
  return true;
}

std::string fullPath(const char* path) {
  wchar_t* full = _wfullpath(nullptr, widened(path).c_str(), 0);
  if (!full) return path;
  std::string result = narrowed(full);
  std::free(full);
  return result;
}

// MOVEFILE_WRITE_THROUGH has already put the rename on the disk.
bool syncFolder(const std::string&) { return true; }

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

bool sameFile(FILE* a, FILE* b) {
  BY_HANDLE_FILE_INFORMATION infoA, infoB;
  const intptr_t handleA = _get_osfhandle(_fileno(a)), handleB = _get_osfhandle(_fileno(b));
  if (handleA == -1 || handleB == -1 || !GetFileInformationByHandle(reinterpret_cast<HANDLE>(handleA), &infoA) ||
      !GetFileInformationByHandle(reinterpret_cast<HANDLE>(handleB), &infoB))
    return false;
  return infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber && infoA.nFileIndexHigh == infoB.nFileIndexHigh &&
         infoA.nFileIndexLow == infoB.nFileIndexLow;
}

// Windows numbers no inodes: the file at the path is opened and compared.
bool isFileAt(FILE* file, const char* path) {
  if (!file) return false;
  FILE* atPath = openFile(path, "rb");
  if (!atPath) return false;
  const bool same = sameFile(file, atPath);
  (void)std::fclose(atPath);  // only looked at
  return same;
}

int withUtf8Arguments(int, char**, int (*program)(int, char**)) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return program(0, nullptr);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(narrowed(wide[i]));
  LocalFree(wide);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Messages name files in UTF-8; the console shows them so.
  SetConsoleOutputCP(CP_UTF8);
  return program(count, argv.data());
}

// Nothing of the old file's ownership is kept: Windows gives a new file the
// folder's permissions, as it gave the old one.
FILE* createScratchBeside(const std::string& target, std::string& scratchName, bool, bool& keptOwner) {
  keptOwner = true;
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned long long tag =
        (GetTickCount64() * 2654435761ULL) ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) ^ ++counter;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%06llx", tag & 0xFFFFFF);
    scratchName = folderOf(target) + "\\.replacing-" + suffix;
    const HANDLE handle = openHandle(widened(scratchName.c_str()), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    if (handle != INVALID_HANDLE_VALUE) return streamOf(handle, _O_BINARY | _O_RDWR, "w+b");
    if (GetLastError() != ERROR_FILE_EXISTS) {
      setErrnoFromLastError();
      return nullptr;
    }
  }
  errno = EEXIST;
  return nullptr;
}

PathKind pathKind(const std::string& path) {
  const HANDLE handle = CreateFileW(widened(path.c_str()).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing
                                                                          : PathKind::NotReplaceable;
  }
  // A read-only file is written in place, which refuses it, as a file whose
  // owner cannot be kept is on POSIX systems.
  BY_HANDLE_FILE_INFORMATION info;
  const bool regular = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
                       !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) &&
                       info.nNumberOfLinks <= 1;
  CloseHandle(handle);
  return regular ? PathKind::Regular : PathKind::NotReplaceable;
}

#endif

std::string folderOf(const std::string& path) {
  size_t slash = path.size();
  while (slash > 0 && !isPathSeparator(path[slash - 1])) --slash;
  if (slash == 0) return ".";
  if (slash == 1) return path.substr(0, 1);
#ifdef _WIN32
  if (slash == 3 && path[1] == ':') return path.substr(0, 3);  // the root of a drive: "C:\"
#endif
  return path.substr(0, slash - 1);
}

std::string lastPathComponent(const std::string& path) {
  size_t slash = path.size();
  while (slash > 0 && !isPathSeparator(path[slash - 1])) --slash;
  return path.substr(slash);
}
