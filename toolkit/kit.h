// The kit's shared inner state, for the backends and the tests: what the
// window system reports goes in here, the picture to show comes out.
#pragma once

#include <cstdint>

namespace kit {

// Input, as the window system reports it. Positions are screen pixels; they
// are clamped to the screen. `button` is one mask bit (1 left, 2 right, 4 middle).
void pointerMoved(int x, int y);
void buttonPressed(int x, int y, int button);
void buttonReleased(int button);
// How a key was typed: an auto-repeat of a key held down, Shift held.
enum KeyFlag : unsigned { KeyRepeated = 1, KeyShifted = 2 };
void keyTyped(uint16_t code, unsigned flags = 0);  // dropped when the 15-key buffer is full
unsigned readKeyFlags();  // the flags of the key biosReadKey returned last
void closeRequested();    // the window's close button: one CLOSE
void endRequested();      // asked to end at once (a signal)
void wheelTurned(int notches);  // positive towards the user

int heldButtons();    // buttons down now
int pointerX();
int pointerY();
bool pressPending();        // a press waits to be reported by mouseStatus
void dropPendingPresses();  // presses not yet reported are forgotten
// The press the last mouse status belongs to: a number that grows with every
// press reported, and whether that status repeated a press already reported
// (the button held since) instead of reporting it.
unsigned pressNumber();
bool repeatsPress();

// The picture as shown: each 6-bit palette value v becomes (v << 2) | (v >> 4).
uint32_t argbOf(const uint8_t rgb[3]);
void buildColourLookup(uint32_t lookup[256]);
// The framebuffer through `lookup`, with the mouse cursor over it when it is
// visible; `pitch` is the row length of `pixels` in pixels.
void renderArgb(const uint32_t lookup[256], uint32_t* pixels, int pitch);
// Set by every drawing and palette change, cleared by renderArgb.
bool screenChanged();

// The console line of lineinput.h is forgotten.
void resetConsoleLine();

// Everything back to the state before the first call: screen, palette,
// cursor, mouse, key buffer, pending console line, close request.
void resetState();

}  // namespace kit
