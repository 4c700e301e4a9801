/*
 * Writes a map file's plane over the MAP plane of a Scenario file, in place. runPlotdrop refuses
 * the same file given twice and a map of the wrong length. It then reads the scenario index and
 * the map's plane, and writes the plane at the offset of the first index entry.
 */
#include "plotdrop.h"

#include <vector>

#include "console.h"
#include "fileio.h"
#include "plane.h"
#include "scenario.h"
#include "system_files.h"
#include "tool_help.h"
#include "tool_support.h"

static int runPlotdrop(int argc, char** argv) {
  if (argc < 3) {
    return refuseUsage(plotdropHelp);
  }
  const char* mapName = argv[1];
  const char* scenarioName = argv[2];

  FileHandle map(openFileOrSayInUse(mapName, "rb"));
  FileHandle scenario(openFileOrSayInUse(scenarioName, "rb+"));
  if (!map || !scenario) {
    say("Could not open one of the specified files. Exiting.\n");
    return exitFailure;
  }
  if (sameFile(map.get(), scenario.get())) {
    say("The map file %s is the Scenario file %s itself. Exiting.\n", mapName, scenarioName);
    return exitFailure;
  }
  // A map file of any other length would leave part of the plane without
  // data from the file; refuse it as archswap does.
  if (streamLength(map.get()) != planeBytes) return refuseMapFileSize();
  ScenarioHeader header;
  std::vector<IndexEntry> index;
  // Only one index entry is asked for; its offset is where the plane is written.
  if (!acceptScenario(readScenarioIndex(scenario.get(), header, index, 1), scenarioName)) {
    return exitFailure;
  }
  Plane cells{};
  if (seekFile(map.get(), 0, SEEK_SET) != 0 || !readPlane(map.get(), cells)) {
    say("Couldn't read file %s. Exiting.\n", mapName);
    return exitFailure;
  }

  // The scenario is closed here as well, so a failed close is reported as a failed write.
  if (!writePlaneAndClose(scenario, index[0].offset, cells)) {
    say("Couldn't write file %s. Exiting.\n", scenarioName);
    return exitFailure;
  }
  return exitSuccess;
}

int plotdropMain(int argc, char** argv) {
  CommandLine line = readCommandLine(argc, argv, plotdropHelp);
  return finishConsole(line.ended() ? line.exitCode : runPlotdrop(line.argc(), line.argv()));
}
