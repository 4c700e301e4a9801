// The widgets: Windw, the raised panel every widget is, and the three kinds
// of click area built on it. Widgets hold no actions: the programs test them
// with an event and act on a hit.
#pragma once

#include <cstdint>

#include "input.h"

class Windw {
 public:
  Windw(int x, int y, int width, int height, int innerFrame, int saveBackground);
  virtual ~Windw();
  Windw(const Windw&) = delete;
  Windw& operator=(const Windw&) = delete;

  virtual void draw();
  void getEvent();

  uint8_t* savedBlock = nullptr;
  int16_t x, y, width, height;
  int16_t innerFrame, saveBackground;
  InputEvent event;

 protected:
  void animatePress(int delay);  // the sunken look, then the raised one again
  bool inside(const InputEvent& e) const;
  // A mouse event inside the widget that may press it: a new press claims
  // the widget it lands in, and while that button stays held its repeats
  // reach only that widget, so a press slid onto another one presses
  // nothing there, and one begun outside every widget presses nothing.
  bool reaches(const InputEvent& e);
};

class Button : public Windw {
 public:
  Button(int x, int y, const char* label);
  ~Button() override;
  void draw() override;
  int hit(InputEvent e);

  char label[20];
  int16_t hotkey = 0;
  int16_t altKey = 0;
};

class SmallButton : public Windw {
 public:
  SmallButton(int x, int y);
  ~SmallButton() override;
  void draw() override;
  int hit(InputEvent e);
};

class Tile : public Windw {
 public:
  Tile(int x, int y, int width, int height);
  ~Tile() override;
  void paint();  // draws nothing: the program paints the tile's area
  int hitLeft(InputEvent e);
  int hitRight(InputEvent e);
};

// The BIOS key codes of the '^' letters A..Z in the editor's style: mostly
// Ctrl and the letter, but a few plain letters and two arrows.
constexpr int16_t hotkeyTable[26] = {
    0x1E01,  // A  Ctrl+A
    0x3002,  // B  Ctrl+B
    0x2E03,  // C  Ctrl+C
    0x2004,  // D  Ctrl+D
    0x1265,  // E  e
    0x2106,  // F  Ctrl+F
    0x2207,  // G  Ctrl+G
    0x2308,  // H  Ctrl+H
    0x1709,  // I  Ctrl+I
    0x240A,  // J  Ctrl+J
    0x256B,  // K  k
    0x260C,  // L  Ctrl+L
    0x320D,  // M  Ctrl+M
    0x4D00,  // N  Right arrow
    0x186F,  // O  o (Ctrl+O, 0x180F, in the viewer's style)
    0x4B00,  // P  Left arrow
    0x1011,  // Q  Ctrl+Q
    0x1372,  // R  r
    0x1F73,  // S  s
    0x1414,  // T  Ctrl+T
    0x1615,  // U  Ctrl+U
    0x2F16,  // V  Ctrl+V
    0x1117,  // W  Ctrl+W
    0x2D18,  // X  Ctrl+X
    0x1519,  // Y  Ctrl+Y
    0x2C1A,  // Z  Ctrl+Z
};

// The two programs differ in two points: the O hotkey (o in the editor,
// Ctrl+O in the viewer) and which mouse buttons press a Button (left only in
// the editor, any in the viewer). Call once before the first draw; the kit's
// reset (kit.h) puts the editor's style back.
enum WidgetStyle { EditorStyle, ViewerStyle };
void setWidgetStyle(WidgetStyle style);
// The hotkey of a '^' letter in the style set; 0 for anything but A..Z.
int16_t hotkeyOf(char letter);
