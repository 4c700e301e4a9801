#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "archive_maps.h"
#include "console.h"
#include "display.h"
#include "display_check.h"
#include "file_chooser.h"
#include "fileio.h"
#include "graphics.h"
#include "handle_event.h"
#include "last_file.h"
#include "map_file.h"
#include "paging.h"
#include "screen_colours.h"
#include "viewer_session.h"
#include "viewer_widgets.h"
#include "tilescope.h"
#include "tilescope_help.h"
#include "system_files.h"

namespace {

// A map file this run created is removed again when it is given up.
void dropCreatedMapFile() {
  if (!viewer.createdMapFile.empty() && removeFile(viewer.createdMapFile.c_str()) != 0)
    say("The new map file %s could not be removed.\n", viewer.createdMapFile.c_str());
  viewer.createdMapFile.clear();
}

// Every failure after the usage check: its lines are already printed.
int failStartUp() {
  closeFiles();
  dropCreatedMapFile();
  return exitFailure;
}

// SAVE writes the 8192 bytes of a map over the start of the map file, so a
// file of any other length (a Scenario file given by mistake, say) is no map
// file, and writing it would ruin it: such a file is refused untouched. An
// empty file is a new map file; a device is written as it is.
bool mapFileLengthFits(const char* name) {
  struct stat status;
  if (fstat(fileno(viewer.mapFile), &status) != 0) {
    say("Can't read map file %s.\n", name);
    return false;
  }
  if (S_ISREG(status.st_mode) && status.st_size != 0 && status.st_size != planeBytes) {
    say("The map file %s is %lld bytes long: a map file holds 8192 bytes, or none.\n", name,
        static_cast<long long>(status.st_size));
    return false;
  }
  return true;
}

bool mapFileIsNotTheArchive(const char* archivePath) {
  if (!sameFile(viewer.archiveFile, viewer.mapFile)) return true;
  say("The map file is the archive %s itself: the archive is never written.\n", archivePath);
  return false;
}

// The map file at `name`, opened or created; false when neither works.
bool openOrCreateMapFile(const char* name) {
  bool created = false;
  if (!openMapFile(name, created)) {
    say("Can't open map file\n");
    return false;
  }
  if (created) viewer.createdMapFile = name;
  return true;
}

// The open archive's index and its first map.
bool readArchive(const char* archivePath) {
  viewer.archiveName = lastPathComponent(archivePath);
  ArchiveMaps archive;
  if (!readArchiveMaps(viewer.archiveFile, archivePath, archive)) return false;
  viewer.archiveHeader = archive.header;
  for (uint32_t record : archive.mapRecords) viewer.mapEntries.push_back(archive.index[record]);
  viewer.mapCount = static_cast<uint16_t>(viewer.mapEntries.size());

  viewer.mapOffset = archiveOffset(viewer.archiveHeader, viewer.mapEntries[0]);
  if (!readMap()) {
    say("Can't read file %s.\n", archivePath);
    return false;
  }
  return true;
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
  if (!openOrCreateMapFile(mapName)) return failStartUp();
  if (!viewer.archiveFile) {
    say("Can't open file %s.\n", archivePath);
    return failStartUp();
  }
  if (!mapFileIsNotTheArchive(archivePath) || !readArchive(archivePath) || !mapFileLengthFits(mapName))
    return failStartUp();
  rememberMapFile();
  return 0;
}

// The messages `step` prints, kept from the console's copy for the chooser.
template <typename Step>
bool stepShown(std::string& messages, Step step) {
  messages.clear();
  std::string* const outer = copyMessagesTo(&messages);
  const bool done = step();
  copyMessagesTo(outer);
  return done;
}

// Started without a file, the archive is chosen in the window and checked
// as one named on the command line; a refused one shows its message and is
// chosen again. False when the user cancelled.
bool chooseArchive(std::string& archivePath) {
  FileChoice choice;
  choice.title = "tilescope: choose the game archive";
  const std::string last = rememberedFile(lastArchiveKey);
  if (!last.empty()) {
    choice.folder = folderOf(last);
    choice.selectName = lastPathComponent(last);
  }
  setWindowTitle("tilescope - choose the game archive");
  for (;;) {
    const std::optional<std::string> path = chooseFile(choice);
    if (!path) return false;
    const bool read = stepShown(choice.message, [&] {
      viewer.archiveFile = openFile(path->c_str(), "rb");
      if (!viewer.archiveFile) say("Can't open file %s.\n", path->c_str());
      return viewer.archiveFile && readArchive(path->c_str());
    });
    if (read) {
      archivePath = *path;
      return true;
    }
    closeFiles();
    viewer.mapEntries.clear();
    choice.folder = folderOf(*path);
    choice.selectName = lastPathComponent(*path);
  }
}

// Then the map file, beside the archive, with new.map offered as a name.
bool chooseMapFile(const std::string& archivePath) {
  FileChoice choice;
  choice.title = "tilescope: choose the map file SAVE writes, or type a new name";
  choice.folder = folderOf(archivePath);
  choice.suggestName = "new.map";
  choice.allowNew = true;
  setWindowTitle("tilescope - choose the map file");
  for (;;) {
    const std::optional<std::string> path = chooseFile(choice);
    if (!path) return false;
    const bool opened = stepShown(choice.message, [&] {
      return openOrCreateMapFile(path->c_str()) && mapFileIsNotTheArchive(archivePath.c_str()) &&
             mapFileLengthFits(path->c_str());
    });
    if (opened) {
      rememberMapFile();
      return true;
    }
    if (viewer.mapFile) (void)std::fclose(viewer.mapFile);  // nothing was written to it
    viewer.mapFile = nullptr;
    dropCreatedMapFile();
    choice.folder = folderOf(*path);
    choice.selectName = lastPathComponent(*path);
    choice.suggestName.clear();
  }
}

void openViewerWindow() {
  setGraphicsMode();
  readPalette(viewer.savedPalette, 0, 255);
  buildPalette(viewer.savedPalette, {}, viewer.viewerPalette);  // the screen's colours only
  writePalette(viewer.viewerPalette, 0, 255);
  setWidgetStyle(ViewerStyle);
}

void closeViewerWindow() {
  hideCursor();
  exitMouse();
  writePalette(viewer.savedPalette, 0, 255);
  restoreTextMode();
}

void paintViewer() {
  showWindowTitle();
  mapTile->paint();
  closeButton->draw();
  saveButton->draw();
  nextButton->draw();
  prevButton->draw();
}

// The map and its panel, once the mouse is entered.
void showMap() {
  showCursor();
  drawShownMap();
  drawCellPanel(cursorX, cursorY);
  drawCursorBox(cursorX, cursorY);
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
  closeViewerWindow();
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
  openViewerWindow();
  paintViewer();
  if (!startMouse()) return failStartUp();
  showMap();
  runMainLoop();
  shutDown();
  return exitSuccess;
}

// Started without a file: archive and map file are chosen in the window.
// Cancel ends the viewer with nothing created. Without a display there is
// nothing to choose in: the usage line, as ever.
static int runTilescopeWithChooser() {
  createViewerWidgets();
  resetViewerSession();
  if (!detectCard()) return refuseUsage(tilescopeHelp);
  if (!displayReady()) return exitFailure;
  openViewerWindow();
  if (!startMouse()) return exitFailure;
  showCursor();
  std::string archivePath;
  if (!chooseArchive(archivePath) || !chooseMapFile(archivePath)) {
    closeFiles();
    closeViewerWindow();
    return exitSuccess;
  }
  rememberFile(lastArchiveKey, archivePath);
  hideCursor();
  fillBox(1, 0, 0, 0, screenWidth - 1, screenHeight - 1);  // as the graphics mode left it
  paintViewer();
  showMap();
  runMainLoop();
  const int signal = endingSignal();  // a signal ends it with 128 + its number
  shutDown();
  return signal != 0 ? 128 + signal : exitSuccess;
}

int tilescopeMain(int argc, char** argv) {
  CommandLine line = readCommandLine(argc, argv, tilescopeHelp);
  if (line.ended()) return finishConsole(line.exitCode);
  // Only a start with no argument at all chooses in the window: "--" alone
  // is still a command line without its operand.
  return finishConsole(argc == 1 ? runTilescopeWithChooser() : runTilescope(line.argc(), line.argv()));
}
