#include "paging.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileio.h"
#include "state.h"

bool readMap() {
  if (std::fseek(archiveFile, static_cast<long>(mapOffset), SEEK_SET) != 0) return false;
  return readPlane(archiveFile, mapCells);
}

// Another program refuses a map file of any length but 8192, so a longer
// file is cut; the data goes to the disk at once, not at shutdown.
bool saveMap() {
  std::clearerr(mapFile);  // a failed save before must not fail this one
  if (std::fseek(mapFile, 0, SEEK_SET) != 0) return false;
  if (!writePlane(mapFile, mapCells)) return false;
  if (std::fflush(mapFile) != 0) return false;
  struct stat status;
  if (fstat(fileno(mapFile), &status) != 0) return false;
  if (S_ISREG(status.st_mode) && status.st_size > planeBytes &&
      ftruncate(fileno(mapFile), planeBytes) != 0)
    return false;
  return flushAndSync(mapFile);
}

static void showMapAt(int index) {
  mapIndex = index;
  mapOffset = archiveOffset(archiveHeader, mapEntries[mapIndex]);
  readMap();  // every map entry lies inside the archive; nothing to report
}

void nextMap() {
  int index = mapIndex + 1;
  if (index == mapCount) index = 0;
  showMapAt(index);
}

void previousMap() {
  int index = mapIndex - 1;
  if (index == -1) index = mapCount - 1;
  showMapAt(index);
}
