#include "designer/infoeig1.h"

Tinfo_eigen* info_eigen = nullptr;

Tinfo_eigen::Tinfo_eigen(QWidget* parent) : platform::Form(QStringLiteral("info_eigen"), QStringLiteral("Info Eigenschaften"), parent)
{
}
