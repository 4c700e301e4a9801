#include "viewer_session.h"

#include <memory>

ViewerSession viewer;

void resetViewerSession() {
  closeFiles();
  // Built again in place, as the editor's session is: a member added with
  // its starting value is reset with the rest.
  std::destroy_at(&viewer);
  std::construct_at(&viewer);
  resetMapCursor();
}

void closeFiles() {
  // The archive is only read, and each SAVE synced the map file.
  if (viewer.archiveFile) (void)std::fclose(viewer.archiveFile);
  if (viewer.mapFile) (void)std::fclose(viewer.mapFile);
  viewer.archiveFile = nullptr;
  viewer.mapFile = nullptr;
}
