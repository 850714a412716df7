#include "workbench/saveopen.h"

Tfsave_open* fsave_open = nullptr;

Tfsave_open::Tfsave_open(QWidget* parent) : platform::Form(QStringLiteral("fsave_open"), QStringLiteral("Speichern"), parent)
{
}
