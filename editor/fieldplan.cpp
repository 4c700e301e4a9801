#include "fieldplan.h"

#include <cstdio>

#include "cell_panel.h"
#include "editor_colours.h"
#include "console.h"
#include "dispatch.h"
#include "display_check.h"
#include "fieldplan_help.h"
#include "file_chooser.h"
#include "fileio.h"
#include "graphics.h"
#include "history.h"
#include "painting.h"
#include "last_file.h"
#include "widget_registry.h"
#include "editor_session.h"
#include "recovery_journal.h"
#include "restore_question.h"
#include "scenario_file.h"
#include "scenario_refusal.h"
#include "stacked_planes.h"
#include "window_title.h"
#include "system_files.h"

// Opens an existing file for update, else creates it; never both on one
// name: the exclusive create fails on a file that exists but cannot be
// opened, so such a file is never emptied. A created file is open for
// reading too, so RELOAD works on it.
static FILE* openOrCreate(const char* name, bool& isNewFile) {
  isNewFile = false;
  if (FILE* file = openFileOrSayInUse(name, "rb+")) return file;
  FILE* file = openFile(name, "wb+x");
  isNewFile = file != nullptr;
  return file;
}

// A new file gets an empty scenario at once; an existing one is read only
// if it has the layout the editor can hold, and is left as it is otherwise.
static int loadOrCreate(const char* name) {
  bool isNewFile = false;
  session.file = openOrCreate(name, isNewFile);
  if (!session.file) {
    // Kept as the editor has always printed it, misspelling included.
    say("Can't open or create speficied file %s.\n", name);
    return exitFailure;
  }
  session.index.assign(session.planeCount, IndexEntry{});
  if (isNewFile) {
    clearPlanes(session.planes);
    buildNewIndex(session.header, session.index.data(), session.planeCount);
    if (saveScenario(session.file, session.header, session.index.data(), session.planes)) {
      rememberFileOnDisk();
      return keepRunning;
    }
    // Nobody else's data is in a file made a moment ago: leave no torn one behind.
    say("Couldn't write the new file %s.\n", name);
    useScenarioFile(nullptr);
    if (removeFile(name) != 0) say("It is left on disk, incomplete.\n");
    return exitFailure;
  }
  ScenarioCheck check = readScenarioIndex(session.file, session.header, session.index, session.planeCount, session.planeCount);
  if (check == ScenarioOk && !loadPlanes(session.file, session.index.data(), session.planes)) check = ScenarioReadError;
  if (check == ScenarioOk) {
    rememberFileOnDisk();
    return keepRunning;
  }
  say(scenarioRefusal(check, StartUpWording), name);
  useScenarioFile(nullptr);
  return exitFailure;
}

static int checkDisplay() {
  if (displayReady()) return keepRunning;
  useScenarioFile(nullptr);
  return exitFailure;
}

static void paintMainScreen() {
  setWidgetStyle(EditorStyle);
  mapTile->paint();
  for (const ButtonPlace& place : mainButtons) (*place.widget)->draw();
}

static void openEditorWindow() {
  setGraphicsMode();
  readPalette(session.savedPalette, 0, 255);
  buildEditorPalette(session.savedPalette, session.editorPalette);
  writePalette(session.editorPalette, 0, 255);
}

static void closeEditorWindow() {
  hideCursor();
  exitMouse();
  writePalette(session.savedPalette, 0, 255);
  restoreTextMode();
}

// The main screen, once the window is open and the mouse entered.
static int showEditor() {
  showCursor();
  drawMap();
  showCellInfo(cursorX, cursorY);
  drawCursorBox(cursorX, cursorY);
  return keepRunning;
}

int startEditor(int argc, char** argv) {
  resetEditorSession();
  createWidgets();
  if (argc < 2) {
    return refuseUsage(fieldplanHelp);
  }
  session.fileName = argv[1];
  int result = loadOrCreate(argv[1]);
  if (result == keepRunning) result = checkDisplay();
  if (result != keepRunning) return result;
  openJournal();
  if (journalWaitsForAnswer()) session.panelWarning = restoreQuestionText;

  openEditorWindow();
  updateWindowTitle();
  paintMainScreen();
  if (!startMouse()) {
    useScenarioFile(nullptr);
    return exitFailure;
  }
  return showEditor();
}

// Started without a file: the window opens on the file chooser, and a file
// chosen there is opened (or created) exactly as one named on the command
// line. A refused one shows its message in the chooser, which asks again.
// Without a display there is nothing to choose in: the usage line, as ever.
int startEditorWithChooser() {
  resetEditorSession();
  createWidgets();
  if (!detectCard()) return refuseUsage(fieldplanHelp);
  if (!displayReady()) return exitFailure;
  openEditorWindow();
  setWindowTitle("fieldplan - open a Scenario file");
  if (!startMouse()) return exitFailure;
  showCursor();
  FileChoice choice;
  choice.title = "fieldplan: choose a Scenario file, or type the name of a new one";
  choice.allowNew = true;
  const std::string last = rememberedFile(lastScenarioKey);
  if (!last.empty()) {
    choice.folder = folderOf(last);
    choice.selectName = lastPathComponent(last);
  }
  for (;;) {
    const std::optional<std::string> path = chooseFile(choice);
    if (!path) {
      closeEditorWindow();
      return exitSuccess;
    }
    std::string messages;
    std::string* const outer = copyMessagesTo(&messages);
    session.fileName = *path;
    const int result = loadOrCreate(path->c_str());
    copyMessagesTo(outer);
    if (result == keepRunning) {
      rememberFile(lastScenarioKey, *path);
      openJournal();
      if (journalWaitsForAnswer()) session.panelWarning = restoreQuestionText;
      hideCursor();
      fillBox(1, 0, 0, 0, screenWidth - 1, screenHeight - 1);  // as the graphics mode left it
      updateWindowTitle();
      paintMainScreen();
      return showEditor();
    }
    choice.folder = folderOf(*path);
    choice.selectName = lastPathComponent(*path);
    choice.message = messages;
  }
}

void runMainLoop() {
  if (journalWaitsForAnswer()) askToRestore();
  while (session.running) {
    // A stroke ends when its button goes up, not at the next event.
    if (strokeHeld() && !mouseButtonHeld()) {
      endStroke();
      closeStep();
    }
    waitEvent(session.event);
    dispatch(session.event, MainScreen);
  }
}

// Nothing is saved here: CLOSE leaves the file as the last SAVE wrote it.
void shutDownEditor() {
  closeEditorWindow();
  closeJournal();
  useScenarioFile(nullptr);
  say("Korvath Scenario Editor\nVersion 1.0\n");
  say("Made for the Korvath map makers by the fieldplan team.\n\n");
}

int fieldplanMain(int argc, char** argv) {
  CommandLine line = readCommandLine(argc, argv, fieldplanHelp);
  if (line.ended()) return finishConsole(line.exitCode);
  // Only a start with no argument at all chooses in the window: "--" alone
  // is still a command line without its operand.
  int result = argc == 1 ? startEditorWithChooser() : startEditor(line.argc(), line.argv());
  if (result == keepRunning) {
    runMainLoop();
    // A signal ends the editor at once, with its number as a shell reports
    // it; whatever it did not save stays unsaved.
    const int signal = endingSignal();
    shutDownEditor();
    result = signal != 0 ? 128 + signal : exitSuccess;
  }
  return finishConsole(result);
}
