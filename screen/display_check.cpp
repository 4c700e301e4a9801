/*
 * Checks the graphics card, its video memory and the mouse in that order, and stops at the first
 * one missing with its two fixed lines. startMouse turns the mouse on after the window is open.
 */
#include "display_check.h"

#include "console.h"
#include "graphics.h"
#include "input.h"

// The lines below are kept exactly as the programs have always printed
// them, misspellings included: scripts compare them.

static bool refuse(const char* line1, const char* line2) {
  say("%s", line1);
  say("%s", line2);
  return false;
}

static bool refuseNoMouse() {
  return refuse("Couldn't detect your mouse driver. Make sure you have\n",
                "a microsoft compatible mouse driver installed. Exiting.\n");
}

bool displayReady() {
  if (!detectCard())
    return refuse("Couldn't recognise your graphics card to initialise it.\n",
                  "Make sure its VESA compatible. Exiting.\n");
  if (videoMemoryKB() < 512)
    return refuse("Your graphics card needs at least 512K of video memory\n",
                  "to run in the required graphics mode. Exiting\n");
  if (!detectMouse()) return refuseNoMouse();
  return true;
}

bool startMouse() {
  if (initMouse()) return true;
  // Text mode comes back first, so the two lines are printed once the window is closed.
  restoreTextMode();
  return refuseNoMouse();
}
