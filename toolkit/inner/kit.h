// The kit's shared inner state, for the backends and the tests: what the
// window system reports goes in here, the picture to show comes out.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

// Input, as the window system reports it. Positions are screen pixels; they
// are clamped to the screen. `button` is one mask bit (1 left, 2 right, 4 middle).
void pointerMoved(int x, int y);
void buttonPressed(int x, int y, int button);
void buttonReleased(int button);
// How a key was typed: an auto-repeat of a key held down, Shift held, Ctrl held.
enum KeyFlag : unsigned { KeyRepeated = 1, KeyShifted = 2, KeyCtrl = 4 };
void keyTyped(uint16_t code, unsigned flags = 0);  // dropped when the 15-key buffer is full
// The backends keep keys back meanwhile: in the window system's queue, or
// (the web page, whose events come once) in a queue of their own.
bool keyBufferFull();
// Shift and Ctrl as held now (KeyShifted, KeyCtrl); a button press takes
// those held when it is made.
void modifiersHeld(unsigned flags);
unsigned readKeyFlags();  // the flags of the key biosReadKey returned last
void closeRequested();    // the window's close button: one CLOSE
void endRequested(int signal);  // asked to end at once by a signal (its number)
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
// Shift and Ctrl (KeyShifted, KeyCtrl) held when that press was made.
unsigned pressModifiers();

// The system clipboard's text when the window system has none to offer (the
// headless backend, or a failure): the program's own, kept here.
void keepClipboardText(const std::string& text);
const std::string& keptClipboardText();

// ---- Showing the picture (see platform.h for when) ----

// A rectangle of the picture: top left corner and size, in screen pixels.
struct Rect {
  int x, y, width, height;
  bool operator==(const Rect&) const = default;
};

// The parts of the picture that differ from what was last shown, in at most
// maxChangedRects rectangles, which are then taken as shown; the count is 0
// when nothing is to be shown. Only what drawing touched since the last call
// is compared; a palette change shows everything. With the drawn arrow (see
// setArrowDrawn), the arrow's old and new places count as changed when it
// moved, appeared or went. Rows that did not change are left out, each band
// of changed rows its own rectangle: a change of the whole map view leaves
// its 64 grid lines out (a seventh of the pixels to scale and show), with
// room beside them for the panel and the arrow; past that, rectangles join.
constexpr int maxChangedRects = 80;
int takeChangedRects(Rect rects[maxChangedRects]);
// The next takeChangedRects gives the whole picture (a new window surface).
void changeEverything();

// The picture as shown: each 6-bit palette value v becomes (v << 2) | (v >> 4).
uint32_t argbOf(const uint8_t rgb[3]);
void buildColourLookup(uint32_t lookup[256]);  // ARGB8888 of every palette entry
// `area` of the framebuffer through `lookup`, each pixel as a scale x scale
// block, with the drawn arrow over it when there is one. `picture` is where
// picture pixel (0, 0) goes, `pitch` the length of a row of `picture` in
// pixels: pixel (x, y) lands at picture[y * scale * pitch + x * scale].
void renderScaled(const uint32_t lookup[256], const Rect& area, int scale, uint32_t* picture, int pitch);

// The window's first scale: the largest whole factor at which the picture,
// with a window frame of frameWidth x frameHeight around it, fits a desktop
// area of areaWidth x areaHeight; at least 1, at most maxWindowScale (a
// scaled copy of the picture is kept, and it grows with the square).
constexpr int maxWindowScale = 16;
int fittingScale(int areaWidth, int areaHeight, int frameWidth, int frameHeight);

// The kit's arrow, for the window system's cursor: its hot spot is its top
// left pixel. renderArrow writes (arrowWidth * scale) x (arrowHeight * scale)
// ARGB8888 pixels, row by row, 0 where the arrow is transparent.
constexpr int arrowWidth = 11;
constexpr int arrowHeight = 17;
void renderArrow(int scale, uint32_t* pixels);
// Where the window system cannot show the arrow as its cursor, the kit draws
// it into the rendered picture while cursorVisible() (the default: drawn).
void setArrowDrawn(bool drawn);

// Drawing reports each rectangle it touched (inclusive corners, any order,
// clipped here); a palette change touches every pixel.
void touched(int x1, int y1, int x2, int y2);
void touchedEverything();

// The mouse, the keys, the close requests and the wheel as at start-up.
void resetInputState();
// The console line of lineinput.h is forgotten.
void resetConsoleLine();
// The widgets' style is the editor's again (widgets.h).
void resetWidgetStyle();

// Everything back to the state before the first call: screen, palette,
// cursor, mouse, key buffer, pending console line, close request, widget style.
void resetState();

}  // namespace kit
