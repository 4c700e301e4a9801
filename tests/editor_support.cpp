/*
 * Runs the editor in-process for the tests. runEditor runs a whole program to its exit code.
 * runUntilScriptEnds and editorEnds instead call startEditor and runMainLoop themselves, so the
 * editor stays open when the scripted input runs out. The click helpers turn button labels,
 * palette boxes, owner boxes and map cells into screen points taken from the widgets that
 * createWidgets builds. EditorTest resets the headless backend and the editor session on both
 * sides of each test, and FileSizeLimit caps file growth for the life of a scope.
 */
#include "editor_support.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstring>

#include "graphics.h"
#include "headless.h"
#include "widget_registry.h"
#include "fieldplan.h"
#include "editor_session.h"

namespace editortest {

EditorRun runEditor(const std::vector<std::string>& args) { return runInProcess(fieldplanMain, "fieldplan", args); }

std::string runUntilScriptEnds(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"fieldplan"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = argvOf(all);
  testing::internal::CaptureStdout();
  // argv[0] is "fieldplan", as in a real run. Any result other than keepRunning means start-up
  // already ended, so there is no main loop left to run.
  int started = startEditor(static_cast<int>(all.size()), argv.data());
  // Flush before reading the capture so that output still buffered in stdout is included.
  std::fflush(stdout);
  std::string output = testing::internal::GetCapturedStdout();
  if (started != keepRunning) {
    ADD_FAILURE() << "start-up ended with " << started << ":\n" << output;
    return output;
  }
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted) << "the script should run out first";
  return output;
}

void emptyPlanes(Planes& planes) { clearPlanes(planes); }

Bytes emptyScenario() {
  Planes planes;
  clearPlanes(planes);
  return buildScenario(planes);
}

// Labels in mainButtons may start with '^', which is not drawn. Adding 27 and 12 puts the point in
// the middle of the 55-pixel-wide button.
Point buttonPoint(const char* label) {
  for (const ButtonPlace& place : mainButtons) {
    std::string shown = place.label;
    if (shown[0] == '^') shown.erase(0, 1);
    if (shown == label) return {place.x + 27, place.y + 12};
  }
  ADD_FAILURE() << "no button " << label;
  return {0, 0};
}

Point boxPoint(int plane, int box) {
  SmallButton* b = chooserBoxes(plane)[box];
  // Boxes are 10 pixels wide, so +5 is their middle.
  return {b->x + 5, b->y + 5};
}

Point ownerPoint(int box) { return {ownerBoxes[box]->x + 5, ownerBoxes[box]->y + 5}; }

// Map cells are 7 pixels square, and 64 of them fill the 448-pixel map tile. Adding 3 lands in the
// middle of the cell.
Point cellPoint(int x, int y) { return {7 * x + 3, 7 * y + 3}; }

void clickButton(const char* label) {
  Point p = buttonPoint(label);
  headless::click(p.x, p.y);
}

void clickCell(int x, int y, int buttons) {
  Point p = cellPoint(x, y);
  headless::click(p.x, p.y, buttons);
}

void pick(int plane, int box) {
  Point p = boxPoint(plane, box);
  headless::click(p.x, p.y);
}

#ifndef _WIN32
FileSizeLimit::FileSizeLimit(long bytes) {
  rlimit limit{};
  // Only the soft limit changes and the hard limit stays. That lets the destructor raise the soft
  // limit back.
  getrlimit(RLIMIT_FSIZE, &limit);
  oldCurrent_ = limit.rlim_cur;
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(oldCurrent_);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, oldHandler_);
}
#endif

void EditorTest::SetUp() {
  headless::reset();
  resetEditorSession();
  createWidgets();  // as start-up does; tests of the dialogs use them without it
  InScratchDir::SetUp();
}

void EditorTest::TearDown() {
  resetEditorSession();  // closes a file left open by a run that was cut short
  headless::reset();
  InScratchDir::TearDown();
}

// Returns true only if the main loop returns and shutdown runs. A script that runs out first gives
// false and leaves the editor up. Printed output is thrown away.
bool editorEnds() {
  std::vector<std::string> args = {"fieldplan", "scen.dat"};
  std::vector<char*> argv = {args[0].data(), args[1].data()};
  testing::internal::CaptureStdout();
  bool ended = false;
  if (startEditor(2, argv.data()) == keepRunning) {
    try {
      runMainLoop();
      shutDownEditor();
      ended = true;
    } catch (const headless::ScriptExhausted&) {
    }
  }
  std::fflush(stdout);
  testing::internal::GetCapturedStdout();
  return ended;
}

}  // namespace editortest
