#include "preview/vorschau.h"

Tprintvorschau* printvorschau = nullptr;

Tprintvorschau::Tprintvorschau(QWidget* parent) : platform::Form(QStringLiteral("printvorschau"), QStringLiteral("Vorschau"), parent)
{
}
