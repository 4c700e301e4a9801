#include "fieldplan_help.h"

namespace {

constexpr HelpLine operands[] = {
    {"scen.dat", "the Scenario file; an empty one (49206 bytes) is made when none exists; without any "
                 "argument, it is chosen in the window"},
};

constexpr HelpLine keys[] = {
    {"left click", "on the map: make that cell current"},
    {"right click", "on the map: the type chooser for the cell"},
    {"left click", "in a chooser: pick that box"},
    {"arrows", "move the current cell"},
    {"Shift+arrows", "move the current cell by 8"},
    {"Enter", "open the type chooser, as a right click"},
    {"Tab", "next plane (MAP ... SMUDGE, round)"},
    {"Shift+Tab", "previous plane"},
    {"MAP..SMDGE", "buttons: choose the plane"},
    {"e", "EDIT: type a value; Esc cancels"},
    {"k", "KILL: empty the current cell"},
    {"t", "OVERLAY plane: TI12 in the cell"},
    {"o", "OWNER: owner of new structures, units"},
    {"Ctrl+Z", "undo the last change (up to 10000)"},
    {"Ctrl+Y", "redo it"},
    {"s", "SAVE: write the file; twice when another program changed it"},
    {"r", "RELOAD: read the file as it is now"},
    {"Esc, Ctrl+C", "CLOSE: end without saving (twice when changes are unsaved); in a chooser: close it"},
    {"F1", "this help"},
};

}  // namespace

const ProgramHelp fieldplanHelp = {
    "fieldplan",
    "Usage: fieldplan scen.dat\n",
    "The scenario editor: shows the six planes of a Scenario file and edits them.\n"
    "The buttons MAP to SMDGE choose the plane to edit.",
    operands,
    {},
    keys,
};
