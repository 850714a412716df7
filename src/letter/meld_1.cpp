#include "letter/meld_1.h"

Tmelder* melder = nullptr;

Tmelder::Tmelder(QWidget* parent) : platform::Form(QStringLiteral("melder"), QStringLiteral("Zeilenabstand"), parent)
{
}
