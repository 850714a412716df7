// Page "Aufmass": the measurement sheet.
#include "workbench/r_rech.h"

void Tkontavo::createAufmassPage() {}
void Tkontavo::TabSheet1Show() {}
