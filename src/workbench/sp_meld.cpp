#include "workbench/sp_meld.h"

Tsp_fenster* sp_fenster = nullptr;

Tsp_fenster::Tsp_fenster(QWidget* parent) : platform::Form(QStringLiteral("sp_fenster"), QStringLiteral("Rechnung speichern"), parent)
{
}
