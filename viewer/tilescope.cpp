#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive_maps.h"
#include "console.h"
#include "display.h"
#include "display_check.h"
#include "fileio.h"
#include "graphics.h"
#include "handle_event.h"
#include "map_file.h"
#include "paging.h"
#include "screen_colours.h"
#include "viewer_session.h"
#include "viewer_widgets.h"
#include "tilescope.h"
#include "tilescope_help.h"
#include "system_files.h"

namespace {

// Every failure after the usage check: its lines are already printed.
int failStartUp() {
  closeFiles();
  if (!viewer.createdMapFile.empty() && removeFile(viewer.createdMapFile.c_str()) != 0)
    say("The new map file %s could not be removed.\n", viewer.createdMapFile.c_str());
  viewer.createdMapFile.clear();
  return exitFailure;
}

// SAVE writes the 8192 bytes of a map over the start of the map file, so a
// file of any other length (a Scenario file given by mistake, say) is no map
// file, and writing it would ruin it: such a file is refused untouched. An
// empty file is a new map file; a device is written as it is.
int checkMapFileLength(const char* name) {
  struct stat status;
  if (fstat(fileno(viewer.mapFile), &status) != 0) {
    say("Can't read map file %s.\n", name);
    return failStartUp();
  }
  if (S_ISREG(status.st_mode) && status.st_size != 0 && status.st_size != planeBytes) {
    say("The map file %s is %lld bytes long: a map file holds 8192 bytes, or none.\n", name,
        static_cast<long long>(status.st_size));
    return failStartUp();
  }
  return 0;
}

// Start-up up to the first map read; prints and returns a non-zero exit
// code on failure, 0 when the display checks may follow.
int openArchiveAndMapFile(int argc, char** argv) {
  if (argc < 2) {
    return refuseUsage(tilescopeHelp);
  }
  const char* archivePath = argv[1];
  viewer.archiveFile = openFileOrSayInUse(archivePath, "rb");
  const char* mapName = argc == 3 ? argv[2] : "new.map";
  bool created = false;
  if (!openMapFile(mapName, created)) {
    say("Can't open map file\n");
    return failStartUp();
  }
  if (created) viewer.createdMapFile = mapName;
  if (!viewer.archiveFile) {
    say("Can't open file %s.\n", archivePath);
    return failStartUp();
  }
  if (sameFile(viewer.archiveFile, viewer.mapFile)) {
    say("The map file is the archive %s itself: the archive is never written.\n", archivePath);
    return failStartUp();
  }
  viewer.archiveName = lastPathComponent(archivePath);

  ArchiveMaps archive;
  if (!readArchiveMaps(viewer.archiveFile, archivePath, archive)) return failStartUp();
  viewer.archiveHeader = archive.header;
  for (uint32_t record : archive.mapRecords) viewer.mapEntries.push_back(archive.index[record]);
  viewer.mapCount = static_cast<uint16_t>(viewer.mapEntries.size());

  viewer.mapOffset = archiveOffset(viewer.archiveHeader, viewer.mapEntries[0]);
  if (!readMap()) {
    say("Can't read file %s.\n", archivePath);
    return failStartUp();
  }
  if (const int code = checkMapFileLength(mapName)) return code;
  rememberMapFile();
  return 0;
}

bool enterGraphics() {
  setGraphicsMode();
  showWindowTitle();
  readPalette(viewer.savedPalette, 0, 255);
  buildPalette(viewer.savedPalette, {}, viewer.viewerPalette);  // the screen's colours only
  writePalette(viewer.viewerPalette, 0, 255);

  setWidgetStyle(ViewerStyle);
  mapTile->paint();
  closeButton->draw();
  saveButton->draw();
  nextButton->draw();
  prevButton->draw();
  if (!startMouse()) return false;
  showCursor();

  drawShownMap();
  drawCellPanel(cursorX, cursorY);
  drawCursorBox(cursorX, cursorY);
  return true;
}

void runMainLoop() {
  InputEvent event;
  while (viewer.running) {
    waitEvent(event);
    // The window's close button ends the viewer as CLOSE does; so does a
    // signal.
    if (event.kind == NoInput || event.kind == CloseInput)
      viewer.running = 0;
    else
      handleEvent(event);
  }
}

void shutDown() {
  hideCursor();
  exitMouse();
  writePalette(viewer.savedPalette, 0, 255);
  restoreTextMode();
  closeFiles();
  say("Korvath Map Viewer\nVersion .5\n");
  say("Rebuilt for today's desktops by the map tools team.\n");
  say("\n");
}

}  // namespace

static int runTilescope(int argc, char** argv) {
  createViewerWidgets();
  resetViewerSession();
  if (int code = openArchiveAndMapFile(argc, argv)) return code;
  if (!displayReady()) return failStartUp();
  if (!enterGraphics()) return failStartUp();
  runMainLoop();
  const int signal = endingSignal();  // a signal ends it with 128 + its number
  shutDown();
  return signal != 0 ? 128 + signal : exitSuccess;
}

int tilescopeMain(int argc, char** argv) {
  CommandLine line = readCommandLine(argc, argv, tilescopeHelp);
  return finishConsole(line.ended() ? line.exitCode : runTilescope(line.argc(), line.argv()));
}
