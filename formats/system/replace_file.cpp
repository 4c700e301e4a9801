#include "replace_file.h"

#include <cerrno>
#include <string>

#include "fileio.h"
#include "system_files.h"

static bool failedForLackOfRoom() {
#ifdef EDQUOT
  if (errno == EDQUOT) return true;
#endif
  return errno == ENOSPC || errno == EFBIG;
}

ReplaceResult replaceFile(const char* path, const std::function<bool(FILE*)>& write, FILE** kept,
                          FILE** openOld) {
  // The file that writing to `path` would change: a symbolic link is followed.
  const std::string target = fullPath(path);
  const PathKind kind = pathKind(target);
  if (kind == PathKind::NotReplaceable) return CannotReplace;

  std::string scratch;
  bool keptOwner = true;
  FILE* file = createScratchBeside(target, scratch, kind == PathKind::Regular, keptOwner);
  // A file whose owner cannot be kept is written in place instead.
  if (!file) return !keptOwner || !failedForLackOfRoom() ? CannotReplace : ReplaceFailed;

  bool done = write(file) && flushAndSync(file);
  int savedErrno = errno;
  const bool closeOld = done && !openFilesCanBeReplaced && openOld && *openOld;
  if (closeOld) {
    (void)std::fclose(*openOld);  // it was only read from, for `write`
    *openOld = nullptr;
  }
  if (done && !renameOver(scratch.c_str(), target.c_str())) {
    done = false;
    savedErrno = errno;
    if (closeOld) *openOld = openFile(target.c_str(), "rb+");
  }
  if (!done) {
    (void)std::fclose(file);  // the scratch file goes anyway
    (void)removeFile(scratch.c_str());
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
