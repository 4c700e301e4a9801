/*
 * Holds fieldplan's help as data: the operand, the keys the F1 panel lists, and the ProgramHelp
 * record that joins them to the program's name, usage line and description. The operand and key
 * tables are each a pair of texts per entry, a name and what it means, and they reach the help
 * only through fieldplanHelp.
 */
#include "fieldplan_help.h"

namespace {

// The one operand; fieldplanMain opens the chooser only when argc is 1, so a start with no
// argument at all needs no file name.
constexpr HelpLine operands[] = {
    {"scen.dat", "the Scenario file; an empty one (49206 bytes) is made when none exists; without any "
                 "argument, it is chosen in the window"},
};

// At most 25 lines as the F1 panel wraps them (29 rows).
constexpr HelpLine keys[] = {
    {"left click", "on the map: make that cell current"},
    {"right click", "on the map: the type chooser"},
    {"left click", "in a chooser: pick that box"},
    {"arrows", "move the cell; Shift+arrows by 8"},
    {"Enter", "the type chooser, as a right click"},
    {"Tab", "next plane; Shift+Tab the previous"},
    {"MAP..SMDGE", "buttons: choose the plane"},
    {"e", "EDIT: type a value; Esc cancels"},
    {"k", "KILL: empty the current cell"},
    {"t", "OVERLAY plane: TI12 in the cell"},
    {"o", "OWNER: owner of new structures, units"},
    {"s", "SAVE; twice if changed on disk"},
    {"r", "RELOAD: read the file as it is now"},
    {"Space", "the plane's brush (last pick) here"},
    {"Ctrl+drag", "on the map: the brush on each cell"},
    {"Shift+drag", "on the map: select; Esc clears it"},
    {"f", "fill the selection, or the region"},
    {"Delete", "clear the selection on this plane"},
    {"Ctrl+Shift+C", "copy the selection; also Ctrl+Insert"},
    {"Ctrl+X", "cut the selection; also Shift+Delete"},
    {"Ctrl+V", "paste here; also Shift+Insert"},
    {"Ctrl+Z", "undo (10000 steps); Ctrl+Y redo"},
    {"Esc, Ctrl+C", "CLOSE, twice if unsaved; closes a chooser; Esc first clears a selection"},
    {"F1", "this help"},
};

}  // namespace

// The empty braces leave the list between the operands and the keys with no entries.
const ProgramHelp fieldplanHelp = {
    "fieldplan",
    "Usage: fieldplan scen.dat\n",
    "The scenario editor: shows the six planes of a Scenario file and edits them.\n"
    "The buttons MAP to SMDGE choose the plane to edit.",
    operands,
    {},
    keys,
};
