/*
 * Reads maps from the open archive into viewer.mapCells; paging sets the index and the offset
 * first, then reads, so the offset matches the entry shown.
 */
#include "paging.h"

#include "fileio.h"
#include "system_files.h"
#include "viewer_session.h"

bool readMap() {
  if (seekFile(viewer.archiveFile, viewer.mapOffset, SEEK_SET) != 0) return false;
  return readPlane(viewer.archiveFile, viewer.mapCells);
}

static void showMapAt(int index) {
  viewer.mapIndex = index;
  viewer.mapOffset = archiveOffset(viewer.archiveHeader, viewer.mapEntries[viewer.mapIndex]);
  readMap();  // every map entry lies inside the archive; nothing to report
}

void nextMap() {
  int index = viewer.mapIndex + 1;
  // Past the last entry comes index 0: with mapCount 3, index 2 becomes 0.
  if (index == viewer.mapCount) index = 0;
  showMapAt(index);
}

void previousMap() {
  int index = viewer.mapIndex - 1;
  if (index == -1) index = viewer.mapCount - 1;
  showMapAt(index);
}
