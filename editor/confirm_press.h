// Commands that ask to be pressed twice. The first press shows a warning on
// the panel's warning line (where "SAVE FAILED" appears) and arms the
// command; a new press of the same command as the very next event confirms
// it. Any other event disarms it and takes the warning away. The repeats of
// the arming press itself (a button held down, a key's auto-repeat) neither
// confirm nor disarm: one press is one press, however long it is held.
//
// The main screen's dispatcher brackets every event with startConfirmTurn and
// endConfirmTurn; a guarded command then reads
//
//   if (saveButton->hit(event) && (!changedOnDisk() || confirmPress(saveButton, event, changedText)))
//     saveToFile();
#pragma once

#include "input.h"
#include "widgets.h"

// At most 19 characters, the width of the warning line.
constexpr int warningLength = 19;

// Before the main screen tests an event: the armed command (if any) is
// disarmed unless this event confirms or repeats it.
void startConfirmTurn();
// For a press of `command`: true when it confirms the armed command; else
// arms the command (or keeps it armed) with `warning` and returns false.
bool confirmPress(const Button* command, const InputEvent& event, const char* warning);
// After the main screen has tested the event: repaints the panel when its
// warning came or went, and puts back a warning the armed one covered.
void endConfirmTurn();
// The window's close button pressed in a panel or a chooser that an event
// of the main screen opened: a turn of its own after that event's, which
// disarmed whatever was armed before it.
void nextConfirmTurn();
