#include "replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "fileio.h"

namespace {

// The file that writing to `path` would change: a symbolic link is followed.
std::string resolvedTarget(const char* path) {
  char resolved[PATH_MAX];
  if (realpath(path, resolved)) return resolved;
  return path;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Syncs the folder so the rename itself survives a crash. Some file systems
// cannot sync a folder at all; that is no failure of ours.
bool syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  close(fd);
  return synced;
}

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool failedForLackOfRoom() { return errno == ENOSPC || errno == EDQUOT || errno == EFBIG; }

}  // namespace

ReplaceResult replaceFile(const char* path, const std::function<bool(FILE*)>& write, FILE** kept) {
  const std::string target = resolvedTarget(path);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && (!S_ISREG(old.st_mode) || old.st_nlink > 1)) return CannotReplace;

  std::string scratch = folderOf(target) + "/.replacing-XXXXXX";
  const int fd = mkstemp(scratch.data());
  if (fd < 0) return failedForLackOfRoom() ? ReplaceFailed : CannotReplace;
  // Mode and owner as the old file had them (or as a new file gets them);
  // a file whose owner cannot be kept is written in place instead.
  if (fchmod(fd, exists ? (old.st_mode & 07777) : newFileMode()) != 0 ||
      (exists && fchown(fd, old.st_uid, old.st_gid) != 0)) {
    close(fd);
    unlink(scratch.c_str());
    return CannotReplace;
  }
  FILE* file = fdopen(fd, "w+b");
  if (!file) {
    close(fd);
    unlink(scratch.c_str());
    return ReplaceFailed;
  }

  bool done = write(file) && flushAndSync(file);
  int savedErrno = errno;
  if (done && std::rename(scratch.c_str(), target.c_str()) != 0) {
    done = false;
    savedErrno = errno;
  }
  if (!done) {
    (void)std::fclose(file);  // the scratch file goes anyway
    unlink(scratch.c_str());
    errno = savedErrno;
    return ReplaceFailed;
  }
  // The new content is in place from here; a folder that cannot be synced
  // is reported, as the rename might not outlive a crash.
  const bool synced = syncFolder(folderOf(target));
  savedErrno = errno;
  if (kept)
    *kept = file;
  else
    (void)std::fclose(file);  // its data was synced before the rename
  errno = savedErrno;
  return synced ? FileReplaced : ReplaceFailed;
}
