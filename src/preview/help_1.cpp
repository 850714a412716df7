#include "preview/help_1.h"

Thelp_info* help_info = nullptr;

Thelp_info::Thelp_info(QWidget* parent) : platform::Form(QStringLiteral("help_info"), QStringLiteral("Excel"), parent)
{
}
