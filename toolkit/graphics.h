// The graphics kit: a 640 x 480 screen of 8-bit palette indices, a 256-entry
// palette of 6-bit red, green and blue values, the mouse and the keyboard.
//
// The programs draw into a plain framebuffer held here; a platform backend
// (platform.h: SDL2 or Win32 for the real window, a windowless one for the
// tests and plotshot) shows it and feeds the input. Every drawing service clips to the screen; rectangles are given by
// two inclusive corners. Every `mode` the programs pass is 1 (replace).
#pragma once

#include <cstdint>

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;
constexpr int paletteBytes = 768;  // 256 entries of red, green, blue

// Display and mode.
int detectCard();        // 0 when no display can be opened
int videoMemoryKB();     // what the window system offers, in KB
int setGraphicsMode();   // opens the window, loads the standard VGA palette
void restoreTextMode();  // closes the window
void setWindowTitle(const char* title);

// Palette: entry i at bytes 3i..3i+2, values 0..63.
void readPalette(uint8_t* buffer, int first, int last);
void copyPalette(const uint8_t* source, uint8_t* destination, int first, int last);
void writePalette(const uint8_t* buffer, int first, int last);
// A palette value as the screen shows it, 0..255: (v << 2) | (v >> 4).
uint8_t shownLevel(uint8_t v);

// Drawing.
void fillBox(int mode, int colour, int x1, int y1, int x2, int y2);
void drawLine(int mode, int colour, int x1, int y1, int x2, int y2);  // both ends drawn
void drawBox(int mode, int colour, int x1, int y1, int x2, int y2);   // one-pixel outline
// 8 x 14 cells, the first cell's top left at (x, y); the background fills each cell.
void drawText(int mode, int foreground, int background, const char* text, int x, int y);
// The buffer holds (x2 - x1 + 1) * (y2 - y1 + 1) + 4 bytes: width and height, then rows.
void saveBlock(int x1, int y1, int x2, int y2, uint8_t* buffer);
void putBlock(int mode, int x, int y, const uint8_t* buffer);

// Mouse. The cursor is drawn by the kit over the framebuffer when the screen
// is shown; it never touches the framebuffer itself.
int detectMouse();  // 0: no mouse
void enterMouse();
void defaultCursor();
void hideCursor();  // a flag, not a count; both do nothing before enterMouse
void showCursor();
// Position and button mask (bit 0 left, bit 1 right, bit 2 middle). A press
// that was released before it could be seen is still reported here once, at
// the place where it was pressed.
void mouseStatus(int16_t& x, int16_t& y, int16_t& buttons);
void exitMouse();

// Shows the screen, then waits.
void delayMs(int milliseconds);

// Keyboard, as the BIOS keyboard services: keys wait in a 15-key buffer.
int biosKeyWaiting();    // service 1: 0 when no key waits
uint16_t biosReadKey();  // service 0: scan code high byte, character low byte

// The program is asked to end (a signal): once asked, stays asked.
bool quitRequested();
// The number of the signal that asked (SIGTERM, ...), 0 when none did: a
// program so ended exits with 128 + that number, as a shell reports it.
int endingSignal();
// A press of the window's close button waits to be taken; each press is one
// CLOSE, taken once.
bool closeWaiting();
void takeClose();
// One notch of the mouse wheel: 1 towards the user, -1 away, 0 none waiting.
int takeWheelNotch();

// Read-back of what has been drawn, for tests, screenshots and benchmarks.
uint8_t pixelAt(int x, int y);
const uint8_t* frameBuffer();  // 640 * 480 bytes, row by row
bool cursorVisible();
