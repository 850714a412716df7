#include "workbench/infoform.h"

Tinfo* info = nullptr;

Tinfo::Tinfo(QWidget* parent) : platform::Form(QStringLiteral("info"), QStringLiteral("info"), parent) {}
