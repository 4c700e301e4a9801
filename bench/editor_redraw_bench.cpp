// The editor's full standard redraw (map view, cursor box, panel) on a busy
// scenario: what every edit and every plane change costs.
#include <benchmark/benchmark.h>

#include "cell_panel.h"
#include "dispatch.h"
#include "graphics.h"
#include "headless.h"
#include "stacked_planes.h"
#include "sample_data.h"
#include "editor_session.h"

namespace {

// Something on every plane of every cell, so each cell is filled.
void fillBusyScenario() {
  Bytes file = sampleScenario();
  for (int k = 0; k < 6; ++k) planeFromBytes(&file[54 + 8192 * k], session.planes[k]);
  for (int x = 0; x < planeSide; ++x)
    for (int y = 0; y < planeSide; ++y) {
      session.planes[0][x][y] = static_cast<uint16_t>((x * 7 + y) % 90);
      if ((x + y) % 3 == 0) session.planes[1][x][y] = 1 + (x % 28);
      if ((x * y) % 5 == 0) session.planes[3][x][y] = 0x0100 + (y % 60);
    }
}

void prepare(int plane) {
  headless::reset();
  resetEditorSession();
  setGraphicsMode();
  fillBusyScenario();
  session.currentPlane = static_cast<int16_t>(plane);
  cursorX = 31;
  cursorY = 17;
}

void BM_StandardRedraw(benchmark::State& state) {
  prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    standardRedraw();
    benchmark::DoNotOptimize(frameBuffer()[7 * 31 + 1]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StandardRedraw)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_DrawMapOnly(benchmark::State& state) {
  prepare(0);
  for (auto _ : state) {
    drawMap();
    benchmark::DoNotOptimize(frameBuffer()[1]);
  }
}
BENCHMARK(BM_DrawMapOnly)->Unit(benchmark::kMicrosecond);

void BM_ShowCellInfo(benchmark::State& state) {
  prepare(3);
  for (auto _ : state) {
    showCellInfo(cursorX, cursorY);
    benchmark::DoNotOptimize(frameBuffer()[480 + 640 * 50]);
  }
}
BENCHMARK(BM_ShowCellInfo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
