// The window title: the program, the file, and a '*' while there are changes
// that SAVE has not written ("fieldplan - scen.dat *").
#pragma once

#include <string>

std::string windowTitleText();
void updateWindowTitle();
// Sets session.unsavedChanges and, when that changes it, the title.
void setUnsavedChanges(bool changed);
