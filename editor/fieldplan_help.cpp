#include "fieldplan_help.h"

namespace {

constexpr HelpLine operands[] = {
    {"scen.dat", "the Scenario file; an empty one (49206 bytes) is made when none exists"},
};

constexpr HelpLine keys[] = {
    {"Esc, Ctrl+C", "CLOSE: end the editor, unsaved changes after a second press (in a palette: close it)"},
    {"e", "EDIT: type a value for the current cell; Esc cancels"},
    {"s", "SAVE: write the file; twice when another program changed it"},
    {"r", "RELOAD: read the file as it is now, dropping unsaved changes"},
    {"k", "KILL: empty the current cell of the current plane"},
    {"o", "OWNER: choose the owner of new structures and units"},
    {"t", "on the OVERLAY plane: put TI12 in the current cell"},
    {"left click", "on the map: make the clicked cell current"},
    {"right click", "on the map: open the palette of the current plane"},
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
