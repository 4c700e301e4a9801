// What painting costs the editor: a fill of 4,096 cells, a region fill of
// 4,096 cells and a paste of a 64 x 64 block, each as the key's whole action
// (the cells written through the history, the view redrawn) plus its
// present at scale 4 (the changed pixels found and scaled into a window's
// picture, as the window backend does before handing them to the window
// system). The yardsticks, in the same run: a plane switch, presented the
// same way, and a plain memset of the window bytes a whole-map change
// presents (what the machine's memory takes at the least). And the
// history's memory after 10,000 whole-map fills: what it counts and the
// process's peak resident size.
#include <benchmark/benchmark.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstring>
#include <vector>

#include "cell_block.h"
#include "clipboard.h"
#include "dispatch.h"
#include "editor_session.h"
#include "graphics.h"
#include "headless.h"
#include "history.h"
#include "keys.h"
#include "kit.h"
#include "map_screen.h"
#include "widget_registry.h"
#include "painting.h"

namespace {

constexpr int presentScale = 4;
constexpr int16_t keyF = 0x2166;

void prepare(int plane) {
  headless::reset();
  resetEditorSession();
  createWidgets();
  setGraphicsMode();
  clearPlanes(session.planes);
  session.currentPlane = static_cast<int16_t>(plane);
  standardRedraw();
}

InputEvent keyEvent(int16_t key, int16_t flags = 0) {
  InputEvent event;
  event.kind = KeyInput;
  event.x = event.y = -1;
  event.key = key;
  event.flags = flags;
  return event;
}

// What the window backend does with the changed pixels before the window
// system gets them.
void presentAtScale4() {
  static std::vector<uint32_t> window(static_cast<size_t>(screenWidth) * screenHeight * presentScale * presentScale);
  static uint32_t lookup[256];
  kit::buildColourLookup(lookup);
  kit::Rect changed[kit::maxChangedRects];
  const int count = kit::takeChangedRects(changed);
  for (int i = 0; i < count; ++i)
    kit::renderScaled(lookup, changed[i], presentScale, window.data(), screenWidth * presentScale);
  benchmark::DoNotOptimize(window.data());
}

// Every timed action starts from an empty scenario shown as it is, so that
// it changes every cell it writes and every pixel of them is presented.
void emptyAgain(benchmark::State& state) {
  state.PauseTiming();
  clearPlanes(session.planes);
  standardRedraw();
  presentAtScale4();
  state.ResumeTiming();
}

// The timed part of each painting benchmark: the key's whole action and
// its present, from an empty scenario each time.
void timeKey(benchmark::State& state, int16_t key, int plane, const char* wroteNothing) {
  for (auto _ : state) {
    emptyAgain(state);
    dispatch(keyEvent(key), MainScreen);
    presentAtScale4();
  }
  if (session.planes[plane][63][63] == 0) state.SkipWithError(wroteNothing);
}

void BM_FillSelection(benchmark::State& state) {
  prepare(TerrainPlane);
  selectCells({0, 0, 63, 63});
  rememberBrush(TerrainPlane, 0);
  timeKey(state, keyF, TerrainPlane, "the fill wrote nothing");
}
BENCHMARK(BM_FillSelection)->Unit(benchmark::kMicrosecond);

void BM_FillRegion(benchmark::State& state) {
  prepare(TerrainPlane);
  rememberBrush(TerrainPlane, 0);
  timeKey(state, keyF, TerrainPlane, "the fill wrote nothing");
}
BENCHMARK(BM_FillRegion)->Unit(benchmark::kMicrosecond);

void BM_PasteWholeMap(benchmark::State& state) {
  prepare(OverlayPlane);
  CellBlock block{64, 64, std::vector<uint16_t>(6 * 64 * 64, 1)};
  putClipboardText(blockText(block));
  timeKey(state, keyCtrlV, OverlayPlane, "the paste wrote nothing");
}
BENCHMARK(BM_PasteWholeMap)->Unit(benchmark::kMicrosecond);

// The yardstick: a plane switch (Tab), the whole view redrawn in other
// colours and presented; the editor's costliest action before painting.
void BM_PlaneSwitch(benchmark::State& state) {
  prepare(MapPlane);
  for (int p = 0; p < 6; ++p)
    for (int x = 0; x < planeSide; ++x)
      for (int y = 0; y < planeSide; ++y) session.planes[p][x][y] = static_cast<uint16_t>((x + y + p) % 3 == 0);
  for (auto _ : state) {
    dispatch(keyEvent(keyTab), MainScreen);
    presentAtScale4();
  }
}
BENCHMARK(BM_PlaneSwitch)->Unit(benchmark::kMicrosecond);

// The second yardstick: the window rows a whole-map change presents at
// scale 4 (every pixel row of the view but its 64 grid lines, four window
// rows each), written with a plain memset.
void BM_MemsetOfAWholeMapPresent(benchmark::State& state) {
  static std::vector<uint32_t> window(static_cast<size_t>(screenWidth) * screenHeight * presentScale * presentScale);
  const size_t rowBytes = sizeof(uint32_t) * mapViewPixels * presentScale;
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (int y = 0; y < mapViewPixels; ++y) {
      if (y % cellPixels == 0) continue;
      for (int k = 0; k < presentScale; ++k)
        std::memset(window.data() + static_cast<size_t>(y * presentScale + k) * screenWidth * presentScale, value,
                    rowBytes);
    }
    benchmark::DoNotOptimize(window.data());
  }
  state.counters["MB"] = static_cast<double>(rowBytes) * (mapViewPixels - mapViewPixels / cellPixels) * presentScale / 1e6;
}
BENCHMARK(BM_MemsetOfAWholeMapPresent)->Unit(benchmark::kMicrosecond);

long peakResidentKB() {
#ifndef _WIN32
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
#else
  return 0;
#endif
}

// Run on its own (--benchmark_filter=History) for a clean peak.
void BM_HistoryOfWholeMapFills(benchmark::State& state) {
  for (auto _ : state) {
    prepare(TerrainPlane);
    selectCells({0, 0, 63, 63});
    for (int i = 0; i < 10000; ++i) {
      rememberBrush(TerrainPlane, i % 2);
      dispatch(keyEvent(keyF), MainScreen);
    }
  }
  state.counters["kept_steps"] = static_cast<double>(undoableSteps());
  state.counters["history_MB"] = static_cast<double>(historyBytes()) / (1 << 20);
  state.counters["peak_resident_MB"] = static_cast<double>(peakResidentKB()) / 1024;
  state.counters["bound_MB"] = static_cast<double>(historyMemoryLimit) / (1 << 20);
}
BENCHMARK(BM_HistoryOfWholeMapFills)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
