// What the map tools share: streams that close themselves on a refusal,
// the checked writes of a plane and of a whole file, and the refusals of a
// map file of the wrong size and of an unusable Scenario file.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>

#include "console.h"
#include "plane.h"
#include "scenario.h"

struct FileCloser {
  // Streams left to it were only read, or a refusal left them unwritten;
  // writers close through writePlaneAndClose, which checks.
  void operator()(FILE* file) const { (void)std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// Writes the plane at `offset`, flushes, syncs and closes the stream: true
// only when the bytes are on disk. The stream is closed either way.
bool writePlaneAndClose(FileHandle& file, long long offset, const Plane& cells);

enum WholeWrite { WholeFileWritten, FileNotCreated, FileNotWritten };
// Writes a whole new file at `path` through `write`: an existing file is
// replaced only once the new one is whole on disk (replace_file.h); a
// device, or a file in a folder that takes no new file, is written directly.
WholeWrite writeWholeFile(const char* path, const std::function<bool(FILE*)>& write);

// Refuses a map file that is not exactly 8192 bytes; returns the exit code.
int refuseMapFileSize();

// Prints why the Scenario file `name` cannot be used and returns false,
// or returns true for ScenarioOk.
bool acceptScenario(ScenarioCheck check, const char* name);
