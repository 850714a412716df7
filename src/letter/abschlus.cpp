#include "letter/abschlus.h"

Tabschl_brief* abschl_brief = nullptr;

Tabschl_brief::Tabschl_brief(QWidget* parent) : platform::Form(QStringLiteral("abschl_brief"), QStringLiteral("Abschluss"), parent)
{
    chk_ab_skonto = new QCheckBox(this);
    chk_ab_skonto->setObjectName(QStringLiteral("chk_ab_skonto"));
    chk_ab_mwst = new QCheckBox(this);
    chk_ab_mwst->setObjectName(QStringLiteral("chk_ab_mwst"));
    lbx_br_rechng = new QListWidget(this);
    lbx_br_rechng->setObjectName(QStringLiteral("lbx_br_rechng"));
}
