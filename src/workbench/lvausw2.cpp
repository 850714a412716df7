/*
 * Lists the positions of the bill of quantities in five columns. Each show copies them again from
 * the main window, and a click writes the five texts into the main window's line-item entry
 * fields, then closes.
 */
#include "workbench/lvausw2.h"

#include "platform/columnlistbox.h"
#include "platform/controls.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "workbench/r_rech.h"

#include <QLineEdit>
#include <QVBoxLayout>

// Set by createWindows and reset by destroyWindows.
TLv_L_auswahl* Lv_L_auswahl = nullptr;

TLv_L_auswahl::TLv_L_auswahl(QWidget* parent)
    : platform::Form(QStringLiteral("Lv_L_auswahl"), QStringLiteral("LV-Positionen"), parent)
{
    setClientSize(323, 346);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    layout->addWidget(Panel1);

    ColLB_lv_L = new platform::ColumnListBox(this);
    ColLB_lv_L->setObjectName(QStringLiteral("ColLB_lv_L"));
    // There are five columns, one for each text that ColLB_lv_LClick hands on.
    for (int i = 0; i < 5; ++i)
        ColLB_lv_L->addColumn(100);
    layout->addWidget(ColLB_lv_L, 1);

    platform::connectHandler(ColLB_lv_L, &platform::ColumnListBox::itemClicked, this,
                             &TLv_L_auswahl::ColLB_lv_LClick);
}

void TLv_L_auswahl::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    platform::runHandler([this] { FormShow(); });
}

// This copies the list on every show, so a position added in the main window appears the next time
// the window opens.
void TLv_L_auswahl::FormShow() { ColLB_lv_L->assign(*kontavo->clb_lvpos); }

void TLv_L_auswahl::ColLB_lv_LClick(int index)
{
    // The index is checked before texts() is called, so a click beside the items changes no field.
    if (index < 0 || index >= ColLB_lv_L->count())
        return;
    const QStringList item = ColLB_lv_L->texts(index);
    kontavo->ed_pos->setText(item.value(0));
    kontavo->ed_artikel->setText(item.value(1));
    kontavo->ed_anzahl->setText(item.value(2));
    kontavo->cb_einh->setText(item.value(3));
    kontavo->ed_epreis->setText(item.value(4));
    // All five fields are set before the window closes.
    close();
}
