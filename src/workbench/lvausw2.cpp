#include "workbench/lvausw2.h"

TLv_L_auswahl* Lv_L_auswahl = nullptr;

TLv_L_auswahl::TLv_L_auswahl(QWidget* parent) : platform::Form(QStringLiteral("Lv_L_auswahl"), QStringLiteral("LV Positionen"), parent)
{
}
