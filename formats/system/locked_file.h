// A file of the program's own (the editor's recovery journal) that one
// process at a time holds: open for reading and writing, with an advisory
// lock the system drops when the process ends, however it ends (flock on
// POSIX, LockFileEx on Windows), so a crashed program holds none. Also where
// such files live: the user's state folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The program's folder in the user's state folder: $XDG_STATE_HOME/NAME
// (an absolute XDG_STATE_HOME only), else $HOME/.local/state/NAME; on
// Windows %LOCALAPPDATA%\NAME. Empty when the environment names none.
std::string userStateFolder(const char* programName);
// Creates the folder and the folders above it that are missing (mode 0700
// where the system has modes); true when it exists afterwards.
bool makeFolders(const std::string& folder);

class LockedFile {
 public:
  enum Opening {
    Locked,         // open and locked by this process
    HeldElsewhere,  // another process (or another LockedFile) holds the lock
    Failed,         // cannot be created or opened; errno says why
  };
  LockedFile() = default;
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  // Opens `name`, creating it (mode 0600) when missing, and takes the lock
  // without waiting. A file removed or replaced at the path while the lock
  // was taken is let go and the new one opened, so the lock held is always
  // on the file the path names.
  Opening open(const std::string& name);
  bool isOpen() const;
  // Everything the file holds; false on a read error.
  bool readAll(std::vector<uint8_t>& bytes);
  // Writes at an offset; true when every byte was written.
  bool writeAt(long long offset, const uint8_t* data, size_t size);
  bool truncate(long long length);
  // Pushes the file's data to the disk (fdatasync, FlushFileBuffers).
  bool syncData();
  // Removes the file at the path while still holding the lock, then closes
  // it; false when the file could not be removed (it is closed all the same).
  bool removeAndClose();
  // Closes the file and lets go of the lock; the file stays.
  void close();

 private:
  std::string name_;
#ifdef _WIN32
  void* handle_ = nullptr;  // HANDLE
#else
  int fd_ = -1;
#endif
};
