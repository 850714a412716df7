#include "workbench/kdn.h"

Tkunden* kunden = nullptr;

Tkunden::Tkunden(QWidget* parent) : platform::Form(QStringLiteral("kunden"), QStringLiteral("Kunden - Liste"), parent)
{
}
