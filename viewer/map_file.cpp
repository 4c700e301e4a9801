#include "map_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "console.h"
#include "fileio.h"
#include "system_files.h"
#include "viewer_session.h"

namespace {

// The length of the file SAVE found at the path, for its status line.
long long foundLength = 0;

bool isRegular(FILE* file, long long& length) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  length = status.st_size;
  return true;
}

// The map file at the path now: the open stream while it still is that file,
// else the file there, or a new one when none is there. `created` tells the
// latter: a file made a moment ago holds nothing to lose.
FILE* fileAtPath(bool& created) {
  created = false;
  if (isFileAt(viewer.mapFile, viewer.mapFileName.c_str())) return viewer.mapFile;
  FILE* file = openFile(viewer.mapFileName.c_str(), "rb+");
  if (!file && errno == ENOENT) {
    file = openFile(viewer.mapFileName.c_str(), "wb+x");  // read back by the next SAVE
    created = file != nullptr;
  }
  if (!file) return nullptr;
  if (viewer.mapFile) (void)std::fclose(viewer.mapFile);  // each SAVE synced what it wrote
  viewer.mapFile = file;
  return file;
}

}  // namespace

bool openMapFile(const char* name, bool& created) {
  viewer.mapFileName = name;
  if (fileAtPath(created)) return true;
  sayIfInUse(name);
  return false;
}

void rememberMapFile() {
  long long length = 0;
  viewer.mapOnDiskKnown =
      viewer.mapFile && isRegular(viewer.mapFile, length) && streamDigest(viewer.mapFile, viewer.mapOnDiskDigest);
}

MapSave saveMap(bool overwrite) {
  bool created = false;
  FILE* file = fileAtPath(created);
  if (!file) return MapSave::Failed;
  long long length = 0;
  if (isRegular(file, length)) {
    // SAVE writes the 8192 bytes of a map over the start of the file: a file
    // of any other length (a Scenario file put there, say) would be ruined.
    if (length != 0 && length != planeBytes) {
      foundLength = length;
      return MapSave::NotAMapFile;
    }
    uint64_t digest = 0;
    if (!created && length != 0 && !overwrite &&
        (!viewer.mapOnDiskKnown || !streamDigest(file, digest) || digest != viewer.mapOnDiskDigest))
      return MapSave::ChangedOnDisk;
  }
  std::clearerr(file);  // a failed save before must not fail this one
  errno = 0;
  const bool saved = seekFile(file, 0, SEEK_SET) == 0 && writePlane(file, viewer.mapCells) && flushAndSync(file);
  if (!saved) {
    if (errno == 0) errno = EIO;  // a failure without errno still reads as one
    return MapSave::Failed;
  }
  rememberMapFile();
  return MapSave::Saved;
}

std::string saveStatusText(MapSave result, int error) {
  switch (result) {
    case MapSave::Saved:
      return "";
    case MapSave::ChangedOnDisk:
      return "The map file changed on disk: SAVE again to overwrite it";
    case MapSave::NotAMapFile:
      return formatted("Map file not saved: it is %lld bytes long, no map file", foundLength);
    case MapSave::Failed:
      break;
  }
  // Windows' sharing violation, which its C library has no words for.
  if (error == EBUSY) return "Map file not saved: it is in use by another program";
  return formatted("Map file not saved: %s", std::strerror(error));
}
