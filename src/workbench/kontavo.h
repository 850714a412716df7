#pragma once
// Program start: creates the program's windows, each once and in a fixed order, and runs the
// message loop until the main window closes.

#include <QString>

namespace workbench {

// Creates the eighteen windows in their fixed order and sets their global window objects.
void createWindows();
// Frees every window and empties the window objects (the reverse order of creation).
void destroyWindows();
// createWindows(), show the main window maximized, run the loop, destroyWindows(). A program
// already running on the same program folder (platform/programlock.h) makes this one say so and
// end at once, with 1.
int runProgram();
// What a second program on the same program folder says before it ends.
QString alreadyRunningMessage(const QString& folder);

} // namespace workbench
