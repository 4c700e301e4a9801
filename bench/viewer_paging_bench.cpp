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
#include "viewer_session.h"

namespace {

// The sample archive, opened and indexed as start-up does.
bool openSampleArchive(const std::filesystem::path& path) {
  if (!writeFileBytes(path.string(), sampleArchive())) return false;
  resetViewerSession();
  viewer.archiveFile = std::fopen(path.c_str(), "rb");
  std::vector<ArchiveEntry> index;
  if (!viewer.archiveFile || readArchiveIndex(viewer.archiveFile, viewer.archiveHeader, index) != ArchiveOk)
    return false;
  const long long length = std::filesystem::file_size(path);
  for (const ArchiveEntry& entry : index)
    if (isMapEntry(viewer.archiveHeader, entry, length)) viewer.mapEntries.push_back(entry);
  viewer.mapCount = static_cast<uint16_t>(viewer.mapEntries.size());
  return viewer.mapCount > 0;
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
    drawShownMap();
    drawCursorBox(cursorX, cursorY);
    drawCellPanel(cursorX, cursorY);
    benchmark::DoNotOptimize(frameBuffer()[7 * 20 + 1]);
  }
  state.SetItemsProcessed(state.iterations());
  resetViewerSession();
  std::filesystem::remove(path);
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMicrosecond);

void BM_DrawMapGrid(benchmark::State& state) {
  headless::reset();
  resetViewerSession();
  setGraphicsMode();
  drawSampleMap(1, viewer.mapCells);
  for (auto _ : state) {
    drawShownMap();
    benchmark::DoNotOptimize(frameBuffer()[1]);
  }
}
BENCHMARK(BM_DrawMapGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
