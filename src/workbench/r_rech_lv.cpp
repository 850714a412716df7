// Page "LV Positionen": the bill of quantities.
#include "workbench/r_rech.h"

void Tkontavo::createLvPage() {}
