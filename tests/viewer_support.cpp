#include "viewer_support.h"


#include "graphics.h"
#include "headless.h"
#include "tilescope.h"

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

static std::vector<char*> argvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

ViewerRun runViewer(const std::vector<std::string>& args) {
  std::vector<std::string> all{"tilescope"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = argvOf(all);
  ViewerRun run;
  testing::internal::CaptureStdout();
  try {
    run.code = tilescopeMain(static_cast<int>(all.size()), argv.data());
  } catch (...) {
    run.output = testing::internal::GetCapturedStdout();
    throw;
  }
  run.output = testing::internal::GetCapturedStdout();
  return run;
}

void runUntilScriptEnds(const std::vector<std::string>& args) {
  std::vector<std::string> all{"tilescope"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = argvOf(all);
  EXPECT_THROW(tilescopeMain(static_cast<int>(all.size()), argv.data()), headless::ScriptExhausted);
}

testing::AssertionResult textShown(int x, int y, const std::string& text, int foreground,
                                   int background, bool cellAfter) {
  const int width = 8 * static_cast<int>(text.size() + (cellAfter ? 1 : 0)), height = 14;
  std::vector<uint8_t> shown(static_cast<size_t>(width * height) + 4);
  saveBlock(x, y, x + width - 1, y + height - 1, shown.data());
  std::vector<uint8_t> screen(frameBuffer(), frameBuffer() + screenWidth * screenHeight);

  fillBox(1, background, x, y, x + width - 1, y + height - 1);
  drawText(1, foreground, background, text.c_str(), x, y);
  int firstDifference = -1;
  for (int row = 0; row < height && firstDifference < 0; ++row)
    for (int column = 0; column < width; ++column)
      if (pixelAt(x + column, y + row) != screen[(y + row) * screenWidth + x + column]) {
        firstDifference = row * width + column;
        break;
      }
  putBlock(1, x, y, shown.data());

  if (firstDifference < 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\"" << text << "\" is not what is shown at (" << x << ", "
                                     << y << "): first difference at (" << x + firstDifference % width
                                     << ", " << y + firstDifference / width << ")";
}

testing::AssertionResult areaIs(int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (pixelAt(x, y) != colour)
        return testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int(pixelAt(x, y)) << ", not " << colour;
  return testing::AssertionSuccess();
}

void ViewerTest::SetUp() {
  headless::reset();
  InScratchDir::SetUp();
}

}  // namespace viewertest
