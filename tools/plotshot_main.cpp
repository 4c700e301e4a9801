/*
 * Entry point: runs plotshotMain through withUtf8Arguments and returns its exit code.
 */
#include "plotshot.h"
#include "system_files.h"

int main(int argc, char** argv) { return withUtf8Arguments(argc, argv, plotshotMain); }
