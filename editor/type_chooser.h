// The type chooser: a panel over the map with the current plane's palette;
// a pick writes into the current cell (on MAP, a template stamp).
#pragma once

// Draws the palette and runs the dialog loop until a pick or CLOSE.
void chooseType();
// Writes what box `box` of the current plane's palette stands for into the
// current cell: one value, or on MAP a template stamp, of which only the
// cells inside the grid are written. The box is the plane's brush from now on.
void pickType(int box);
