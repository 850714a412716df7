#pragma once
// Program start: creates the program's windows, each once and in a fixed order, and runs the
// message loop until the main window closes.

namespace workbench {

// Creates the eighteen windows in their fixed order and sets their global window objects.
void createWindows();
// Frees every window and empties the window objects (the reverse order of creation).
void destroyWindows();
// createWindows(), show the main window maximized, run the loop, destroyWindows().
int runProgram();

} // namespace workbench
