// What one press of NEXT costs apart from its 100 ms feedback: reading the
// next map from the archive and repainting the map view, the cursor box and
// the panel. Holding NEXT repeats exactly this.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "display.h"
#include "graphics.h"
#include "headless.h"
#include "paging.h"
#include "sample_data.h"
#include "viewer_state.h"

namespace {

// The sample archive, opened and indexed as start-up does.
bool openSampleArchive(const std::filesystem::path& path) {
  if (!writeFileBytes(path.string(), sampleArchive())) return false;
  resetViewerState();
  archiveFile = std::fopen(path.c_str(), "rb");
  std::vector<ArchiveEntry> index;
  if (!archiveFile || readArchiveIndex(archiveFile, archiveHeader, index) != ArchiveOk) return false;
  const long long length = std::filesystem::file_size(path);
  for (const ArchiveEntry& entry : index)
    if (isMapEntry(archiveHeader, entry, length)) mapEntries.push_back(entry);
  mapCount = static_cast<uint16_t>(mapEntries.size());
  return mapCount > 0;
}

void BM_PageTurn(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / "viewer_bench_general.mix";
  headless::reset();
  if (!openSampleArchive(path)) {
    state.SkipWithError("cannot write or read the sample archive");
    return;
  }
  setGraphicsMode();
  cursorX = 20;
  cursorY = 40;
  for (auto _ : state) {
    nextMap();
    drawMapGrid();
    drawCursorBox(cursorX, cursorY);
    drawCellPanel(cursorX, cursorY);
    benchmark::DoNotOptimize(frameBuffer()[7 * 20 + 1]);
  }
  state.SetItemsProcessed(state.iterations());
  resetViewerState();
  std::filesystem::remove(path);
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMicrosecond);

void BM_DrawMapGrid(benchmark::State& state) {
  headless::reset();
  resetViewerState();
  setGraphicsMode();
  drawSampleMap(1, mapCells);
  for (auto _ : state) {
    drawMapGrid();
    benchmark::DoNotOptimize(frameBuffer()[1]);
  }
}
BENCHMARK(BM_DrawMapGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
