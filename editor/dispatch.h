// Where every user action takes effect: an input event is tested against the
// widgets of the current mode, in a fixed order, and each widget hit acts at
// once; every test is made for every event.
#pragma once

#include <cstdint>

#include "input.h"

enum DispatchMode : int16_t { MainScreen = 0, TypeChooser = 1, OwnerChooser = 2 };

// The key that puts "TI12" into the OVERLAY plane: T without Shift.
constexpr int16_t ti12Key = 0x1474;

void dispatch(InputEvent event, DispatchMode mode);

// drawMap, the cursor box and the panel for the current cell.
void standardRedraw();
