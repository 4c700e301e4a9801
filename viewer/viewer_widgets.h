// The viewer's own widgets, built with CLOSE, SAVE and the map tile
// (screen_state.h) when the viewer first starts, and never destroyed: no
// part of the session.
#pragma once

#include "screen_state.h"
#include "widgets.h"

extern Button* nextButton;
extern Button* prevButton;

// Builds every widget of the viewer; later calls do nothing.
void createViewerWidgets();
