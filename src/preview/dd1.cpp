#include "preview/dd1.h"

TPagePreview* PagePreview = nullptr;

TPagePreview::TPagePreview(QWidget* parent) : platform::Form(QStringLiteral("PagePreview"), QStringLiteral("Vorschau"), parent)
{
}
