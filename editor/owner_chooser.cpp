#include "owner_chooser.h"

#include "editor_colours.h"
#include "dispatch.h"
#include "graphics.h"
#include "layout.h"
#include "editor_state.h"

Windw* ownerFrame = nullptr;
const char* const ownerLabels[4] = {"GDI", "NOD", "Neutral", "Special"};

void chooseOwner() {
  ownerFrame = new Windw(105, 105, 240, 240, 1, 0);
  ownerFrame->draw();
  for (SmallButton* box : ownerBoxes) box->draw();
  hideCursor();
  for (int i = 0; i < 4; ++i)
    drawText(1, labelColour, faceColour, ownerLabels[i], ownerBoxes[i]->x + 15, ownerBoxes[i]->y - 1);
  showCursor();
  while (dialogRunning) {
    waitEvent(editorEvent);
    dispatch(editorEvent, OwnerChooser);
  }
  delete ownerFrame;
  ownerFrame = nullptr;
}
