// plotshot's picture of a Scenario file, against fieldplan's map view of the
// same file with the same plane on top.
#include <gtest/gtest.h>

#include "editor_support.h"
#include "headless.h"
#include "picture_support.h"
#include "editor_session.h"

namespace editortest {
namespace {

using EditorPictureTest = EditorTest;

// Every plane has a band of cells of its own, and the bands overlap, so
// the plane on top decides what many cells show.
Bytes layeredScenario() {
  Planes layers;
  clearPlanes(layers);
  for (int plane = 0; plane < 6; ++plane)
    for (int y = 6 * plane; y < 6 * plane + 20; ++y)
      for (int x = 0; x < 64; x += 1 + plane) layers[plane][x][y] = static_cast<uint16_t>(plane == 0 ? x : 0x0100 + x);
  return buildScenario(layers);
}

TEST_F(EditorPictureTest, APictureOfAScenarioIsFieldplansMapViewWithThatPlaneOnTop) {
  ASSERT_TRUE(writeFileBytes("scen.dat", layeredScenario()));
  const struct {
    const char* plane;   // --plane, or nullptr
    const char* button;  // the plane's button in the editor, or nullptr
  } cases[] = {
      {nullptr, nullptr}, {"map", "MAP"},      {"overlay", "OVER."}, {"terrain", "TERR."},
      {"structures", "STRUCT"}, {"units", "UNITS"}, {"smudge", "SMDGE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plane ? c.plane : "no --plane");
    std::vector<std::string> args = {"scen.dat", "picture.png"};
    if (c.plane) args.insert(args.begin(), {"--plane", c.plane});
    const RunResult run = runPlotshot(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");

    headless::reset();
    if (c.button) clickButton(c.button);
    runUntilScriptEnds({"scen.dat"});
    EXPECT_TRUE(isMapView(readPng("picture.png"), 1, cursorX, cursorY));
  }
}

}  // namespace
}  // namespace editortest
