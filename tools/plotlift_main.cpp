/*
 * Program entry for plotlift, passing its arguments straight to plotliftMain.
 */
#include "plotlift.h"

int main(int argc, char** argv) { return plotliftMain(argc, argv); }
