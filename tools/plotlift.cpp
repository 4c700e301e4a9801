#include "plotlift.h"

#include <vector>

#include "console.h"
#include "fileio.h"
#include "plane.h"
#include "scenario.h"
#include "system_files.h"
#include "tool_help.h"
#include "tool_support.h"

static int runPlotlift(int argc, char** argv) {
  if (argc < 3) {
    return refuseUsage(plotliftHelp);
  }
  const char* scenarioName = argv[1];
  const char* mapName = argv[2];

  FileHandle scenario(openFileOrSayInUse(scenarioName, "rb"));
  if (!scenario) {
    say("Couldn't open file %s\n", scenarioName);
    return exitFailure;
  }
  // Through any spelling, link or second name: the map file would be written
  // over the Scenario file it is read from.
  if (isFileAt(scenario.get(), mapName)) {
    say("The map file %s is the Scenario file %s itself. Exiting.\n", mapName, scenarioName);
    return exitFailure;
  }
  // Everything is read and checked before the map file is created, so a
  // refusal leaves no new or emptied map file behind.
  ScenarioHeader header;
  std::vector<IndexEntry> index;
  if (!acceptScenario(readScenarioIndex(scenario.get(), header, index, 1), scenarioName)) {
    return exitFailure;
  }
  Plane cells{};
  if (seekFile(scenario.get(), index[0].offset, SEEK_SET) != 0 ||
      !readPlane(scenario.get(), cells)) {
    say("Couldn't read file %s. Exiting.\n", scenarioName);
    return exitFailure;
  }

  switch (writeWholeFile(mapName, [&cells](FILE* file) { return writePlane(file, cells); })) {
    case WholeFileWritten:
      break;
    case FileNotCreated:
      say("Couldn't create file %s\n", mapName);
      return exitFailure;
    case FileNotWritten:
      say("Couldn't write file %s. Exiting.\n", mapName);
      return exitFailure;
  }
  say("Map written to file %s.\n", mapName);
  return exitSuccess;
}

int plotliftMain(int argc, char** argv) {
  CommandLine line = readCommandLine(argc, argv, plotliftHelp);
  return finishConsole(line.ended() ? line.exitCode : runPlotlift(line.argc(), line.argv()));
}
