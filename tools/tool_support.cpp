#include "tool_support.h"

bool closeWritten(FileHandle& file) { return std::fclose(file.release()) == 0; }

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
