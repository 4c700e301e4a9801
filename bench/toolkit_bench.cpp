// What the kit costs per screen: repainting a map-like grid, and turning the
// framebuffer into the window's pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics.h"
#include "headless.h"
#include "kit.h"

namespace {

constexpr int cells = 64;
constexpr int cellSize = 7;

// The map view of the programs: 64 x 64 cells of 7 x 7 pixels, each filled
// in its colour, then the 128 grid lines over them.
void BM_RepaintMapGrid(benchmark::State& state) {
  headless::reset();
  setGraphicsMode();
  int frame = 0;
  for (auto _ : state) {
    for (int x = 0; x < cells; ++x)
      for (int y = 0; y < cells; ++y)
        fillBox(1, (x * 7 + y * 3 + frame) % 40 + 5, x * cellSize, y * cellSize, x * cellSize + cellSize - 1,
                y * cellSize + cellSize - 1);
    for (int i = 0; i < cells; ++i) {
      drawLine(1, 0, 0, i * cellSize, cells * cellSize - 1, i * cellSize);
      drawLine(1, 0, i * cellSize, 0, i * cellSize, cells * cellSize - 1);
    }
    ++frame;
    benchmark::DoNotOptimize(frameBuffer());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintMapGrid)->Unit(benchmark::kMicrosecond);

// Palette to ARGB lookup, then 640 x 480 pixels through it, each as a
// scale x scale block, with the drawn arrow over them: the work of showing
// the whole picture (a palette change) at window scales 1, 2 and 4.
void BM_FramebufferToWindow(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  headless::reset();
  setGraphicsMode();
  for (int y = 0; y < screenHeight; ++y) drawLine(1, y & 255, 0, y, screenWidth - 1, y);
  enterMouse();
  showCursor();
  kit::pointerMoved(320, 240);
  const int pitch = screenWidth * scale;
  std::vector<uint32_t> window(static_cast<size_t>(pitch) * screenHeight * scale);
  uint32_t lookup[256];
  for (auto _ : state) {
    kit::buildColourLookup(lookup);
    kit::renderScaled(lookup, {0, 0, screenWidth, screenHeight}, scale, window.data(), pitch);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(window.size()) * 4);
}
BENCHMARK(BM_FramebufferToWindow)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
