// The owner chooser: four boxes that set the owner given to new STRUCTURES
// and UNITS values. Its panel exists only while it is open.
#pragma once

#include "widgets.h"

extern Windw* ownerFrame;
extern const char* const ownerLabels[4];

void chooseOwner();
