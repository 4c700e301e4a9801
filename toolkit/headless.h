// The scripted backend for tests: no window, input from a script.
//
// Steps are taken one at a time, each when the program waits for input. A
// hold step lets the program poll the held button that many times before the
// step after it (a release) is taken. When the program waits and the script
// is used up, ScriptExhausted is thrown so that the test fails at once
// instead of hanging.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit.h"

namespace headless {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the program waits for input but the script is used up") {}
};

// Back to a machine with a display and a mouse, 4096 KB of video memory, no
// window, an empty script, an empty key buffer, all buttons up, pixels 0.
void reset();
void setDisplayAvailable(bool available);
void setVideoMemoryKB(int kilobytes);
void setMouseAvailable(bool available);

// Script steps. A blocking wait (waitEvent with nothing to report,
// waitForRelease, line input, biosReadKey) takes one step. While a button is
// held the program does not block, so each mouse poll after the one that
// reported the press takes a step instead, and sees the button still held
// unless that step released it. So:
//   click(x, y)                       one mouse event at (x, y)
//   press(x, y); release()            the same
//   press(x, y); hold(n); release()   n + 1 mouse events, the first at (x, y)
//   press(a, b); move(c, d); release()  two events, at (a, b) then (c, d)
// A key step while a button is held waits in the key buffer until the
// button has been released (the mouse is polled first). While that buffer is
// full, key steps wait in the script, and the first step after them that is
// no key is taken instead: as from a window system's queue, no key is lost.
// `modifiers`: kit::KeyShifted, kit::KeyCtrl held at the press.
void click(int x, int y, int buttons = 1, unsigned modifiers = 0);  // press and release before the next poll
void press(int x, int y, int buttons = 1, unsigned modifiers = 0);
void hold(int polls);                       // polls of the held button before the next step
void release();                             // every button up
void move(int x, int y);
void key(uint16_t code, unsigned flags = 0);  // flags: kit::KeyRepeated, kit::KeyShifted, kit::KeyCtrl
void type(const std::string& text);  // one key step per character; '\n' is Enter;
                                     // std::invalid_argument for bytes no key types
void closeWindow();  // one press of the window's close button
void endProgram(int signal = 15);  // a signal (SIGTERM unless named) asks the program to end
void wheel(int notches);  // positive towards the user
int stepsLeft();

// The clipboard, which has no window system behind it here: what another
// program would have put on it, and what the program put there last.
void setClipboardText(const std::string& text);
std::string clipboardText();

// What the program did.
bool windowOpen();
std::string windowTitle();
const uint8_t* palette();  // the palette as last written, 768 bytes
long delayTotalMs();
int presents();            // how often the screen would have been shown
// The rectangles the last of them would have updated (kit::takeChangedRects).
std::vector<kit::Rect> shownAtLastPresent();

}  // namespace headless
