#include "workbench/benutz.h"

Tbenutzer* benutzer = nullptr;

Tbenutzer::Tbenutzer(QWidget* parent) : platform::Form(QStringLiteral("benutzer"), QStringLiteral("Benutzerdaten"), parent)
{
}
