// The widget registry: every widget of the editor. createWidgets builds
// them once, before the editor first starts; they are never destroyed, and
// are no part of the session. The one widget made and released while the
// editor runs is the owner chooser's panel (session.ownerFrame). CLOSE, SAVE
// and the map tile, which the viewer has too, are declared in
// screen_state.h.
#pragma once

#include <span>

#include "screen_state.h"
#include "widgets.h"

extern Button* editButton;
extern Button* reloadButton;
extern Button* killButton;
extern Button* mapButton;
extern Button* overlayButton;
extern Button* terrainButton;
extern Button* structuresButton;
extern Button* unitsButton;
extern Button* smudgeButton;
extern Button* ownerButton;

extern Windw* chooserFrame;
extern SmallButton* templateBoxes[40];
extern SmallButton* overlayBoxes[20];
extern SmallButton* terrainBoxes[32];
extern SmallButton* structureBoxes[23];
extern SmallButton* unitBoxes[22];
extern SmallButton* smudgeBoxes[12];
extern SmallButton* ownerBoxes[4];

// The twelve buttons of the main screen, in the order they are built and drawn.
struct ButtonPlace {
  Button** widget;
  int x, y;
  const char* label;
};
constexpr int mainButtonCount = 12;
extern const ButtonPlace mainButtons[mainButtonCount];

// A palette fills a column of boxes from the top, then the next column; this
// is how many boxes each plane's palette puts in a column.
extern const int chooserColumnRows[6];

// Builds every widget; later calls do nothing.
void createWidgets();

// The boxes of a plane's palette, in box order.
std::span<SmallButton* const> chooserBoxes(int plane);
