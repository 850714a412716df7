#include "workbench/lvausw.h"

Tlv_h_auswahl* lv_h_auswahl = nullptr;

Tlv_h_auswahl::Tlv_h_auswahl(QWidget* parent) : platform::Form(QStringLiteral("lv_h_auswahl"), QStringLiteral("LV Hauptpositionen"), parent)
{
}
