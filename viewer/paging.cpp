#include "paging.h"

#include "fileio.h"
#include "viewer_state.h"

bool readMap() {
  if (std::fseek(archiveFile, static_cast<long>(mapOffset), SEEK_SET) != 0) return false;
  return readPlane(archiveFile, mapCells);
}

// Start-up accepted the map file only empty or 8192 bytes long, so this
// overwrites a whole map or fills an empty file; the data goes to the disk at
// once, not at shutdown.
bool saveMap() {
  std::clearerr(mapFile);  // a failed save before must not fail this one
  if (std::fseek(mapFile, 0, SEEK_SET) != 0) return false;
  if (!writePlane(mapFile, mapCells)) return false;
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
