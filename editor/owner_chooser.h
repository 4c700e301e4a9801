// The owner chooser: four boxes that set the owner given to new STRUCTURES
// and UNITS values. Its panel (session.ownerFrame) exists only while it is
// open.
#pragma once

#include "widgets.h"

extern const char* const ownerLabels[4];

void chooseOwner();
