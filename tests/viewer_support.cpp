/*
 * Builds map and archive bytes for the viewer tests and runs tilescopeMain in-process, either to
 * its end or until the headless script runs out. SetUp and TearDown reset the backend and the
 * viewer session around each test's scratch directory, so no run sees another's state.
 */
#include "viewer_support.h"


#include "graphics.h"
#include "headless.h"
#include "tilescope.h"
#include "viewer_session.h"

namespace viewertest {

Bytes mapBytes(uint16_t fill, std::initializer_list<Cell> cells) {
  Plane plane;
  for (auto& column : plane)
    for (auto& cell : column) cell = fill;
  for (const Cell& cell : cells) plane[cell.x][cell.y] = cell.value;
  return planeBytesOf(plane);
}

Bytes archiveOfMaps(const std::vector<Bytes>& maps) {
  std::vector<ArchiveItem> items;
  for (const Bytes& map : maps) items.push_back({.id = 0, .data = map});
  return buildArchive(items);
}

ViewerRun runViewer(const std::vector<std::string>& args) { return runInProcess(tilescopeMain, "tilescope", args); }

void runUntilScriptEnds(const std::vector<std::string>& args) {
  std::vector<std::string> all{"tilescope"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = argvOf(all);
  // The script running dry throws ScriptExhausted out of tilescopeMain; any other end, a normal
  // return included, fails the test.
  EXPECT_THROW(tilescopeMain(static_cast<int>(all.size()), argv.data()), headless::ScriptExhausted);
}

void ViewerTest::SetUp() {
  headless::reset();
  resetViewerSession();
  InScratchDir::SetUp();
}

void ViewerTest::TearDown() {
  resetViewerSession();  // closes the files of a run left on screen
  headless::reset();
  InScratchDir::TearDown();
}

}  // namespace viewertest
