// Why a Scenario file is refused, as a line with one %s for its name.
// fieldplan's start-up and plotshot say it in one wording, plotlift and
// plotdrop in the other.
#pragma once

#include "scenario.h"

enum RefusalWording { StartUpWording, MapToolWording };

// nullptr for ScenarioOk.
const char* scenarioRefusal(ScenarioCheck check, RefusalWording wording);
