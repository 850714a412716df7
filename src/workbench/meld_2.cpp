#include "workbench/meld_2.h"

Tmeld2* meld2 = nullptr;

Tmeld2::Tmeld2(QWidget* parent) : platform::Form(QStringLiteral("meld2"), QStringLiteral("meld2"), parent) {}
