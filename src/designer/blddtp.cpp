#include "designer/blddtp.h"

Tlogo* logo = nullptr;

Tlogo::Tlogo(QWidget* parent) : platform::Form(QStringLiteral("logo"), QStringLiteral("FirmenLogo - Einstellung oder Erstellen"), parent)
{
}
