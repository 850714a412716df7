#include "designer/dlg2.h"

Tedform* edform = nullptr;

Tedform::Tedform(QWidget* parent) : platform::Form(QStringLiteral("edform"), QStringLiteral("Eingabe Rechungssatz"), parent)
{
    lbl_rsatz = new QLabel(this);
    lbl_rsatz->setObjectName(QStringLiteral("lbl_rsatz"));
    lbl_rsatz2 = new QLabel(this);
    lbl_rsatz2->setObjectName(QStringLiteral("lbl_rsatz2"));
}
