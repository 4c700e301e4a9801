/*
 * Gathers tilescope's help into one ProgramHelp: its name, the usage line, a short description,
 * the two operands and the keys, with the slot between operands and keys left empty.
 */
#include "tilescope_help.h"

namespace {

constexpr HelpLine operands[] = {
    {"gener.mix", "the game archive, only read; without any argument, both files are chosen in the window"},
    {"new.map", "the map file SAVE writes; new.map in this folder unless named"},
};

// Each line names the key or mouse action first, then the command it runs in capitals.
constexpr HelpLine keys[] = {
    {"Right arrow", "NEXT: the next map (after the last, the first)"},
    {"Left arrow", "PREV: the previous map"},
    {"mouse wheel", "towards you: NEXT; away: PREV"},
    {"s", "SAVE: write the map shown to the map file"},
    {"left click", "on the map: show that cell's two bytes and its cell number"},
    {"Esc, Ctrl+C", "CLOSE: end the viewer"},
    {"F1", "this help"},
};

}  // namespace

const ProgramHelp tilescopeHelp = {
    "tilescope",
    "Usage: tilescope gener.mix <new.map>\n",
    "The map viewer: pages through the maps of the game archive, shows each with\n"
    "its archive offset, and saves the map shown to a map file.",
    operands,
    {},
    keys,
};
