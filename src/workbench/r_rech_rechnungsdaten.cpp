// Page "Rechnungsdaten": invoice data, customer block and totals.
#include "workbench/r_rech.h"

void Tkontavo::createRechnungsdatenPage() {}
void Tkontavo::TabSheet3Show() {}
