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

// Key codes of the '^' letters A..Z.
extern int16_t hotkeyTable[26];

// The two programs differ in two points: the O hotkey (o in the editor,
// Ctrl+O in the viewer) and which mouse buttons press a Button (left only in
// the editor, any in the viewer). Call once before the first draw.
enum WidgetStyle { EditorStyle, ViewerStyle };
void setWidgetStyle(WidgetStyle style);
