// The widgets of widgets.h: the raised panel and the three click areas.
#include "widgets.h"

#include <cstring>
#include <new>

#include "graphics.h"
#include "keys.h"
#include "kit.h"

namespace {

// Draws and tests the toolkit's widgets. Windw paints a raised panel and can save the screen
// beneath it at its first draw, so its destructor can put that back. Button, SmallButton and Tile
// report a hit for a mouse event that reaches them (or, for Button, a matching key) after showing
// press feedback. reaches keeps a file-wide record of the widget the current press began in. The
// style set by setWidgetStyle changes the O hotkey and which mouse buttons press a Button.
constexpr int litEdge = 31;
constexpr int shadedEdge = 23;
constexpr int face = 30;

constexpr int16_t viewerO = 0x180F;  // Ctrl+O

WidgetStyle widgetStyle = EditorStyle;

// The widget the held press began in, for the press of that number.
const Windw* pressedWidget = nullptr;
// Paired with kit::pressNumber(), so a claim left from an earlier press never matches a later one.
unsigned pressedWidgetPress = 0;

}  // namespace

void setWidgetStyle(WidgetStyle style) { widgetStyle = style; }

void kit::resetWidgetStyle() { widgetStyle = EditorStyle; }

int16_t hotkeyOf(char letter) {
  if (letter < 'A' || letter > 'Z') return 0;
  if (letter == 'O' && widgetStyle == ViewerStyle) return viewerO;
  // Indexed from 'A': for example, 'C' gives entry 2.
  return hotkeyTable[letter - 'A'];
}

// ---- Windw ----

Windw::Windw(int x_, int y_, int width_, int height_, int innerFrame_, int saveBackground_)
    : x(static_cast<int16_t>(x_)),
      y(static_cast<int16_t>(y_)),
      width(static_cast<int16_t>(width_)),
      height(static_cast<int16_t>(height_)),
      innerFrame(static_cast<int16_t>(innerFrame_)),
      saveBackground(static_cast<int16_t>(saveBackground_)) {}

Windw::~Windw() {
  // Only a widget that really saved a block puts it back at x, y before freeing it.
  if (saveBackground && savedBlock) {
    hideCursor();
    putBlock(1, x, y, savedBlock);
    delete[] savedBlock;
    savedBlock = nullptr;
    showCursor();
  }
}

void Windw::draw() {
  const int w = width, h = height;
  hideCursor();
  // The background is saved once, at the first draw: a later draw would
  // otherwise save the widget itself. No memory: nothing saved, nothing put back.
  if (saveBackground && !savedBlock) {
    // The saved box runs from x to x+w inclusive, hence the +1s: a 10 x 10 panel takes 11*11+4 =
    // 125 bytes.
    savedBlock = new (std::nothrow) uint8_t[static_cast<size_t>((w + 1) * (h + 1) + 4)];
    if (savedBlock) saveBlock(x, y, x + w, y + h, savedBlock);
  }
  // Lit top and left edges with shaded bottom and right edges look raised; the inner frame, inset
  // 10 pixels, reverses them to look sunken.
  drawLine(1, litEdge, x + 1, y + 1, x + w - 1, y + 1);
  drawLine(1, litEdge, x + 1, y + 1, x + 1, y + h - 1);
  drawLine(1, shadedEdge, x + 2, y + h - 1, x + w - 1, y + h - 1);
  drawLine(1, shadedEdge, x + w - 1, y + 2, x + w - 1, y + h - 1);
  fillBox(1, face, x + 2, y + 2, x + w - 2, y + h - 2);
  if (innerFrame) {
    drawLine(1, shadedEdge, x + 10, y + 10, x + w - 10, y + 10);
    drawLine(1, shadedEdge, x + 10, y + 10, x + 10, y + h - 10);
    drawLine(1, litEdge, x + w - 10, y + 10, x + w - 10, y + h - 10);
    drawLine(1, litEdge, x + 10, y + h - 10, x + w - 10, y + h - 10);
  }
  showCursor();
}

void Windw::getEvent() { waitEvent(event); }

void Windw::animatePress(int delay) {
  const int w = width, h = height;
  hideCursor();
  // The face and label move one pixel right and down.
  if (auto* block = new (std::nothrow) uint8_t[static_cast<size_t>((w - 2) * (h - 2) + 4)]) {
    // Without memory the shift is skipped and only the edges change.
    saveBlock(x + 2, y + 2, x + w - 2, y + h - 2, block);
    putBlock(1, x + 3, y + 3, block);
    delete[] block;
  }
  // The edge colours are swapped for the sunken look. The draw() at the end repaints the face and
  // edges, so the shifted copy is covered again.
  drawLine(1, shadedEdge, x + 1, y + 1, x + w - 1, y + 1);
  drawLine(1, shadedEdge, x + 1, y + 1, x + 1, y + h - 1);
  drawLine(1, litEdge, x + 2, y + h - 1, x + w - 1, y + h - 1);
  drawLine(1, litEdge, x + w - 1, y + 1, x + w - 1, y + h - 1);
  delayMs(delay);
  draw();
  showCursor();
}

bool Windw::inside(const InputEvent& e) const {
  // The comparisons are strict, so the panel's own outermost pixels do not count as inside.
  return x < e.x && e.x < x + width && y < e.y && e.y < y + height;
}

bool Windw::reaches(const InputEvent& e) {
  if (!inside(e)) return false;
  const unsigned press = kit::pressNumber();
  // A new press claims this widget. Any other event reaches it only while this widget holds the
  // claim for the current press.
  if (isNewPress(e)) {
    pressedWidget = this;
    pressedWidgetPress = press;
    return true;
  }
  return pressedWidget == this && pressedWidgetPress == press;
}

// ---- Button ----

Button::Button(int x_, int y_, const char* text) : Windw(x_, y_, 55, 24, 0, 0) {
  std::strncpy(label, text, sizeof label - 1);
  label[sizeof label - 1] = '\0';
}

Button::~Button() = default;

void Button::draw() {
  Windw::draw();
  char text[sizeof label];
  std::memcpy(text, label, sizeof text);
  // strlen is taken again on each pass because memmove shortens the text. For "^OK", the hotkey
  // comes from 'O', the text becomes "OK", and then altKey is keyEnter. A later '^' overwrites an
  // earlier hotkey.
  for (size_t i = 0; i < std::strlen(text); ++i) {
    if (text[i] != '^') continue;
    // A '^' before anything but a capital letter gives no hotkey.
    const char letter = text[i + 1];
    hotkey = hotkeyOf(letter);
    std::memmove(text + i, text + i + 1, std::strlen(text + i + 1) + 1);
  }
  if (std::strcmp(text, "OK") == 0)
    altKey = keyEnter;
  else if (std::strcmp(text, "CANCEL") == 0 || std::strcmp(text, "CLOSE") == 0)
    altKey = keyEscape;
  hideCursor();
  const int length = static_cast<int>(std::strlen(text));
  // Centred at 8 pixels a character: for "OK" in a 55-wide button, the text starts at x + 27 - 8 =
  // x + 19.
  drawText(1, 0, face, text, x + width / 2 - 4 * length, y + 6);
  showCursor();
}

int Button::hit(InputEvent e) {
  // Because of short-circuiting, reaches runs only for mouse events that pass the button test, so
  // other events never claim the widget.
  const bool mouse = e.kind == MouseInput && (e.buttons == 1 || widgetStyle == ViewerStyle) && reaches(e);
  // The e.key != 0 test keeps a zero key from matching an unset hotkey or altKey.
  const bool key = e.kind == KeyInput && e.key != 0 && (e.key == hotkey || e.key == altKey);
  if (!mouse && !key) return 0;
  animatePress(100);
  return 1;
}

// ---- SmallButton ----

SmallButton::SmallButton(int x_, int y_) : Windw(x_, y_, 10, 10, 0, 0) {}

SmallButton::~SmallButton() = default;

void SmallButton::draw() { Windw::draw(); }

int SmallButton::hit(InputEvent e) {
  if (e.kind != MouseInput || e.buttons != 1 || !reaches(e)) return 0;
  animatePress(65);
  return 1;
}

// ---- Tile ----

Tile::Tile(int x_, int y_, int width_, int height_) : Windw(x_, y_, width_, height_, 0, 0) {}

Tile::~Tile() = default;

void Tile::paint() {}

namespace {
// A Tile's press feedback is only a pause with the cursor hidden.
int tilePress(const InputEvent& e, int button, bool reached) {
  if (e.kind != MouseInput || e.buttons != button || !reached) return 0;
  hideCursor();
  delayMs(30);
  showCursor();
  return 1;
}
}  // namespace

// reaches is called only for mouse events; left is button 1 and right is button 2.
int Tile::hitLeft(InputEvent e) { return tilePress(e, 1, e.kind == MouseInput && reaches(e)); }

int Tile::hitRight(InputEvent e) { return tilePress(e, 2, e.kind == MouseInput && reaches(e)); }
