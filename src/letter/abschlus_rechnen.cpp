// The closing panel's figures: take-over from the main window and the closing computation.
#include "letter/abschlus.h"

void Tabschl_brief::abschluss_uebernahme() {}
