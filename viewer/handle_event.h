// Acting on one input event of the main loop.
#pragma once

#include "input.h"

// The five hit tests, in this order, each made for every event: CLOSE, a
// left click on the map, SAVE, NEXT, PREV.
void handleEvent(InputEvent event);
