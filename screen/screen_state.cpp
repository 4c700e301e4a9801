/*
 * Widget pointers stay null until a program builds its widgets.
 */
#include "screen_state.h"

int16_t cursorX = 0;
int16_t cursorY = 0;

void resetMapCursor() {
  cursorX = 0;
  cursorY = 0;
}

Tile* mapTile = nullptr;
Button* closeButton = nullptr;
Button* saveButton = nullptr;
