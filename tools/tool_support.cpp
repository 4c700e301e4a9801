/*
 * Shared helpers of the map tools: writes that report success only once the bytes are flushed,
 * synced and the stream closed, and the refusals printed for a map file of the wrong size or an
 * unusable Scenario file.
 */
#include "tool_support.h"

#include "console.h"
#include "fileio.h"
#include "replace_file.h"
#include "scenario_refusal.h"
#include "system_files.h"

bool writePlaneAndClose(FileHandle& file, long long offset, const Plane& cells) {
  const bool written = seekFile(file.get(), offset, SEEK_SET) == 0 && writePlane(file.get(), cells) &&
                       flushAndSync(file.get());
  // Release hands the stream to fclose alone, so the handle never closes it twice; a failed close
  // fails the write too.
  const bool closed = std::fclose(file.release()) == 0;
  return written && closed;
}

WholeWrite writeWholeFile(const char* path, const std::function<bool(FILE*)>& write) {
  const ReplaceResult result = replaceFile(path, write);
  if (result == FileReplaced) return WholeFileWritten;
  if (result == ReplaceFailed) {
    sayIfInUse(path);
    return FileNotWritten;
  }
  // Any other result writes the path itself, in place.
  FileHandle file(openFileOrSayInUse(path, "wb"));
  if (!file) return FileNotCreated;
  const bool written = write(file.get()) && flushAndSync(file.get());
  const bool closed = std::fclose(file.release()) == 0;
  return written && closed ? WholeFileWritten : FileNotWritten;
}

// Kept in the two lines the tools have always printed it in.
int refuseMapFileSize() {
  say("The map file is not the correct size. Aborting the\n");
  say("process.\n");
  return exitFailure;
}

bool acceptScenario(ScenarioCheck check, const char* name) {
  if (check == ScenarioOk) return true;
  say(scenarioRefusal(check, MapToolWording), name);
  return false;
}
