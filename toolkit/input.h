// Input events: one record for a mouse button held down or a key typed.
#pragma once

#include <cstdint>

enum InputKind : int16_t { NoInput = 0, MouseInput = 1, KeyInput = 2 };

struct InputEvent {
  int16_t kind = 0;     // 1 mouse, 2 key; 0 only when the window is closing
  int16_t x = 0;        // pointer x at the poll, -1 for keys
  int16_t y = 0;        // pointer y at the poll, -1 for keys
  int16_t buttons = 0;  // 1 left, 2 right, 4 middle, or their sum; 0 for keys
  int16_t key = 0;      // BIOS key code; a mouse event leaves it as it was
};

// The last mouse poll.
extern int16_t mouseX;
extern int16_t mouseY;
extern int16_t mouseButtons;

void initMouse();  // detectMouse, enterMouse, defaultCursor; cursor stays hidden
int pollMouse();   // 1 when a button is down
int pollKey();     // the waiting key's code, or 0
// Blocks (without using the processor) until a button is down or a key waits.
// While a button is held, every call returns at once with a new mouse event.
// When the window's close button has been pressed it returns at once with
// kind NoInput, and the caller ends as its CLOSE button would.
void waitEvent(InputEvent& event);
// Blocks until every mouse button is up; keys typed meanwhile stay queued.
void waitForRelease();
// The last mouse event repeats a press already reported: the button has been
// held since. Widgets let such a repeat press only the widget the press
// began in (widgets.h); a first report, a quick click or a key is no repeat.
bool repeatsHeldPress();
