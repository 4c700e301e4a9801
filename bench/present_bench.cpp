// The window backend alone showing the whole picture: a palette change makes
// every pixel change, and the next wait shows it. Needs a display; run it
// through screen_cost.py, which gives it a 3840 x 2160 Xvfb (scale 4).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "graphics.h"

namespace {

void BM_FullFramePresent(benchmark::State& state) {
  setWindowTitle("present_bench");
  if (detectCard() == 0) {
    state.SkipWithError("no display");
    return;
  }
  setGraphicsMode();
  for (int y = 0; y < screenHeight; ++y) drawLine(1, y & 255, 0, y, screenWidth - 1, y);
  uint8_t palette[paletteBytes];
  readPalette(palette, 0, 255);
  delayMs(0);
  int frame = 0;
  for (auto _ : state) {
    palette[0] = static_cast<uint8_t>(++frame & 63);
    writePalette(palette, 0, 0);
    delayMs(0);  // shows the screen
  }
  restoreTextMode();
}
BENCHMARK(BM_FullFramePresent)->Unit(benchmark::kMicrosecond);

}  // namespace
