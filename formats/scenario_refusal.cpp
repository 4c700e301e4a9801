/*
 * Maps each failing ScenarioCheck to a one-line message with one %s for the file name, in
 * whichever of two wordings the caller picks; ScenarioOk gets nullptr.
 */
#include "scenario_refusal.h"

#include <iterator>

namespace {

struct Refusal {
  ScenarioCheck check;
  const char* startUp;
  const char* mapTool;
};

// Both wordings are kept exactly as the programs have always printed them:
// scripts compare them.
constexpr Refusal refusals[] = {
    {ScenarioTooShort, "The file %s is too short for a scenario's header and index.\n",
     "File %s is too short to be a scenario file. Exiting.\n"},
    {ScenarioBadEntryCount, "The file %s does not have the 6 index entries of a scenario.\n",
     "File %s has a bad index entry count. Exiting.\n"},
    {ScenarioPlaneOutside, "The file %s is cut short: a plane of its index lies outside it.\n",
     "The map plane of file %s runs past its end. Exiting.\n"},
    {ScenarioPlanesOverlap, "The file %s has planes over its index or over each other.\n",
     "The map plane of file %s overlaps its header or index. Exiting.\n"},
    {ScenarioReadError, "Couldn't read the file %s.\n", "Couldn't read file %s. Exiting.\n"},
};

}  // namespace

const char* scenarioRefusal(ScenarioCheck check, RefusalWording wording) {
  if (check == ScenarioOk) return nullptr;
  // The fallback is the table's last row, so a check with no row of its own gets the read-error
  // wording; the loop keeps the last row that matches.
  const Refusal* found = &refusals[std::size(refusals) - 1];  // anything else: a read error
  for (const Refusal& refusal : refusals)
    if (refusal.check == check) found = &refusal;
  return wording == StartUpWording ? found->startUp : found->mapTool;
}
