// What the kit asks of its backend. Exactly one backend is linked into a
// program: a real window (sdl_platform.cpp, win32_platform.cpp on Windows,
// web_platform.cpp in a web page) or none (headless_platform.cpp: the tests
// and plotshot).
// Internal to the kit; programs use graphics.h and input.h.
#pragma once

#include <string>

namespace platform {

bool openDisplay();       // false when no display can be opened
int videoMemoryKB();      // what the window system offers
bool mouseAvailable();
void openWindow();        // the window for the 640 x 480 picture
void closeWindow();
void setTitle(const char* title);
void mouseStarted();      // the kit's mouse has been entered: report where the pointer is

// Moves events that have arrived into the kit (kit.h), without waiting.
// `mousePoll` is set when the program polls the mouse.
void pollEvents(bool mousePoll);
// Shows the screen, then blocks until at least one event has been moved in.
void waitForInput();
// Shows the screen, then lets `milliseconds` pass.
void delay(int milliseconds);

// The window system's clipboard, as UTF-8 text with '\n' line ends. False
// where there is none to use (no window, or it failed): the kit then keeps
// the text itself.
bool putClipboardText(const std::string& text);
bool takeClipboardText(std::string& text);

// Showing the screen, the same in every backend (kit.h has the calls):
// - Only what changed: convert and scale the rectangles that
//   kit::takeChangedRects gives (kit::renderScaled, through a lookup from
//   kit::buildColourLookup taken then), and update only those parts of the
//   window. Nothing to show is the common case (a pointer motion) and costs
//   nothing. While a button is held, pollEvents also shows the screen, at
//   most every 16 ms, so that drawing follows.
// - The picture is scaled by the largest whole factor that fits the window,
//   centred, with black bars; pointer positions are turned back into picture
//   pixels, and presses over the bars are dropped.
// - Exposed: put back what the window held (no conversion needed when the
//   scaled picture is kept); resized: clear the bars and render everything
//   (kit::changeEverything).
// - The pointer is the window system's own cursor, made from kit::renderArrow
//   at the window's scale and made again when the scale changes; it is shown
//   when cursorVisible() (graphics.h) at the moment the screen is shown, and
//   always over the black bars. Where no such cursor can be made, call
//   kit::setArrowDrawn(true) and the kit draws the arrow into the picture.

}  // namespace platform
