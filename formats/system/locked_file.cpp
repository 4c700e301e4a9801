// LockedFile and the state folder: POSIX first, then Windows. The lock is
// advisory on both (flock; on Windows a byte range far beyond any data, so
// that other programs may still read the file), and the system drops it
// when the process ends, killed or not.
#include "locked_file.h"

#include <cerrno>
#include <cstdlib>

#include "system_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool isSeparator(char c) {
#ifdef _WIN32
  if (c == '\\') return true;
#endif
  return c == '/';
}

// Each folder from the top down: "/a", "/a/b", ... ("C:\a", ... on Windows).
std::vector<std::string> folderChain(const std::string& folder) {
  std::vector<std::string> chain;
  for (size_t i = 1; i <= folder.size(); ++i)
    if (i == folder.size() || isSeparator(folder[i])) {
      std::string prefix = folder.substr(0, i);
      // For "/a/b" the prefixes are "/a" (i=2) and "/a/b" (i=4). A prefix ending in ':' is
      // skipped, so for "C:\a" the drive "C:" is never made.
      if (!prefix.empty() && !isSeparator(prefix.back()) && prefix.back() != ':') chain.push_back(prefix);
    }
  return chain;
}

}  // namespace

// Closing the descriptor or handle also drops the lock.
LockedFile::~LockedFile() { close(); }

#ifndef _WIN32

std::string userStateFolder(const char* programName) {
  const char* state = std::getenv("XDG_STATE_HOME");
  // Only absolute values count: a relative XDG_STATE_HOME or HOME gives an empty string, which
  // means no state folder.
  if (state && state[0] == '/') return std::string(state) + "/" + programName;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/" + programName;
  return {};
}

bool makeFolders(const std::string& folder) {
  for (const std::string& step : folderChain(folder))
    if (mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat status {};
  return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

LockedFile::Opening LockedFile::open(const std::string& name) {
  close();
  // Another editor may remove the file between our open and our lock; a
  // lock on a file nobody can find any more would guard nothing.
  for (int attempt = 0; attempt < 10; ++attempt) {
    // O_CREAT makes a missing file readable and writable by its owner only; O_CLOEXEC keeps it out
    // of child processes.
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Failed;
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return error == EWOULDBLOCK ? HeldElsewhere : Failed;
    }
    struct stat open {}, atPath {};
    // Matching device and inode mean the path still reaches the locked file. Otherwise it is
    // closed and opened again, up to ten times, and then open gives EAGAIN.
    if (fstat(fd, &open) == 0 && stat(name.c_str(), &atPath) == 0 && open.st_dev == atPath.st_dev &&
        open.st_ino == atPath.st_ino) {
      fd_ = fd;
      name_ = name;
      return Locked;
    }
    ::close(fd);
  }
  errno = EAGAIN;
  return Failed;
}

bool LockedFile::isOpen() const { return fd_ >= 0; }

bool LockedFile::readAll(std::vector<uint8_t>& bytes) {
  bytes.clear();
  uint8_t block[65536];
  for (;;) {
    // pread at the byte count read so far moves no shared file position.
    const ssize_t got = pread(fd_, block, sizeof block, static_cast<off_t>(bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.insert(bytes.end(), block, block + got);
  }
}

bool LockedFile::writeAt(long long offset, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t put = pwrite(fd_, data, size, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<size_t>(put);
    offset += put;
  }
  return true;
}

bool LockedFile::truncate(long long length) { return ftruncate(fd_, static_cast<off_t>(length)) == 0; }

bool LockedFile::syncData() {
#ifdef __APPLE__
  return fsync(fd_) == 0;
#else
  return fdatasync(fd_) == 0;
#endif
}

bool LockedFile::removeAndClose() {
  // The name is unlinked while the lock is still held. Another process that opened the old file
  // and then gets the lock sees, through open's inode check, that the path no longer reaches it.
  const bool removed = fd_ >= 0 && unlink(name_.c_str()) == 0;
  close();
  return removed;
}

void LockedFile::close() {
  // fd_ = -1 marks the object closed, so a second close does nothing.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  name_.clear();
}

#else  // _WIN32

namespace {

// The locked byte: far beyond any data, so that the lock stops no reader.
constexpr DWORD lockOffsetHigh = 0x40000000;

HANDLE handleOf(void* handle) { return static_cast<HANDLE>(handle); }

}  // namespace

std::string userStateFolder(const char* programName) {
  wchar_t value[32768];
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value, 32768);
  // A length of 0 means the variable is unset; one at or above the buffer size means the value did
  // not fit. Both give no folder.
  if (length == 0 || length >= 32768) return {};
  return narrowed(value) + "\\" + programName;
}

bool makeFolders(const std::string& folder) {
  for (const std::string& step : folderChain(folder))
    if (!CreateDirectoryW(widened(step.c_str()).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  const DWORD attributes = GetFileAttributesW(widened(folder.c_str()).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

LockedFile::Opening LockedFile::open(const std::string& name) {
  close();
  const std::wstring wide = widened(name.c_str());
  // FILE_SHARE_DELETE: removeAndClose deletes the file while it is open.
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return Failed;
  }
  OVERLAPPED where{};
  where.OffsetHigh = lockOffsetHigh;
  // Locks one byte at the high offset, exclusively and without waiting; ERROR_LOCK_VIOLATION means
  // another process holds it.
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    errno = EAGAIN;
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? HeldElsewhere : Failed;
  }
  handle_ = handle;
  name_ = name;
  return Locked;
}

bool LockedFile::isOpen() const { return handle_ != nullptr; }

bool LockedFile::readAll(std::vector<uint8_t>& bytes) {
  bytes.clear();
  uint8_t block[65536];
  for (;;) {
    // The offset is split into the low and high 32 bits of OVERLAPPED, so reads past 4 GiB land at
    // the right place.
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(bytes.size());
    where.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(bytes.size()) >> 32);
    DWORD got = 0;
    if (!ReadFile(handleOf(handle_), block, sizeof block, &got, &where))
      return GetLastError() == ERROR_HANDLE_EOF;
    if (got == 0) return true;
    bytes.insert(bytes.end(), block, block + got);
  }
}

bool LockedFile::writeAt(long long offset, const uint8_t* data, size_t size) {
  while (size > 0) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(offset) >> 32);
    // Writes go in chunks of at most 0x10000000 bytes, so each size fits WriteFile's DWORD.
    const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
    DWORD put = 0;
    if (!WriteFile(handleOf(handle_), data, chunk, &put, &where) || put == 0) return false;
    data += put;
    size -= put;
    offset += put;
  }
  return true;
}

bool LockedFile::truncate(long long length) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = length;
  return SetFileInformationByHandle(handleOf(handle_), FileEndOfFileInfo, &end, sizeof end) != 0;
}

bool LockedFile::syncData() { return FlushFileBuffers(handleOf(handle_)) != 0; }

bool LockedFile::removeAndClose() {
  // The handle was opened with FILE_SHARE_DELETE, so DeleteFileW succeeds while the file is still
  // open and locked.
  const bool removed = handle_ && DeleteFileW(widened(name_.c_str()).c_str());
  close();
  return removed;
}

void LockedFile::close() {
  if (handle_) CloseHandle(handleOf(handle_));
  handle_ = nullptr;
  name_.clear();
}

#endif
