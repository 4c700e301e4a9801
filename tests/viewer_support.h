// Shared by the viewer's tests: a scratch directory per test as the current
// directory, runs of the viewer on the headless backend, and checks of what
// is on screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "sample_data.h"
#include "test_support.h"

namespace viewertest {

struct Cell {
  int x, y;
  uint16_t value;
};
// A map's 8192 bytes: every cell `fill`, then the cells listed.
Bytes mapBytes(uint16_t fill, std::initializer_list<Cell> cells = {});
// An archive of map entries only, back to back.
Bytes archiveOfMaps(const std::vector<Bytes>& maps);

using ViewerRun = InProcessRun;
// A whole run: the script must end the viewer.
ViewerRun runViewer(const std::vector<std::string>& args);
// Runs until the viewer waits for input the script no longer holds; the
// viewer is then still on screen, its state and files as it left them.
void runUntilScriptEnds(const std::vector<std::string>& args);


// Click points of the viewer's buttons.
constexpr int closeX = 570, closeY = 280;
constexpr int saveX = 570, saveY = 330;
constexpr int nextX = 570, nextY = 380;
constexpr int prevX = 510, prevY = 380;

// Each test runs in a scratch directory of its own, on a freshly reset backend.
class ViewerTest : public InScratchDir {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace viewertest
