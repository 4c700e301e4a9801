/*
 * Program entry for archlist: all the work happens in archlistMain.
 */
#include "archlist.h"

int main(int argc, char** argv) { return archlistMain(argc, argv); }
