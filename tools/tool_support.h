// What the three map tools share: exit codes, streams that close
// themselves on a refusal, and the refusal of an unusable Scenario file.
#pragma once

#include <cstdio>
#include <memory>

#include "scenario.h"

constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// Closes a stream that was written, reporting whether the close succeeded.
bool closeWritten(FileHandle& file);

// Prints why the Scenario file `name` cannot be used and returns false,
// or returns true for ScenarioOk.
bool acceptScenario(ScenarioCheck check, const char* name);
