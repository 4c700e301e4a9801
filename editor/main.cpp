/*
 * Hands fieldplanMain and the command line to runWindowProgram and returns its result.
 */
#include "fieldplan.h"
#include "window_program.h"

int main(int argc, char** argv) { return runWindowProgram(argc, argv, fieldplanMain); }
