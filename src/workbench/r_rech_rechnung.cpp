// Page "Rechnung": the line items. The user types a line into the entry panel; leaving the
// unit-price field appends it above the footer row of asg1_grid, which carries the net sum.
// The rules live in lineitems.h; this file builds the page and wires the handlers.
#include "workbench/r_rech.h"
#include "shared/colors.h"

#include "platform/fields.h"

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/stringgrid.h"
#include "shared/amounts.h"
#include "workbench/benutz.h"
#include "workbench/lineitems.h"
#include "workbench/lvausw.h"
#include "workbench/lvausw2.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor& kEntryColor = shared::kColorEntryFocus;
const QColor& kEditRowColor = shared::kColorEditRow;
// The system colour for inactive caption text (the classic Windows scheme).
const QColor& kFooterColor = shared::kColorFooter;
const QString kNettoSumme = QStringLiteral("Netto-Summe:");
constexpr int kColumns = 6;
constexpr int kTotalCol = 5;

const QChar kNbsp = shared::kNoBreakSpace;

QString currencyText()
{
    return benutzer && benutzer->ben_cb_waehrung ? benutzer->ben_cb_waehrung->currentText() : QString();
}

// The row whose cells the commands act on, or -1 while no line item is current.
int currentItemRow(const platform::StringGrid& grid)
{
    return workbench::isItemRow(grid.model(), grid.row()) ? grid.row() : -1;
}

// "Netto-Summe:" and the currency into the footer row.
void writeFooterTexts(Tkontavo& w)
{
    const int footer = w.asg1_grid->rowCount() - 1;
    if (footer < 1)
        return;
    w.asg1_grid->setCell(1, footer, kNettoSumme);
    w.asg1_grid->setCell(3, footer, currencyText());
}

// Quantity, unit, unit price and total back to their empty values.
void resetAmounts(Tkontavo& w)
{
    w.ed_anzahl->setText(shared::kEmptyAmount);
    w.cb_einh->setText(QString());
    w.ed_epreis->setText(shared::kEmptyAmount);
    w.ed_gpreis->setText(shared::kEmptyAmount);
}

// Columns 0 to 4 from the entry fields.
void writeEntryTexts(Tkontavo& w, int row)
{
    platform::StringGrid& grid = *w.asg1_grid;
    grid.setCell(0, row, w.ed_pos->text());
    grid.setCell(1, row, w.ed_artikel->text());
    grid.setCell(2, row, w.ed_anzahl->text());
    grid.setCell(3, row, w.cb_einh->text());
    grid.setCell(4, row, w.ed_epreis->text());
}

// Writes the entries into row as the append and the insert mode do: the total in bold, the footer
// sum and texts, no row current afterwards, the amounts reset and the focus on the position.
void writeLine(Tkontavo& w, int row)
{
    writeEntryTexts(w, row);
    w.asg1_grid->setFontStyle(kTotalCol, row, platform::StringGrid::Bold);
    w.asg1_grid->setCell(kTotalCol, row, w.ed_gpreis->text());
    w.updatesumme();
    writeFooterTexts(w);
    w.asg1_grid->setRow(-1);
    w.asg1_grid->ensureRowVisible(row); // the line just written is seen, not left under the footer
    resetAmounts(w);
    w.ed_pos->setFocus();
    // The position stays, marked: typing the next one replaces it.
    w.ed_pos->selectAll();
}

void appendLine(Tkontavo& w)
{
    const int n = w.asg1_grid->rowCount() - 1;
    w.EinRow(w.asg1_grid, w.asg1_grid->rowCount());
    writeLine(w, n);
}

workbench::EntryMode currentMode(const Tkontavo& w)
{
    return workbench::entryMode(w.btn_eintrag->isEnabled(), w.btn_eintrag_save->isEnabled());
}

void setButton(QPushButton* button, bool on)
{
    button->setEnabled(on);
    button->setVisible(on);
}

} // namespace

void Tkontavo::createRechnungPage()
{
    auto* pageLayout = new QVBoxLayout(TabSheet2);
    pageLayout->setContentsMargins(4, 4, 4, 4);

    // --- entry panel ---
    auto* panel = new QWidget(TabSheet2);
    panel->setObjectName(QStringLiteral("pn_eintrag"));
    auto* fields = new QGridLayout(panel);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(2);

    const auto label = [panel, fields](const char* name, const QString& caption, int col) {
        auto* l = new QLabel(caption, panel);
        l->setObjectName(QString::fromLatin1(name));
        fields->addWidget(l, 0, col);
        return l;
    };

    ed_pos = new QLineEdit(panel);
    ed_pos->setObjectName(QStringLiteral("ed_pos"));
    platform::setTypingLimit(ed_pos, 14);
    ed_artikel = new QLineEdit(panel);
    ed_artikel->setObjectName(QStringLiteral("ed_artikel"));
    platform::setTypingLimit(ed_artikel, 52);
    ed_anzahl = new platform::FloatEdit(panel);
    ed_anzahl->setObjectName(QStringLiteral("ed_anzahl"));
    cb_einh = new platform::ComboBox(panel);
    cb_einh->setObjectName(QStringLiteral("cb_einh"));
    cb_einh->setSorted(true);
    cb_einh->setItems({QStringLiteral("ccm"), QStringLiteral("cm"), QStringLiteral("kg"), QStringLiteral("lfdm"),
                       QStringLiteral("Liter"), QStringLiteral("m"), QStringLiteral("m²"), QStringLiteral("m³"),
                       QStringLiteral("Pack"), QStringLiteral("qm"), QStringLiteral("Rolle"), QStringLiteral("Sack"),
                       QStringLiteral("Stück"), QStringLiteral("to")});
    ed_epreis = new platform::FloatEdit(panel);
    ed_epreis->setObjectName(QStringLiteral("ed_epreis"));
    ed_gpreis = new platform::FloatEdit(panel);
    ed_gpreis->setObjectName(QStringLiteral("ed_gpreis"));

    label("lbl_pos", QStringLiteral("LV-Position:"), 0)->setBuddy(ed_pos);
    label("lbl_artikel", QStringLiteral("LV-Text:"), 1)->setBuddy(ed_artikel);
    label("lbl_anzahl", QStringLiteral("Anzahl:"), 2)->setBuddy(ed_anzahl);
    label("lbl_einh", QStringLiteral("Einheit:"), 3)->setBuddy(cb_einh);
    label("lbl_epreis", QStringLiteral("Einzelpreis:"), 4)->setBuddy(ed_epreis);
    label("lbl_gpreis", QStringLiteral("Gesamtpreis:"), 5)->setBuddy(ed_gpreis);

    QWidget* const inputs[] = {ed_pos, ed_artikel, ed_anzahl, cb_einh, ed_epreis, ed_gpreis};
    for (int col = 0; col < kColumns; ++col)
        fields->addWidget(inputs[col], 1, col);
    fields->setColumnStretch(1, 1);
    ed_pos->setMinimumWidth(90);
    ed_artikel->setMinimumWidth(240);
    for (platform::FloatEdit* amount : {ed_anzahl, ed_epreis, ed_gpreis}) {
        amount->setFixedWidth(90);
        amount->setAlignment(Qt::AlignRight);
    }
    cb_einh->setFixedWidth(90);
    for (int i = 0; i + 1 < kColumns; ++i)
        QWidget::setTabOrder(inputs[i], inputs[i + 1]);
    // Enter in the unit price leaves it like Tab: the line is appended.
    ed_epreis->setEnterLeaves(true);

    for (QLineEdit* edit : {ed_pos, ed_artikel})
        platform::setFocusColor(edit, kEntryColor);
    for (platform::FloatEdit* edit : {ed_anzahl, ed_epreis, ed_gpreis})
        edit->setFocusColor(kEntryColor);

    btn_eintrag = new QPushButton(QStringLiteral("Eintrag übernehmen"), panel);
    btn_eintrag->setObjectName(QStringLiteral("btn_eintrag"));
    btn_eintrag_bearb = new QPushButton(QStringLiteral("Eintrag bearbeiten"), panel);
    btn_eintrag_bearb->setObjectName(QStringLiteral("btn_eintrag_bearb"));
    btn_eintrag_save = new QPushButton(QStringLiteral("Eintrag übernehmen"), panel);
    btn_eintrag_save->setObjectName(QStringLiteral("btn_eintrag_save"));
    setButton(btn_eintrag, false);
    setButton(btn_eintrag_save, false);
    btn_eintrag_bearb->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_eintrag);
    buttons->addWidget(btn_eintrag_save);
    buttons->addWidget(btn_eintrag_bearb);
    buttons->addStretch(1);
    buttons->addWidget(btn_help_r);
    fields->addLayout(buttons, 2, 0, 1, kColumns);
    pageLayout->addWidget(panel);

    // --- line-items grid ---
    asg1_grid = new platform::StringGrid(TabSheet2);
    asg1_grid->setObjectName(QStringLiteral("asg1_grid"));
    asg1_grid->setColCount(kColumns);
    asg1_grid->setRowCount(2);
    asg1_grid->setFixedRows(1);
    asg1_grid->setFixedFooters(1);
    asg1_grid->setDefaultRowHeight(36);
    asg1_grid->setMultiLineCells(true);
    asg1_grid->setFloatFormat(QStringLiteral("%.2f"));
    QFont cellFont(QStringLiteral("Tahoma"));
    cellFont.setPointSize(8);
    asg1_grid->setFont(atScreenScale(cellFont));
    asg1_grid->setFooterFont(atScreenScale(cellFont));
    QFont headerFont(QStringLiteral("Tahoma"));
    headerFont.setPointSize(10);
    headerFont.setBold(true);
    asg1_grid->setFixedFont(atScreenScale(headerFont));
    asg1_grid->setFixedColor(shared::kColorHeader);
    asg1_grid->setFooterColor(kFooterColor);
    asg1_grid->setHint(QStringLiteral("Zum Bearbeiten der Zeilen auf rechte Maus-Taste Klicken"));

    struct Column {
        QString header;
        Qt::Alignment alignment;
        int width;
    };
    const Column columns[kColumns] = {
        {QString(2, kNbsp) + QStringLiteral("Position"), Qt::AlignLeft, 90},
        {kNbsp + QStringLiteral("Leistungsbeschreibung"), Qt::AlignLeft, 316},
        {QStringLiteral("Anzahl") + kNbsp, Qt::AlignRight, 95},
        {kNbsp + QStringLiteral("Einheit") + kNbsp, Qt::AlignLeft, 90},
        {QStringLiteral("Einzelpreis") + kNbsp, Qt::AlignRight, 97},
        {QStringLiteral("Gesamtpreis") + kNbsp, Qt::AlignRight, 89},
    };
    for (int col = 0; col < kColumns; ++col) {
        asg1_grid->setCell(col, 0, columns[col].header);
        asg1_grid->setColAlignment(col, columns[col].alignment);
        asg1_grid->setColWidth(col, columns[col].width);
    }
    asg1_grid->setStretchColumn(1);
    pageLayout->addWidget(asg1_grid, 1);

    // --- popup commands ---
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setToolTipsVisible(true);
    const auto command = [this](QAction*& member, const char* name, const QString& caption,
                                void (Tkontavo::*handler)()) {
        member = PopupMenu1->addAction(caption);
        member->setObjectName(QString::fromLatin1(name));
        platform::connectHandler(member, &QAction::triggered, this, handler);
    };
    command(m_leerzeile_einfuegen, "m_leerzeile_einfuegen", QStringLiteral("Leere Zeile einfügen"),
            &Tkontavo::m_leerzeile_einfuegenClick);
    command(m_leerzeile_hinzufuegen, "m_leerzeile_hinzufuegen", QStringLiteral("Leere Zeile hinzufügen"),
            &Tkontavo::m_leerzeile_hinzufuegenClick);
    command(m_zeile_loeschen, "m_zeile_loeschen", QStringLiteral("Zeile Löschen"), &Tkontavo::m_zeile_loeschenClick);
    command(m_lv_hauptpos, "m_lv_hauptpos", QStringLiteral("LV Hauptposition einfügen"),
            &Tkontavo::m_lv_hauptposClick);
    command(m_eintrag_zufuegen, "m_eintrag_zufuegen", QStringLiteral("In Leere Zeile ein Eintrag zufügen"),
            &Tkontavo::m_eintrag_zufuegenClick);
    m_eintrag_zufuegen->setToolTip(QStringLiteral("Leere Zeile markieren"));
    m_eintrag_zufuegen->setStatusTip(QStringLiteral("Leere Zeile markieren"));
    asg1_grid->setPopupMenu(PopupMenu1);
    // A right click marks the row it lands on, so that the menu's commands act on that row.
    asg1_grid->setRightClickSelect(true);

    // --- handlers ---
    using platform::connectHandler;
    connectHandler(ed_anzahl, &QLineEdit::textChanged, this, &Tkontavo::ed_anzahlChange);
    connectHandler(ed_epreis, &QLineEdit::textChanged, this, &Tkontavo::ed_epreisChange);
    platform::onExit(ed_epreis, [this] { ed_epreisExit(); });
    platform::onEnter(cb_einh, [this] { cb_einhEnter(); });
    platform::onExit(cb_einh, [this] { cb_einhExit(); });
    platform::onDoubleClick(ed_artikel, [this] { ed_artikelDblClick(); });
    connectHandler(asg1_grid, &platform::StringGrid::cellSelected, this, &Tkontavo::asg1_gridSelectCell);
    connectHandler(asg1_grid, &platform::StringGrid::cellValidated, this, &Tkontavo::updatesumme);
    platform::onExit(asg1_grid, [this] {
        // Clicking "Eintrag bearbeiten" takes the focus from the grid before the click arrives;
        // disabling the button then would swallow the click.
        if (QApplication::focusWidget() != btn_eintrag_bearb)
            asg1_gridExit();
    });
    connectHandler(btn_eintrag, &QPushButton::clicked, this, &Tkontavo::btn_eintragClick);
    connectHandler(btn_eintrag_bearb, &QPushButton::clicked, this, &Tkontavo::btn_eintrag_bearbClick);
    connectHandler(btn_eintrag_save, &QPushButton::clicked, this, &Tkontavo::btn_eintrag_saveClick);
}

void Tkontavo::TabSheet2Show() { cb_einh->setCurrentIndex(0); }

// --- row operations ---

void Tkontavo::EinRow(platform::StringGrid* grid, int n) { workbench::einRow(*grid, n); }
void Tkontavo::DelRow(int index, platform::StringGrid* grid) { workbench::delRow(index, *grid); }
void Tkontavo::hinzuRow(int index, platform::StringGrid* grid) { workbench::hinzuRow(index, *grid); }

// --- computations ---

void Tkontavo::rechnung_rech1()
{
    // While quantity or price is no amount yet (typing "1." on the way to "1.250,00") the total
    // stays as it is.
    if (const auto total = workbench::lineTotal(ed_anzahl->text(), ed_epreis->text()))
        ed_gpreis->setText(*total);
}

void Tkontavo::updatesumme()
{
    const int footer = asg1_grid->rowCount() - 1;
    if (footer < 1)
        return;
    asg1_grid->setCell(kTotalCol, footer, workbench::itemColumnSum(asg1_grid->model(), kTotalCol));
    asg1_grid->repaintFooter();
}

void Tkontavo::farbewechseln1()
{
    for (QWidget* w : {static_cast<QWidget*>(ed_anzahl), static_cast<QWidget*>(ed_epreis),
                       static_cast<QWidget*>(ed_gpreis), static_cast<QWidget*>(cb_einh)})
        platform::setBackgroundColor(w, Qt::white);
}

// --- entry fields ---

// A price that does not start the computation ("0,00", negative, empty) leaves no total behind:
// a total computed from an earlier price would otherwise be appended with the new price.
void Tkontavo::ed_anzahlChange()
{
    if (workbench::lineTotalTriggered(ed_epreis->text()))
        rechnung_rech1();
    else
        ed_gpreis->setText(shared::kEmptyAmount);
}

void Tkontavo::ed_epreisChange() { ed_anzahlChange(); }

void Tkontavo::ed_epreisExit()
{
    // A typed text that is no amount appends nothing; the field itself says so once.
    if (!ed_anzahl->hasAmount() || !ed_epreis->hasAmount())
        return;
    switch (workbench::priceExitAction(ed_gpreis->text(), currentMode(*this))) {
    case workbench::PriceExit::Nothing: break;
    case workbench::PriceExit::Recompute: rechnung_rech1(); break;
    case workbench::PriceExit::Append: appendLine(*this); break;
    }
}

void Tkontavo::cb_einhEnter() { platform::setBackgroundColor(cb_einh, kEntryColor); }
void Tkontavo::cb_einhExit() { farbewechseln1(); }

void Tkontavo::ed_artikelDblClick() { Lv_L_auswahl->showModal(); }

// --- grid and entry modes ---

void Tkontavo::asg1_gridSelectCell() { btn_eintrag_bearb->setEnabled(true); }
void Tkontavo::asg1_gridExit() { btn_eintrag_bearb->setEnabled(false); }

// Insert mode: the entries go into the current row. While no line item is current the button
// waits (insert mode stays) until the user has marked a row.
void Tkontavo::btn_eintragClick()
{
    const int row = currentItemRow(*asg1_grid);
    if (row < 0)
        return;
    writeLine(*this, row);
    setButton(btn_eintrag, false);
}

void Tkontavo::btn_eintrag_bearbClick()
{
    const int row = currentItemRow(*asg1_grid);
    if (row < 0)
        return;
    for (int col = 0; col < kColumns; ++col)
        asg1_grid->setCellColor(col, row, kEditRowColor);
    ed_pos->setText(asg1_grid->cell(0, row));
    ed_artikel->setText(asg1_grid->cell(1, row));
    ed_anzahl->setText(asg1_grid->cell(2, row));
    cb_einh->setText(asg1_grid->cell(3, row));
    ed_epreis->setText(asg1_grid->cell(4, row));
    setButton(btn_eintrag_save, true);
    btn_eintrag_bearb->setEnabled(false);
    ed_anzahl->setFocus();
    platform::setBackgroundColor(ed_anzahl, kEntryColor);
}

// Edit mode: the entries go into the row current now. While no line item is current the button
// waits (edit mode stays) until the user has marked a row.
void Tkontavo::btn_eintrag_saveClick()
{
    const int row = currentItemRow(*asg1_grid);
    if (row < 0)
        return;
    writeEntryTexts(*this, row);
    asg1_grid->setCell(kTotalCol, row, ed_gpreis->text());
    updatesumme();
    for (int col = 0; col < kColumns; ++col)
        asg1_grid->setCellColor(col, row, Qt::white);
    writeFooterTexts(*this);
    asg1_grid->setRow(-1);
    resetAmounts(*this);
    ed_anzahl->setFocus();
    setButton(btn_eintrag_save, false);
}

// --- popup commands ---

void Tkontavo::m_leerzeile_einfuegenClick()
{
    const int row = currentItemRow(*asg1_grid);
    if (row < 0)
        return;
    hinzuRow(row, asg1_grid);
    for (int col = 0; col < kColumns; ++col)
        asg1_grid->setCell(col, row, QString());
}

// Adds an empty line item at the end: the former footer row becomes the empty row, a new footer
// row follows it, and the empty row is current so that the insert mode can write into it.
void Tkontavo::m_leerzeile_hinzufuegenClick()
{
    const int empty = asg1_grid->rowCount() - 1;
    if (empty < 1)
        return;
    EinRow(asg1_grid, asg1_grid->rowCount());
    for (int col = 0; col < kColumns; ++col)
        asg1_grid->setCell(col, empty, QString());
    updatesumme();
    writeFooterTexts(*this);
    asg1_grid->setRow(empty);
    asg1_grid->ensureRowVisible(empty);
}

void Tkontavo::m_zeile_loeschenClick()
{
    const int row = currentItemRow(*asg1_grid);
    if (row < 0)
        return;
    if (row == 1) {
        platform::MessageBox::show(QStringLiteral("Diese Zeile kann nicht gelöscht werden"));
        return;
    }
    platform::MessageBox::show(QStringLiteral("Die Zeile wird nun gelöscht"));
    DelRow(row, asg1_grid);
    asg1_grid->setRow(-1);
    updatesumme();
}

void Tkontavo::m_lv_hauptposClick()
{
    const int row = currentItemRow(*asg1_grid);
    if (row >= 0 && workbench::lineColumnsEmpty(asg1_grid->model(), row))
        lv_h_auswahl->showModal();
}

void Tkontavo::m_eintrag_zufuegenClick() { setButton(btn_eintrag, true); }
