#include "designer/dtpfrm.h"

Tfrmdtp* frmdtp = nullptr;

Tfrmdtp::Tfrmdtp(QWidget* parent) : platform::Form(QStringLiteral("frmdtp"), QStringLiteral("Formular"), parent)
{
}
