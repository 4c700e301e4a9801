// What a whole-file replacement costs against writing in place: SAVE of a
// standard scenario, both ways, on the disk the benchmark runs in (its
// working folder). Both sync their data; the replacement also copies the
// old file, renames and syncs the folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "fileio.h"
#include "replace_file.h"
#include "sample_data.h"
#include "scenario.h"

namespace {

struct Scenario {
  ScenarioHeader header;
  IndexEntry index[scenarioPlaneCount];
  Planes planes;
  Scenario() {
    clearPlanes(planes);
    buildNewIndex(header, index, scenarioPlaneCount);
  }
};

const std::string benchFile = "save_bench.dat";

void SaveInPlace(benchmark::State& state) {
  Scenario s;
  writeFileBytes(benchFile, buildScenario(s.planes));
  FILE* file = std::fopen(benchFile.c_str(), "rb+");
  for (auto _ : state) benchmark::DoNotOptimize(saveScenario(file, s.header, s.index, s.planes));
  (void)std::fclose(file);
  (void)std::remove(benchFile.c_str());
}
BENCHMARK(SaveInPlace)->Unit(benchmark::kMicrosecond);

void SaveByReplacing(benchmark::State& state) {
  Scenario s;
  writeFileBytes(benchFile, buildScenario(s.planes));
  FILE* file = std::fopen(benchFile.c_str(), "rb+");
  for (auto _ : state) {
    FILE* newFile = nullptr;
    const ReplaceResult result = replaceFile(
        benchFile.c_str(),
        [&](FILE* out) { return copyStream(file, out) && saveScenario(out, s.header, s.index, s.planes); },
        &newFile);
    benchmark::DoNotOptimize(result);
    if (newFile) {
      (void)std::fclose(file);
      file = newFile;
    }
  }
  (void)std::fclose(file);
  (void)std::remove(benchFile.c_str());
}
BENCHMARK(SaveByReplacing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
