#include "fieldplan.h"

int main(int argc, char** argv) { return fieldplanMain(argc, argv); }
