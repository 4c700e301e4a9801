// Shared by the editor's tests: a scratch directory per test, runs of the
// editor on the headless backend, click points, and checks of the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sample_data.h"
#include "test_support.h"

namespace editortest {

// The editor's letter keys as typed: scan code high byte, character low byte.
constexpr uint16_t keyE = 0x1265;
constexpr uint16_t keyK = 0x256B;
constexpr uint16_t keyR = 0x1372;
constexpr uint16_t keyS = 0x1F73;
constexpr uint16_t keyT = 0x1474;
constexpr uint16_t keyShiftT = 0x1454;

using EditorRun = InProcessRun;
// A whole run; the script must end the editor.
EditorRun runEditor(const std::vector<std::string>& args);
// Starts the editor and runs it until it waits for input the script no
// longer holds; it is then still on screen, with its state and file as it
// left them. Returns what start-up printed.
std::string runUntilScriptEnds(const std::vector<std::string>& args);

// Planes of an empty scenario, and a Scenario file of given planes.
void emptyPlanes(Planes& planes);
Bytes emptyScenario();


struct Point {
  int x, y;
};
// The middle of a main-screen button, of a palette box and of an owner box.
Point buttonPoint(const char* label);  // as drawn: "CLOSE", "OVER.", ...
Point boxPoint(int plane, int box);
Point ownerPoint(int box);
// A point inside map cell (x, y).
Point cellPoint(int x, int y);

// Script steps in terms of the screen.
// Runs the editor on scen.dat until it ends (true) or waits for input the
// script no longer holds (false: it is still on screen).
bool editorEnds();
void clickButton(const char* label);
void clickCell(int x, int y, int buttons = 1);
void pick(int plane, int box);  // a left click on a palette box

// While it lives, files of this process cannot grow past `bytes`: writes
// beyond fail (SIGXFSZ ignored), as on a full disk. Windows has no such
// limit: tests that use it are left out there (#ifndef _WIN32).
#ifndef _WIN32
class FileSizeLimit {
 public:
  explicit FileSizeLimit(long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long oldCurrent_;  // rlim_t
  void (*oldHandler_)(int);
};
#endif

// Each test runs in a scratch directory of its own, on a freshly reset backend.
class EditorTest : public InScratchDir {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace editortest
