/*
 * Opens the owner panel, draws its boxes with their labels, and sends each event to the chooser's
 * dispatch while session.dialogRunning holds, then destroys the panel.
 */
#include "owner_chooser.h"

#include <memory>

#include "editor_colours.h"
#include "dispatch.h"
#include "graphics.h"
#include "widget_registry.h"
#include "editor_session.h"

const char* const ownerLabels[4] = {"GDI", "NOD", "Neutral", "Special"};

void chooseOwner() {
  session.ownerFrame = std::make_unique<Windw>(105, 105, 240, 240, 1, 0);
  session.ownerFrame->draw();
  for (SmallButton* box : ownerBoxes) box->draw();
  hideCursor();
  // Each label sits 15 pixels right of its box and one pixel above its top.
  for (int i = 0; i < 4; ++i)
    drawText(1, labelColour, faceColour, ownerLabels[i], ownerBoxes[i]->x + 15, ownerBoxes[i]->y - 1);
  showCursor();
  while (session.dialogRunning) {
    waitEvent(session.event);
    dispatch(session.event, OwnerChooser);
  }
  session.ownerFrame.reset();
}
