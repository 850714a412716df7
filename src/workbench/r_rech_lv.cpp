// Page "LV Positionen": the bill of quantities of the invoice, in two lists (main positions and
// positions), and the double clicks that open the two pickers.
#include "workbench/r_rech.h"
#include "shared/colors.h"

#include "platform/fields.h"

#include "platform/columnlistbox.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "workbench/lineitems.h"
#include "workbench/lvausw.h"
#include "workbench/lvausw2.h"
#include "workbench/lvfiles.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor& kFocusColor = shared::kColorEntryFocus;
const QColor& kTextColumnColor = shared::kColorTextColumn;

// An exit handler runs when the focus moves to another control of the same window, not when a
// popup or another window takes the focus.
bool movedToOtherControl(const QWidget* from)
{
    const QWidget* now = QApplication::focusWidget();
    return now && now != from && now->window() == from->window();
}

void addRow(QGridLayout* grid, int row, const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}
} // namespace

void Tkontavo::createLvPage()
{
    QWidget* page = TabSheet4;
    auto* pageLayout = new QHBoxLayout(page);

    // Main positions: number and text.
    auto* mainBox = new QVBoxLayout;
    auto* mainFields = new QGridLayout;
    ed_Lvhauptpos = platform::newTextField(page, "ed_Lvhauptpos", 14, kFocusColor);
    ed_lvhaupttext = platform::newTextField(page, "ed_lvhaupttext", 52, kFocusColor);
    addRow(mainFields, 0, QStringLiteral("Hauptposition"), ed_Lvhauptpos);
    addRow(mainFields, 1, QStringLiteral("LV - Beschreibung"), ed_lvhaupttext);
    mainBox->addLayout(mainFields);
    btn_Lvhaupt = new QPushButton(QStringLiteral("LV Hauptposition zufügen"), page);
    btn_Lvhaupt->setObjectName(QStringLiteral("btn_Lvhaupt"));
    mainBox->addWidget(btn_Lvhaupt, 0, Qt::AlignLeft);
    mainBox->addWidget(new QLabel(QStringLiteral("LV Hauptposition - Liste"), page));
    clb_Lvhaupt = new platform::ColumnListBox(page);
    clb_Lvhaupt->setObjectName(QStringLiteral("clb_Lvhaupt"));
    clb_Lvhaupt->addColumn(45, QColor(), Qt::AlignRight);
    clb_Lvhaupt->addColumn(235, kTextColumnColor);
    mainBox->addWidget(clb_Lvhaupt, 1);

    // Positions: number, text, quantity, unit, unit price (the last two columns hidden).
    auto* posBox = new QVBoxLayout;
    auto* posFields = new QGridLayout;
    ed_lvpos = platform::newTextField(page, "ed_lvpos", 14, kFocusColor);
    ed_Lvtext = platform::newTextField(page, "ed_Lvtext", 52, kFocusColor);
    ed_lvanz = platform::newAmountField(page, "ed_lvanz", kFocusColor);
    ed_cb_lveinh = new platform::ComboBox(page);
    ed_cb_lveinh->setObjectName(QStringLiteral("ed_cb_lveinh"));
    ed_Lvpreis = platform::newAmountField(page, "ed_Lvpreis", kFocusColor);
    ed_Lvpreis->setEnterLeaves(true); // Enter leaves the last number like Tab
    addRow(posFields, 0, QStringLiteral("LV-Position:"), ed_lvpos);
    addRow(posFields, 1, QStringLiteral("LV-Text:"), ed_Lvtext);
    addRow(posFields, 2, QStringLiteral("Anzahl:"), ed_lvanz);
    addRow(posFields, 3, QStringLiteral("Einheit:"), ed_cb_lveinh);
    addRow(posFields, 4, QStringLiteral("Einzelpreis:"), ed_Lvpreis);
    posBox->addLayout(posFields);
    auto* posButtons = new QHBoxLayout;
    btn_lvpos = new QPushButton(QStringLiteral("LV Position zufügen"), page);
    btn_lvpos->setObjectName(QStringLiteral("btn_lvpos"));
    posButtons->addWidget(btn_lvpos);
    posButtons->addStretch(1);
    posButtons->addWidget(btn_help_lv);
    posBox->addLayout(posButtons);
    posBox->addWidget(new QLabel(QStringLiteral("LV Position - Liste"), page));
    clb_lvpos = new platform::ColumnListBox(page);
    clb_lvpos->setObjectName(QStringLiteral("clb_lvpos"));
    clb_lvpos->addColumn(45);
    clb_lvpos->addColumn(235, kTextColumnColor);
    clb_lvpos->addColumn(100);
    clb_lvpos->addColumn(0);
    clb_lvpos->addColumn(0);
    posBox->addWidget(clb_lvpos, 1);

    pageLayout->addLayout(mainBox, 1);
    pageLayout->addLayout(posBox, 1);

    setTabOrder(ed_Lvhauptpos, ed_lvhaupttext);
    setTabOrder(ed_lvhaupttext, btn_Lvhaupt);
    setTabOrder(btn_Lvhaupt, ed_lvpos);
    setTabOrder(ed_lvpos, ed_Lvtext);
    setTabOrder(ed_Lvtext, ed_lvanz);
    setTabOrder(ed_lvanz, ed_cb_lveinh);
    setTabOrder(ed_cb_lveinh, ed_Lvpreis);
    setTabOrder(ed_Lvpreis, btn_lvpos);

    platform::connectHandler(btn_Lvhaupt, &QPushButton::clicked, this, &Tkontavo::btn_LvhauptClick);
    platform::connectHandler(btn_lvpos, &QPushButton::clicked, this, &Tkontavo::btn_lvposClick);
    platform::connectHandler(clb_Lvhaupt, &platform::ColumnListBox::itemClicked, this, &Tkontavo::clb_LvhauptClick);
    platform::connectHandler(clb_lvpos, &platform::ColumnListBox::itemClicked, this, &Tkontavo::clb_lvposClick);
    platform::onDoubleClick(ed_pos, [this] { ed_posDblClick(); });

    // Handlers of the line items serve these fields too; they act on the line-item fields.
    platform::onDoubleClick(ed_Lvtext, [this] { ed_artikelDblClick(); });
    platform::connectHandler(ed_lvanz, &QLineEdit::textChanged, this, &Tkontavo::ed_anzahlChange);
    platform::connectHandler(ed_Lvpreis, &QLineEdit::textChanged, this, &Tkontavo::ed_epreisChange);
    // Leaving the price here runs the price exit of the line items, except when that would append
    // the line waiting in the line-item fields: a line goes into the invoice only from the
    // "Rechnung" page, where the user sees it.
    platform::onExit(ed_Lvpreis, [this] {
        if (!movedToOtherControl(ed_Lvpreis))
            return;
        const auto mode = workbench::entryMode(btn_eintrag->isEnabled(), btn_eintrag_save->isEnabled());
        if (workbench::priceExitAction(ed_gpreis->text(), mode) != workbench::PriceExit::Append)
            ed_epreisExit();
    });
    platform::onEnter(ed_cb_lveinh, [this] { cb_einhEnter(); });
    platform::onExit(ed_cb_lveinh, [this] {
        if (movedToOtherControl(ed_cb_lveinh))
            cb_einhExit();
    });

    // The page is left when the focus moves from one of its controls to a control of this window
    // outside the page. A picker or a message taking the focus is no leaving, and neither is the
    // focus moving while the window is hidden (it is closing or being freed).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!old || !now || !isVisible() || now->window() != this || !TabSheet4->isAncestorOf(old)
            || TabSheet4->isAncestorOf(now))
            return;
        platform::runHandler([this] { TabSheet4Exit(); });
    });
}

// The add buttons refuse texts that the invoice files cannot hold; the fields keep them.
void Tkontavo::btn_LvhauptClick()
{
    const QStringList item = {ed_Lvhauptpos->text(), ed_lvhaupttext->text()};
    workbench::requireStorableTexts(item);
    clb_Lvhaupt->addItem(item);
    ed_Lvhauptpos->clear();
    ed_lvhaupttext->clear();
}

void Tkontavo::btn_lvposClick()
{
    const QStringList item = {ed_lvpos->text(), ed_Lvtext->text(), ed_lvanz->text(), ed_cb_lveinh->text(),
                              ed_Lvpreis->text()};
    workbench::requireStorableTexts(item);
    clb_lvpos->addItem(item);
    ed_lvpos->clear();
    ed_Lvtext->clear();
    ed_lvanz->setText(QString());
    ed_cb_lveinh->setText(QString());
    ed_Lvpreis->setText(QString());
}

void Tkontavo::clb_LvhauptClick(int index)
{
    if (index < 0 || index >= clb_Lvhaupt->count())
        return;
    ed_Lvhauptpos->setText(clb_Lvhaupt->text(index, 0));
    ed_lvhaupttext->setText(clb_Lvhaupt->text(index, 1));
}

void Tkontavo::clb_lvposClick(int index)
{
    if (index < 0 || index >= clb_lvpos->count())
        return;
    ed_lvpos->setText(clb_lvpos->text(index, 0));
    ed_Lvtext->setText(clb_lvpos->text(index, 1));
    ed_lvanz->setText(clb_lvpos->text(index, 2));
    ed_cb_lveinh->setText(clb_lvpos->text(index, 3));
    ed_Lvpreis->setText(clb_lvpos->text(index, 4));
}

void Tkontavo::TabSheet4Exit()
{
    if (lbl_pfad->text().isEmpty())
        return;
    workbench::writeLvFiles(lbl_dname->text(), *clb_Lvhaupt, *clb_lvpos);
}

void Tkontavo::ed_posDblClick() { Lv_L_auswahl->showModal(); }
void Tkontavo::ed_poshauptDblClick() { lv_h_auswahl->showModal(); }
void Tkontavo::ed_LVbezeichDblClick() { lv_h_auswahl->showModal(); }
void Tkontavo::ed_posLvDblClick() { Lv_L_auswahl->showModal(); }
void Tkontavo::ed_bauteilDblClick() { Lv_L_auswahl->showModal(); }
