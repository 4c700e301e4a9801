// What the kit asks of its backend. Exactly one backend is linked into a
// program: sdl_platform.cpp (a real window) or headless_platform.cpp (tests).
// Internal to the kit; programs use graphics.h and input.h.
#pragma once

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

}  // namespace platform
