#include "editor_support.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "graphics.h"
#include "headless.h"
#include "layout.h"
#include "fieldplan.h"
#include "editor_state.h"

namespace editortest {

namespace {

std::vector<char*> argvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

EditorRun runEditor(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"fieldplan"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = argvOf(all);
  EditorRun run;
  testing::internal::CaptureStdout();
  try {
    run.code = fieldplanMain(static_cast<int>(all.size()), argv.data());
  } catch (...) {
    std::fflush(stdout);
    run.output = testing::internal::GetCapturedStdout();
    ADD_FAILURE() << "the editor did not end; it printed:\n" << run.output;
    return run;
  }
  std::fflush(stdout);
  run.output = testing::internal::GetCapturedStdout();
  return run;
}

std::string runUntilScriptEnds(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"fieldplan"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = argvOf(all);
  testing::internal::CaptureStdout();
  int started = startEditor(static_cast<int>(all.size()), argv.data());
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

testing::AssertionResult textShown(int x, int y, const std::string& text, int foreground, int background,
                                   bool alone) {
  const int width = 8 * static_cast<int>(text.size());
  std::vector<uint8_t> before(static_cast<size_t>(width) * 14);
  for (int row = 0; row < 14; ++row)
    for (int col = 0; col < width; ++col) before[row * width + col] = pixelAt(x + col, y + row);
  std::vector<uint8_t> block(static_cast<size_t>(width) * 14 + 4);
  saveBlock(x, y, x + width - 1, y + 13, block.data());
  drawText(1, foreground, background, text.c_str(), x, y);
  int changed = 0;
  for (int row = 0; row < 14; ++row)
    for (int col = 0; col < width; ++col) changed += pixelAt(x + col, y + row) != before[row * width + col];
  putBlock(1, x, y, block.data());
  if (changed)
    return testing::AssertionFailure() << '"' << text << "\" is not at (" << x << ", " << y << "): " << changed
                                       << " pixels differ";
  if (!alone) return testing::AssertionSuccess();
  for (int row = 0; row < 14; ++row)
    for (int col = width; col < width + 8 && x + col < screenWidth; ++col)
      if (pixelAt(x + col, y + row) != background)
        return testing::AssertionFailure() << '"' << text << "\" at (" << x << ", " << y
                                           << ") is followed by more text";
  return testing::AssertionSuccess();
}

testing::AssertionResult areaIs(int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (pixelAt(x, y) != colour)
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(pixelAt(x, y))
                                           << ", not " << colour;
  return testing::AssertionSuccess();
}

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
  return {b->x + 5, b->y + 5};
}

Point ownerPoint(int box) { return {ownerBoxes[box]->x + 5, ownerBoxes[box]->y + 5}; }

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

FileSizeLimit::FileSizeLimit(long bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  oldCurrent_ = limit.rlim_cur;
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

void EditorTest::SetUp() {
  headless::reset();
  resetEditorState();
  createWidgets();  // as start-up does; tests of the dialogs use them without it
  InScratchDir::SetUp();
}

void EditorTest::TearDown() {
  resetEditorState();  // closes a file left open by a run that was cut short
  headless::reset();
  InScratchDir::TearDown();
}

}  // namespace editortest
