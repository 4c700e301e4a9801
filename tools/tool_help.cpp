/*
 * Help text for the five map tools, kept as constant tables. Each program's operand and option
 * lines live in the unnamed namespace. They are joined with its name, usage line and description
 * into one exported ProgramHelp, which other code prints for --help and for a wrong command line.
 */
#include "tool_help.h"

namespace {

constexpr HelpLine archlistOperands[] = {
    {"general.mix", "the game archive, only read"},
};

// An option whose argument name is nullptr is a flag that takes no value, as the usage line shows.
constexpr ProgramOption archlistOptions[] = {
    {"--maps", nullptr, "list only the records that are maps"},
};

constexpr HelpLine plotshotOperands[] = {
    {"INPUT", "a map file (8192 bytes) or a Scenario file; a game archive with --offset, --all"},
    {"OUTPUT.png", "the picture, created or replaced once it is whole"},
};

// --plane, --offset and --all are alternatives, as the brackets of the usage line show; --scale
// keeps to maxPictureScale's range of 1 to 8.
constexpr ProgramOption plotshotOptions[] = {
    {"--plane", "NAME", "plane on top: map (default), overlay, terrain, structures, units, smudge"},
    {"--offset", "HEX", "the map of the game archive at this archive offset (as archlist shows it)"},
    {"--all", nullptr, "every map of the game archive on a contact sheet, with its offset (numbered pictures when many)"},
    {"--scale", "N", "enlarge the picture N times, 1 to 8 (default 1)"},
};

// The archive offset comes from standard input, not from an operand, so only the two files are
// listed.
constexpr HelpLine archswapOperands[] = {
    {"general.mix", "the game archive; one map in it is overwritten in place"},
    {"new.map", "the map file to write there, exactly 8192 bytes"},
};

constexpr HelpLine plotliftOperands[] = {
    {"scen.dat", "the Scenario file, only read"},
    {"scen.map", "the map file, created or replaced"},
};

constexpr HelpLine plotdropOperands[] = {
    {"newmap.map", "the map file, exactly 8192 bytes, only read"},
    {"scen.dat", "the Scenario file; only its MAP plane is overwritten"},
};

}  // namespace

// Fields in order: program name, usage line, description, operands, options, and a last member
// left empty in all five.
const ProgramHelp archlistHelp = {
    "archlist",
    "Usage: archlist [--maps] general.mix\n",
    "Prints the game archive's index, one line per record: its number, id, data\n"
    "offset, size and archive offset, whether it is a map, and the first other\n"
    "record whose data start at the same offset.",
    archlistOperands,
    archlistOptions,
    {},
};

const ProgramHelp plotshotHelp = {
    "plotshot",
    "Usage: plotshot [--scale N] [--plane NAME | --offset HEX | --all] INPUT OUTPUT.png\n",
    "Writes a PNG picture of a map as tilescope shows it, of a scenario as\n"
    "fieldplan shows it, or of every map of a game archive on one sheet.",
    plotshotOperands,
    plotshotOptions,
    {},
};

// archswap, plotlift and plotdrop take no options, so their option table is an empty {}.
const ProgramHelp archswapHelp = {
    "archswap",
    "Usage: archswap general.mix new.map\n",
    "Writes a map file over one map of the game archive, at the archive offset\n"
    "typed on standard input (hexadecimal, as tilescope shows it).",
    archswapOperands,
    {},
    {},
};

const ProgramHelp plotliftHelp = {
    "plotlift",
    "Usage: plotlift scen.dat scen.map\n",
    "Copies the MAP plane of a Scenario file out to a map file.",
    plotliftOperands,
    {},
    {},
};

const ProgramHelp plotdropHelp = {
    "plotdrop",
    "Usage: plotdrop newmap.map scen.dat\n",
    "Copies a map file into the MAP plane of a Scenario file; prints nothing on success.",
    plotdropOperands,
    {},
    {},
};
