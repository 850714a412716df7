#pragma once
#include "platform/form.h"
#include <QCheckBox>
#include <QListWidget>

class Tabschl_brief : public platform::Form {
    Q_OBJECT
public:
    explicit Tabschl_brief(QWidget* parent = nullptr);
    // Closing-invoice switches read by the totals of the invoice data page.
    QCheckBox* chk_ab_skonto;
    QCheckBox* chk_ab_mwst;
    // The list of saved invoices; every save adds its line.
    QListWidget* lbx_br_rechng;
};

extern Tabschl_brief* abschl_brief;
