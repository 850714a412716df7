// Page "Rechnung": the line items.
#include "workbench/r_rech.h"

void Tkontavo::createRechnungPage() {}
void Tkontavo::TabSheet2Show() {}
