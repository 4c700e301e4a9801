// Input events: one record for a mouse button held down or a key typed.
#pragma once

#include <cstdint>

// NoInput: the program is asked to end at once (a signal). CloseInput: the
// window's close button was pressed, once. WheelInput: the mouse wheel
// turned one notch.
enum InputKind : int16_t { NoInput = 0, MouseInput = 1, KeyInput = 2, CloseInput = 3, WheelInput = 4 };

// Flags of an event. Repeated: not a new press, but a held button polled
// again or a key's auto-repeat. Shifted, Ctrl: Shift, Ctrl held when the key
// was typed (the BIOS codes of the grey arrows are the same with and without
// Shift), or when the mouse press the event belongs to was made; a press keeps
// them for as long as it is held.
enum InputFlag : int16_t { RepeatedInput = 1, ShiftedInput = 2, CtrlInput = 4 };

struct InputEvent {
  int16_t kind = 0;     // 1 mouse, 2 key; 0, 3 and 4 as InputKind says
  int16_t x = 0;        // pointer x at the poll, -1 for keys
  int16_t y = 0;        // pointer y at the poll, -1 for keys
  int16_t buttons = 0;  // 1 left, 2 right, 4 middle, or their sum; 0 for keys
  int16_t key = 0;      // BIOS key code; a mouse event leaves it as it was
  int16_t flags = 0;    // InputFlag bits
  int16_t wheel = 0;    // WheelInput: 1 a notch towards the user, -1 away
};

// A new press: a click or a key, not a held button or an auto-repeat.
inline bool isNewPress(const InputEvent& event) { return (event.flags & RepeatedInput) == 0; }

// The last mouse poll.
extern int16_t mouseX;
extern int16_t mouseY;
extern int16_t mouseButtons;

// detectMouse, enterMouse, defaultCursor; the cursor stays hidden. False,
// and nothing entered, when there is no mouse: the program says so and ends.
bool initMouse();
int pollMouse();   // 1 when a button is down
int pollKey();     // the waiting key's code, or 0
// Blocks (without using the processor) until a button is down or a key waits.
// While a button is held, every call returns at once with a new mouse event.
// Once the program is asked to end it returns at once with kind NoInput, and
// the caller ends. Each press of the window's close button gives one event
// of kind CloseInput, which the caller takes as a press of its CLOSE button.
void waitEvent(InputEvent& event);
// A mouse button is down now, as far as the window system has told; reports
// no press and takes no step of a test's script.
bool mouseButtonHeld();
// Blocks until every mouse button is up; keys typed meanwhile stay queued.
void waitForRelease();
