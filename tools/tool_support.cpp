#include "tool_support.h"

#include "fileio.h"

bool writePlaneAndClose(FileHandle& file, long offset, const Plane& cells) {
  const bool written = std::fseek(file.get(), offset, SEEK_SET) == 0 && writePlane(file.get(), cells) &&
                       flushAndSync(file.get());
  const bool closed = std::fclose(file.release()) == 0;
  return written && closed;
}

int refuseMapFileSize() {
  std::fputs("The map file is not the correct size. Aborting the\n", stdout);
  std::fputs("process.\n", stdout);
  return exitFailure;
}

bool acceptScenario(ScenarioCheck check, const char* name) {
  switch (check) {
    case ScenarioOk:
      return true;
    case ScenarioTooShort:
      std::printf("File %s is too short to be a scenario file. Exiting.\n", name);
      return false;
    case ScenarioBadEntryCount:
      std::printf("File %s has a bad index entry count. Exiting.\n", name);
      return false;
    case ScenarioPlaneOutside:
      std::printf("The map plane of file %s runs past its end. Exiting.\n", name);
      return false;
    case ScenarioReadError:
      break;
  }
  std::printf("Couldn't read file %s. Exiting.\n", name);
  return false;
}
