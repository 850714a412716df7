// Page "Aufmass": the measurement sheet. The input fields for main positions and positions, the
// grid aufmass_grid with its spare row, the row result, the popup commands and the two editing
// modes. The block sums live in r_rech_blocksum.cpp.
#include "workbench/r_rech.h"

#include <QFontMetrics>
#include <algorithm>
#include "shared/colors.h"

#include "platform/fields.h"

#include "platform/controls.h"
#include "platform/events.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/help.h"
#include "platform/stringgrid.h"
#include "shared/amounts.h"
#include "workbench/aufmass_rules.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

using namespace workbench::aufmass;
using workbench::AufmassEvent;
using workbench::AufmassField;

namespace {

// The focus colour is given to every input field on creation; cb_einheitEnter also sets it by
// hand, and farbewechseln resets the number fields and the unit box to white.
const QColor& kFocusColor = shared::kColorEntryFocus;
// Marks a grid row while one of the two editing commands has loaded it; aufmassEditedRow accepts a
// row only while its Pos cell still has this colour.
const QColor& kEditColor = shared::kColorEditRow;
// Font colour of the Pos, Bauteil and Ort cells of a main-position row, set by
// aufmassWriteMainPosition and again by aufmass_format.
const QColor& kMainPositionColor = shared::kColorMainPosition;
const QColor& kBlockSumColor = shared::kColorBlockSum;
const QColor& kResultColor = shared::kColorResult;
// The index counts from 0 in the list passed to cb_einheit->setItems: ccm is 0, cm is 1, and so on
// up to Stück at 10 and to at 11.
constexpr int kUnitStueck = 10; // index of "Stück" in the unit list

// Shown by Zeilelschen1Click when the selected row is row 1 or the spare row; nothing is deleted
// then.
const QString kCannotDelete = QStringLiteral("Diese Zeile kann nicht gelöscht werden");
// Shown before every deletion Zeilelschen1Click carries out; the \r splits the message into two
// lines.
const QString kDeleteWarning = QStringLiteral("Wenn Sie eine Zeile löschen,müssen Sie wahrscheinlich\r"
                                              "den Block wo die Zeile gelöscht wird, neu berechnen.");

// Makes a caption label with the given field as its buddy, so the label belongs to that field and
// not just to its grid position.
QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The object name is set from the member's name, so the button can be found by name like the other
// controls.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Writes the new action into the member passed by reference and also returns it; createAufmassPage
// connects handlers through that member later.
QAction* menuItem(QMenu* menu, QAction*& member, const char* name, const QString& text)
{
    member = menu->addAction(text);
    member->setObjectName(QString::fromLatin1(name));
    return member;
}

// Hiding alone would leave a hidden button enabled; this switches visibility and the enabled state
// together, as the editing modes need.
void setShownEnabled(QWidget* widget, bool on)
{
    widget->setVisible(on);
    widget->setEnabled(on);
}

} // namespace

// Builds the whole page inside TabSheet1, top to bottom: the input panel, the grid with its popup
// menu, the bottom panel for the block sums, then tab order and handlers. Every field must exist
// before aufmassFeldbreiten runs and before the handlers are connected, because both use the
// members directly.
void Tkontavo::createAufmassPage()
{
    QWidget* page = TabSheet1;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(4, 4, 4, 4);
    pageLayout->setSpacing(4);

    // --- input panel ---
    auto* inputPanel = new QWidget(page);
    inputPanel->setObjectName(QStringLiteral("pn_eingabe"));
    auto* inputRow = new QHBoxLayout(inputPanel);
    inputRow->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(4);
    fields->setVerticalSpacing(2);
    inputRow->addLayout(fields, 1);

    // Row 0 of the field grid holds the captions of the main position, row 1 its fields and the
    // button that appends it.
    ed_poshaupt = platform::newTextField(inputPanel, "ed_poshaupt", 14, kFocusColor);
    ed_LVbezeich = platform::newTextField(inputPanel, "ed_LVbezeich", 52, kFocusColor);
    ed_ort1 = platform::newTextField(inputPanel, "ed_ort1", 12, kFocusColor);
    btn_uberschrift = button(inputPanel, "btn_uberschrift", QStringLiteral("LV Hauptposition zufügen"));
    btn_eintrag_ander_h = button(inputPanel, "btn_eintrag_ander_h", QStringLiteral("geänderten Eintrag übernehmen"));
    // Both "geänderten Eintrag übernehmen" buttons start hidden; MarkierteZeilebearbeiten1Click
    // and MarkierteLVPositionenndern1Click show them, and aufmassEndEditing hides them again.
    btn_eintrag_ander_h->hide();
    fields->addWidget(caption(inputPanel, QStringLiteral("Hauptposition"), ed_poshaupt), 0, 0);
    fields->addWidget(caption(inputPanel, QStringLiteral("LV - Beschreibung"), ed_LVbezeich), 0, 1, 1, 3);
    fields->addWidget(caption(inputPanel, QStringLiteral("Ort / Kennzeichnung"), ed_ort1), 0, 4, 1, 3);
    fields->addWidget(ed_poshaupt, 1, 0);
    fields->addWidget(ed_LVbezeich, 1, 1, 1, 3);
    fields->addWidget(ed_ort1, 1, 4, 1, 3);
    fields->addWidget(btn_uberschrift, 1, 7, 1, 3);

    ed_posLv = platform::newTextField(inputPanel, "ed_posLv", 14, kFocusColor);
    ed_bauteil = platform::newTextField(inputPanel, "ed_bauteil", 52, kFocusColor);
    ed_ort2 = platform::newTextField(inputPanel, "ed_ort2", 12, kFocusColor);
    cb_einheit = new platform::ComboBox(inputPanel);
    cb_einheit->setObjectName(QStringLiteral("cb_einheit"));
    cb_einheit->setSorted(true);
    // btn_posClick and btn_eintrag_ander_LClick reset the selection to index kUnitStueck, which
    // has to match the position of Stück in this list.
    cb_einheit->setItems({QStringLiteral("ccm"), QStringLiteral("cm"), QStringLiteral("kg"), QStringLiteral("lfdm"),
                          QStringLiteral("Liter"), QStringLiteral("m²"), QStringLiteral("m³"), QStringLiteral("Pack"),
                          QStringLiteral("qm"), QStringLiteral("Rolle"), QStringLiteral("Stück"), QStringLiteral("to")});
    // The unit box is editable: MarkierteLVPositionenndern1Click writes a grid cell into it as
    // text, and at most 8 characters can be typed.
    platform::setTypingLimit(cb_einheit->lineEdit(), 8);
    ed_lang = platform::newAmountField(inputPanel, "ed_lang", kFocusColor);
    ed_breit = platform::newAmountField(inputPanel, "ed_breit", kFocusColor);
    ed_hohe = platform::newAmountField(inputPanel, "ed_hohe", kFocusColor);
    ed_fak1 = platform::newAmountField(inputPanel, "ed_fak1", kFocusColor);
    ed_fak2 = platform::newAmountField(inputPanel, "ed_fak2", kFocusColor);
    // The label starts as the empty amount; only aufmass_rech, AdvRepeatButton1Click and the
    // editing commands write a result into it.
    lbl_gesamt = new QLabel(shared::kEmptyAmount, inputPanel);
    lbl_gesamt->setObjectName(QStringLiteral("lbl_gesamt"));
    lbl_gesamt->setTextFormat(Qt::PlainText);
    lbl_gesamt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_gesamt->setAutoFillBackground(true);
    lbl_gesamt->setMinimumWidth(80);
    {
        QPalette palette = lbl_gesamt->palette();
        palette.setColor(QPalette::Window, kBlockSumColor);
        palette.setColor(QPalette::WindowText, kResultColor);
        lbl_gesamt->setPalette(palette);
        QFont bold = lbl_gesamt->font();
        bold.setBold(true);
        lbl_gesamt->setFont(bold);
    }
    // With auto-repeat on, holding the button emits clicked again and again, and each click runs
    // AdvRepeatButton1Click once.
    AdvRepeatButton1 = new QToolButton(inputPanel);
    AdvRepeatButton1->setObjectName(QStringLiteral("AdvRepeatButton1"));
    AdvRepeatButton1->setText(QStringLiteral("als - Betrag"));
    AdvRepeatButton1->setArrowType(Qt::LeftArrow);
    AdvRepeatButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    AdvRepeatButton1->setAutoRepeat(true);

    // Rows 2 and 3 repeat the layout for a position. Column 3 has no caption; its field is the
    // unit box.
    fields->addWidget(caption(inputPanel, QStringLiteral("Position"), ed_posLv), 2, 0);
    fields->addWidget(caption(inputPanel, QStringLiteral("Bauteil"), ed_bauteil), 2, 1);
    fields->addWidget(caption(inputPanel, QStringLiteral("Ort"), ed_ort2), 2, 2);
    fields->addWidget(caption(inputPanel, QStringLiteral("Länge"), ed_lang), 2, 4);
    fields->addWidget(caption(inputPanel, QStringLiteral("Breite"), ed_breit), 2, 5);
    fields->addWidget(caption(inputPanel, QStringLiteral("Höhe"), ed_hohe), 2, 6);
    fields->addWidget(caption(inputPanel, QStringLiteral("Faktor 1"), ed_fak1), 2, 7);
    fields->addWidget(caption(inputPanel, QStringLiteral("Faktor 2"), ed_fak2), 2, 8);
    fields->addWidget(caption(inputPanel, QStringLiteral("Summe:"), lbl_gesamt), 2, 9);
    fields->addWidget(ed_posLv, 3, 0);
    fields->addWidget(ed_bauteil, 3, 1);
    fields->addWidget(ed_ort2, 3, 2);
    fields->addWidget(cb_einheit, 3, 3);
    fields->addWidget(ed_lang, 3, 4);
    fields->addWidget(ed_breit, 3, 5);
    fields->addWidget(ed_hohe, 3, 6);
    fields->addWidget(ed_fak1, 3, 7);
    fields->addWidget(ed_fak2, 3, 8);
    fields->addWidget(lbl_gesamt, 3, 9);
    fields->addWidget(AdvRepeatButton1, 3, 10);
    // Caps the widths from the font in use, so the numbers and short texts only get the room they
    // need.
    aufmassFeldbreiten();
    // Room for a readable part of the text, and no more than the window of an 800 x 600 screen
    // leaves beside the other fields: the page never makes the window wider than designed.
    ed_bauteil->setMinimumWidth(120);
    // Only column 1 stretches, so extra window width all goes to the description fields.
    fields->setColumnStretch(1, 1);

    btn_pos = button(inputPanel, "btn_pos", QStringLiteral("Position hinzufügen"));
    btn_eintrag_ander_L = button(inputPanel, "btn_eintrag_ander_L", QStringLiteral("geänderten Eintrag übernehmen"));
    btn_eintrag_ander_L->hide();
    // The help panel of the block sums sits below the number fields, before the help button: there
    // it takes room from the grid while it is shown, never from the fields or the window's width.
    auto* helpHost = new QWidget(inputPanel);
    auto* helpLayout = new QVBoxLayout(helpHost);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    auto* positionButtons = new QHBoxLayout;
    // Either editing mode hides "Position hinzufügen": its "geänderten Eintrag übernehmen" takes the
    // place, so that showing it never widens the input rows.
    positionButtons->addWidget(btn_pos, 0, Qt::AlignTop);
    positionButtons->addWidget(btn_eintrag_ander_h, 0, Qt::AlignTop);
    positionButtons->addWidget(btn_eintrag_ander_L, 0, Qt::AlignTop);
    positionButtons->addStretch(1);
    positionButtons->addWidget(helpHost, 0, Qt::AlignTop);
    positionButtons->addWidget(btn_help_a, 0, Qt::AlignTop);
    // The button row spans all 11 columns under the number fields.
    fields->addLayout(positionButtons, 4, 0, 1, 11);
    pageLayout->addWidget(inputPanel);

    // --- grid ---
    aufmass_grid = new platform::StringGrid(page);
    aufmass_grid->setObjectName(QStringLiteral("aufmass_grid"));
    // Row 0 is the fixed header row; data rows start at 1, and the last row is always the spare
    // row the next append writes into.
    aufmass_grid->setColCount(kColCount);
    aufmass_grid->setFixedRows(1);
    aufmass_grid->setRowCount(2); // header and spare row
    aufmass_grid->setDefaultRowHeight(24);
    // Numbers in the grid show two decimal places.
    aufmass_grid->setFloatFormat(QStringLiteral("%.2f"));
    {
        QFont bold = aufmass_grid->fixedFont();
        bold.setBold(true);
        aufmass_grid->setFixedFont(bold);
    }
    // headers and widths are read by column index in the loop below, so each must list kColCount
    // entries in column order. Column 9 has no caption and is only 2 pixels wide.
    const QStringList headers = {QStringLiteral("Pos"),     QStringLiteral("Bauteil"),  QStringLiteral("Ort "),
                                 QStringLiteral("Länge"),   QStringLiteral("Breite  "), QStringLiteral("Höhe "),
                                 QStringLiteral("Einheit"), QStringLiteral("Fak 1"),    QStringLiteral("Fak 2"),
                                 QString(),                 QStringLiteral("Gesamt"),   QStringLiteral("Einheit")};
    const int widths[kColCount] = {84, 221, 69, 51, 51, 52, 45, 41, 40, 2, 80, 43};
    for (int col = 0; col < kColCount; ++col) {
        aufmass_grid->setCell(col, 0, headers[col]);
        aufmass_grid->setColWidth(col, widths[col]);
        // An empty alignment means aufmass_gridGetAlignment leaves the column at the grid's
        // default.
        if (const Qt::Alignment alignment = aufmass_gridGetAlignment(col))
            aufmass_grid->setColAlignment(col, alignment);
    }
    aufmass_grid->setHint(QStringLiteral("Zum Bearbeiten der Zeilen auf rechte Maus-Taste klicken"));
    aufmass_grid->setPrintLandscape(true);
    aufmass_grid->setPrintFitToPage(true);
    aufmass_grid->setAllowInsertRow(true);
    aufmass_grid->setAllowDeleteRow(true);
    // The spare row stays: the Delete key does not remove it.
    aufmass_grid->setCanDeleteRow([this](int row) { return row != aufmass_grid->rowCount() - 1; });
    pageLayout->addWidget(aufmass_grid, 1);

    // The menu is owned by the window; setPopupMenu attaches it to the grid.
    AdvPopupMenu1 = new QMenu(this);
    AdvPopupMenu1->setObjectName(QStringLiteral("AdvPopupMenu1"));
    menuItem(AdvPopupMenu1, ZeileinRechnungkopieren1, "ZeileinRechnungkopieren1", QStringLiteral("Zeile in Rechnung kopieren"));
    menuItem(AdvPopupMenu1, Zeilelschen1, "Zeilelschen1", QStringLiteral("Zeile löschen"));
    menuItem(AdvPopupMenu1, LeereZeilehinzufgen1, "LeereZeilehinzufgen1", QStringLiteral("Leere Zeile einfügen "));
    menuItem(AdvPopupMenu1, LeereZeilehinzufgen2, "LeereZeilehinzufgen2", QStringLiteral("Leere Zeile hinzufügen"));
    menuItem(AdvPopupMenu1, Blockneuberechnen1, "Blockneuberechnen1", QStringLiteral("Block neu berechnen"));
    menuItem(AdvPopupMenu1, IneingefgteZeileEintragbernehmen1, "IneingefgteZeileEintragbernehmen1",
             QStringLiteral("In eingefügte Zeile  Eintrag übernehmen"));
    menuItem(AdvPopupMenu1, MarkierteZeilebearbeiten1, "MarkierteZeilebearbeiten1",
             QStringLiteral("Markierte Hauptposition bearbeiten"));
    menuItem(AdvPopupMenu1, MarkierteLVPositionenndern1, "MarkierteLVPositionenndern1",
             QStringLiteral("Markierte LV-Positionen ändern"));
    aufmass_grid->setPopupMenu(AdvPopupMenu1);
    aufmass_grid->setRightClickSelect(true); // the menu acts on the row clicked

    // --- bottom panel: the block sums ---
    auto* bottomPanel = new QWidget(page);
    bottomPanel->setObjectName(QStringLiteral("pn_unten"));
    auto* bottomRow = new QHBoxLayout(bottomPanel);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(bottomPanel);
    // Must come after helpHost and bottomPanel exist; the block-sum controls go into those two
    // widgets.
    createBlockSumControls(helpHost, bottomPanel);

    // Tab order: main position, then position with unit before the numbers.
    setTabOrder(ed_poshaupt, ed_LVbezeich);
    setTabOrder(ed_LVbezeich, ed_ort1);
    setTabOrder(ed_ort1, btn_uberschrift);
    setTabOrder(btn_uberschrift, ed_posLv);
    setTabOrder(ed_posLv, ed_bauteil);
    setTabOrder(ed_bauteil, ed_ort2);
    setTabOrder(ed_ort2, cb_einheit);
    setTabOrder(cb_einheit, ed_lang);
    setTabOrder(ed_lang, ed_breit);
    setTabOrder(ed_breit, ed_hohe);
    setTabOrder(ed_hohe, ed_fak1);
    setTabOrder(ed_fak1, ed_fak2);
    setTabOrder(ed_fak2, btn_pos);
    // Enter in the last number of a row leaves it like Tab, on to "Position übernehmen".
    ed_fak2->setEnterLeaves(true);

    // --- handlers ---
    using platform::connectHandler;
    connectHandler(btn_uberschrift, &QPushButton::clicked, this, &Tkontavo::btn_uberschriftClick);
    connectHandler(btn_pos, &QPushButton::clicked, this, &Tkontavo::btn_posClick);
    connectHandler(AdvRepeatButton1, &QToolButton::clicked, this, &Tkontavo::AdvRepeatButton1Click);
    connectHandler(btn_eintrag_ander_h, &QPushButton::clicked, this, &Tkontavo::btn_eintrag_ander_hClick);
    connectHandler(btn_eintrag_ander_L, &QPushButton::clicked, this, &Tkontavo::btn_eintrag_ander_LClick);

    // Each text change runs through aufmassFieldEvent, which decides whether the row result is
    // computed again.
    connectHandler(ed_lang, &QLineEdit::textChanged, this, &Tkontavo::ed_langChange);
    connectHandler(ed_breit, &QLineEdit::textChanged, this, &Tkontavo::ed_breitChange);
    connectHandler(ed_hohe, &QLineEdit::textChanged, this, &Tkontavo::ed_hoheChange);
    connectHandler(ed_fak1, &QLineEdit::textChanged, this, &Tkontavo::ed_fak1Change);
    connectHandler(ed_fak2, &QLineEdit::textChanged, this, &Tkontavo::ed_fak2Change);
    // Return in the width field runs the value check, as leaving the field does below.
    connectHandler(ed_breit, &QLineEdit::returnPressed, this, &Tkontavo::ed_breitValueValidate);
    platform::onEnter(ed_lang, [this] { ed_langEnter(); });
    platform::onEnter(ed_breit, [this] { ed_breitEnter(); });
    platform::onEnter(ed_hohe, [this] { ed_hoheEnter(); });
    platform::onEnter(ed_fak1, [this] { ed_fak1Enter(); });
    platform::onEnter(ed_fak2, [this] { ed_fak2Enter(); });
    platform::onExit(ed_lang, [this] { ed_langExit(); });
    platform::onExit(ed_breit, [this] {
        // The value check runs before the exit event, so the exit event already sees the result of
        // the check.
        ed_breitValueValidate();
        ed_breitExit();
    });
    platform::onExit(ed_hohe, [this] { ed_hoheExit(); });
    platform::onExit(ed_fak1, [this] { ed_fak1Exit(); });
    platform::onExit(ed_fak2, [this] { ed_fak2Exit(); });
    platform::onEnter(ed_ort2, [this] { ed_ort2Enter(); });
    platform::onExit(ed_ort2, [this] { ed_ort2Exit(); });
    platform::onEnter(cb_einheit, [this] { cb_einheitEnter(); });
    platform::onExit(cb_einheit, [this] { cb_einheitExit(); });

    // The bill-of-quantities pickers fill these fields.
    lvPickHauptpos = ed_poshaupt;
    lvPickBezeich = ed_LVbezeich;
    platform::onDoubleClick(ed_poshaupt, [this] { ed_poshauptDblClick(); });
    platform::onDoubleClick(ed_LVbezeich, [this] { ed_LVbezeichDblClick(); });
    platform::onDoubleClick(ed_posLv, [this] { ed_posLvDblClick(); });
    platform::onDoubleClick(ed_bauteil, [this] { ed_bauteilDblClick(); });

    connectHandler(ZeileinRechnungkopieren1, &QAction::triggered, this, &Tkontavo::ZeileinRechnungkopieren1Click);
    connectHandler(Zeilelschen1, &QAction::triggered, this, &Tkontavo::Zeilelschen1Click);
    connectHandler(LeereZeilehinzufgen1, &QAction::triggered, this, &Tkontavo::LeereZeilehinzufgen1Click);
    connectHandler(LeereZeilehinzufgen2, &QAction::triggered, this, &Tkontavo::LeereZeilehinzufgen2Click);
    connectHandler(Blockneuberechnen1, &QAction::triggered, this, &Tkontavo::Blockneuberechnen1Click);
    connectHandler(IneingefgteZeileEintragbernehmen1, &QAction::triggered, this,
                   &Tkontavo::IneingefgteZeileEintragbernehmen1Click);
    connectHandler(MarkierteZeilebearbeiten1, &QAction::triggered, this, &Tkontavo::MarkierteZeilebearbeiten1Click);
    connectHandler(MarkierteLVPositionenndern1, &QAction::triggered, this,
                   &Tkontavo::MarkierteLVPositionenndern1Click);
    connectHandler(aufmass_grid, &platform::StringGrid::cellDoubleClicked, this, &Tkontavo::aufmass_gridDblClickCell);
    // The grid's own Insert and Delete keys shift the rows as well.
    connectHandler(aufmass_grid, &platform::StringGrid::rowInserted, this, [this](int row) { aufmassRowsShifted(row, 1); });
    connectHandler(aufmass_grid, &platform::StringGrid::rowDeleted, this, [this](int row) { aufmassRowsShifted(row, -1); });
}

// The description columns take the width; the number fields stay as wide as their amounts, so that
// "Bauteil" (52 characters) is not squeezed to a sliver beside them. The widths follow the font, so
// that a caption ("Hauptposition", "Faktor 1") never runs into the next one when the window's font
// is scaled to the screen.
void Tkontavo::aufmassFeldbreiten()
{
    // Worked example: if "00000,00" is 56 px and "Faktor 1" is 48 px in this font, every number
    // field and the unit box are capped at 56 + 16 = 72 px.
    const QFontMetrics metrics(ed_lang->font());
    const int number = std::max(metrics.horizontalAdvance(QStringLiteral("00000,00")),
                                metrics.horizontalAdvance(QStringLiteral("Faktor 1"))) + 16;
    for (QWidget* narrow : {static_cast<QWidget*>(ed_lang), static_cast<QWidget*>(ed_breit),
                            static_cast<QWidget*>(ed_hohe), static_cast<QWidget*>(ed_fak1),
                            static_cast<QWidget*>(ed_fak2), static_cast<QWidget*>(cb_einheit)})
        narrow->setMaximumWidth(number);
    // The three short text fields get a fixed width (minimum equal to maximum) of the caption
    // "Hauptposition" plus 16 px.
    const int shortText = metrics.horizontalAdvance(QStringLiteral("Hauptposition")) + 16;
    for (QWidget* field : {static_cast<QWidget*>(ed_poshaupt), static_cast<QWidget*>(ed_posLv),
                           static_cast<QWidget*>(ed_ort2)}) {
        field->setMaximumWidth(shortText);
        field->setMinimumWidth(shortText);
    }
}

// Whenever the page is shown, the unit box goes back to the first entry of its list.
void Tkontavo::TabSheet1Show() { cb_einheit->setCurrentIndex(0); }

// Columns with no case here, such as kColMarker and kColEinheit2, return an empty alignment;
// createAufmassPage then sets none for them.
Qt::Alignment Tkontavo::aufmass_gridGetAlignment(int col)
{
    switch (col) {
    case kColPos:
    case kColBauteil:
    case kColOrt:
    case kColEinheit:
        return Qt::AlignLeft;
    case kColLang:
    case kColBreit:
    case kColHohe:
    case kColFak1:
    case kColFak2:
    case kColGesamt:
        return Qt::AlignRight;
    default:
        return {}; // the grid's default
    }
}

// --- row result ---

void Tkontavo::aufmass_rech()
{
    // While a typed text is no number yet (incomplete typing, or waiting for the user to correct
    // it) the result stays as it is.
    const auto lang = ed_lang->amount();
    const auto breit = ed_breit->amount();
    const auto hohe = ed_hohe->amount();
    const auto fak1 = ed_fak1->amount();
    const auto fak2 = ed_fak2->amount();
    if (!lang || !breit || !hohe || !fak1 || !fak2)
        return;
    if (const auto result = workbench::aufmassRowResult(*lang, *breit, *hohe, *fak1, *fak2))
        lbl_gesamt->setText(shared::formatFixed(*result, 10));
}

// Sets both factors to 1,0. The rollback puts m_aufmassFactorsQuiet back to its old value when the
// function returns, so factor changes made later recompute again.
void Tkontavo::aufmassSetFactorsToOne()
{
    // The factors' own change handlers stay quiet here: the event that set them decides on the
    // recompute, so that typing a width of 0 computes nothing.
    const QScopedValueRollback<bool> quiet(m_aufmassFactorsQuiet, true);
    ed_fak1->setText(QStringLiteral("1,0"));
    ed_fak2->setText(QStringLiteral("1,0"));
}

// The fields and events arrive as ints and are cast to their enums; aufmassTrigger alone decides
// what happens. The factors are set before the recompute, so a recompute in the same event already
// uses 1,0.
void Tkontavo::aufmassFieldEvent(int field, int event, const QString& text)
{
    const workbench::AufmassTrigger trigger =
        workbench::aufmassTrigger(static_cast<AufmassField>(field), static_cast<AufmassEvent>(event), text);
    if (trigger.factorsToOne)
        aufmassSetFactorsToOne();
    if (trigger.recompute)
        aufmass_rech();
}

// Each handler reports its own field, the event kind and the field's current text; it decides
// nothing itself.
void Tkontavo::ed_langChange() { aufmassFieldEvent(int(AufmassField::Lang), int(AufmassEvent::Change), ed_lang->text()); }
void Tkontavo::ed_breitChange() { aufmassFieldEvent(int(AufmassField::Breit), int(AufmassEvent::Change), ed_breit->text()); }
void Tkontavo::ed_hoheChange() { aufmassFieldEvent(int(AufmassField::Hohe), int(AufmassEvent::Change), ed_hohe->text()); }
void Tkontavo::ed_langExit() { aufmassFieldEvent(int(AufmassField::Lang), int(AufmassEvent::Exit), ed_lang->text()); }
void Tkontavo::ed_breitExit() { aufmassFieldEvent(int(AufmassField::Breit), int(AufmassEvent::Exit), ed_breit->text()); }
void Tkontavo::ed_hoheExit() { aufmassFieldEvent(int(AufmassField::Hohe), int(AufmassEvent::Exit), ed_hohe->text()); }
void Tkontavo::ed_fak1Exit() { aufmassFieldEvent(int(AufmassField::Fak1), int(AufmassEvent::Exit), ed_fak1->text()); }
void Tkontavo::ed_fak2Exit() { aufmassFieldEvent(int(AufmassField::Fak2), int(AufmassEvent::Exit), ed_fak2->text()); }

// Reached from Return in the width field and from leaving it, always before ed_breitExit.
void Tkontavo::ed_breitValueValidate()
{
    aufmassFieldEvent(int(AufmassField::Breit), int(AufmassEvent::ValueCheck), ed_breit->text());
}

// Skipped while aufmassSetFactorsToOne writes the factor; otherwise this is handled like the other
// change events.
void Tkontavo::ed_fak1Change()
{
    if (!m_aufmassFactorsQuiet)
        aufmassFieldEvent(int(AufmassField::Fak1), int(AufmassEvent::Change), ed_fak1->text());
}

void Tkontavo::ed_fak2Change()
{
    if (!m_aufmassFactorsQuiet)
        aufmassFieldEvent(int(AufmassField::Fak2), int(AufmassEvent::Change), ed_fak2->text());
}

// negatedResult gives an empty value when the label's text cannot be negated, and the label then
// stays as it is.
void Tkontavo::AdvRepeatButton1Click()
{
    if (const auto negated = workbench::negatedResult(lbl_gesamt->text()))
        lbl_gesamt->setText(*negated);
}

// --- focus colours of the position number fields ---

void Tkontavo::farbewechseln()
{
    for (QWidget* field : {static_cast<QWidget*>(ed_breit), static_cast<QWidget*>(ed_hohe),
                           static_cast<QWidget*>(ed_lang), static_cast<QWidget*>(ed_fak1),
                           static_cast<QWidget*>(ed_fak2), static_cast<QWidget*>(cb_einheit)})
        platform::setBackgroundColor(field, Qt::white);
}

void Tkontavo::ed_ort2Enter() { farbewechseln(); }
void Tkontavo::ed_ort2Exit() { farbewechseln(); }
// Only the unit box gets the focus colour by hand here; leaving it, or entering or leaving
// ed_ort2, sets all six back to white.
void Tkontavo::cb_einheitEnter() { platform::setBackgroundColor(cb_einheit, kFocusColor); }

// The number fields have focus colours of their own: each is yellow while it has the focus and
// white again when left.
void Tkontavo::cb_einheitExit() { farbewechseln(); }

// --- rows ---

int Tkontavo::aufmassAppendRow()
{
    // The last row is the spare row. Should it hold anything after all (a sheet read without
    // one), a fresh spare row is made first, so that the append never writes over a row.
    const int last = aufmass_grid->rowCount() - 1;
    if (last < 1 || !workbench::isEmptyRow(aufmass_grid->model(), last))
        EinRow(aufmass_grid, aufmass_grid->rowCount());
    const int row = aufmass_grid->rowCount() - 1;
    EinRow(aufmass_grid, aufmass_grid->rowCount());
    // The returned row was the spare row; its old styles are cleared before a caller writes into
    // it.
    aufmass_grid->resetRowStyles(row);
    return row;
}

void Tkontavo::aufmassSelectSpare() { aufmass_grid->setRow(aufmass_grid->rowCount() - 1); }

// Returns the selected row only when it holds data: the header (0) and the spare row give -1. With
// rowCount 5, row 4 or row 0 gives -1 and rows 1 to 3 are returned as they are.
int Tkontavo::aufmassCurrentRow() const
{
    const int row = aufmass_grid->row();
    return row >= 1 && row < aufmass_grid->rowCount() - 1 ? row : -1;
}

// Writes the main-position texts in bold and in the main-position colour. texts is indexed by
// column, so this relies on kColPos, kColBauteil and kColOrt being columns 0, 1 and 2, as in the
// header list.
void Tkontavo::aufmassWriteMainPosition(int row)
{
    const QString texts[] = {ed_poshaupt->text(), ed_LVbezeich->text(), ed_ort1->text()};
    for (int col = kColPos; col <= kColOrt; ++col) {
        aufmass_grid->setFontColor(col, row, kMainPositionColor);
        aufmass_grid->setFontStyle(col, row, platform::StringGrid::Bold);
        aufmass_grid->setCell(col, row, texts[col]);
    }
}

// Writes every position field into its column in black and without bold, so a row that was styled
// as a main position before looks like a normal position afterwards. The unit goes into both
// kColEinheit and kColEinheit2.
void Tkontavo::aufmassWritePosition(int row)
{
    const std::pair<int, QString> cells[] = {
        {kColPos, ed_posLv->text()},     {kColBauteil, ed_bauteil->text()}, {kColOrt, ed_ort2->text()},
        {kColLang, ed_lang->text()},     {kColBreit, ed_breit->text()},     {kColHohe, ed_hohe->text()},
        {kColEinheit, cb_einheit->text()}, {kColFak1, ed_fak1->text()},     {kColFak2, ed_fak2->text()},
        {kColGesamt, lbl_gesamt->text()}, {kColEinheit2, cb_einheit->text()}};
    for (const auto& [col, text] : cells) {
        aufmass_grid->setFontColor(col, row, Qt::black);
        aufmass_grid->setFontStyle(col, row, {});
        aufmass_grid->setCell(col, row, text);
    }
}

// Nothing here is quiet, so each setText goes through the change handlers and aufmassFieldEvent.
// lbl_gesamt is cleared last, so it ends empty whatever those events compute.
void Tkontavo::aufmassResetNumbers()
{
    ed_lang->setText(shared::kEmptyAmount);
    ed_breit->setText(shared::kEmptyAmount);
    ed_hohe->setText(shared::kEmptyAmount);
    ed_fak1->setText(QStringLiteral("0,0"));
    ed_fak2->setText(QStringLiteral("0,0"));
    lbl_gesamt->setText(shared::kEmptyAmount);
}

// Appends a main-position row from the three upper fields and empties them. No number check is
// needed, since no numbers are written.
void Tkontavo::btn_uberschriftClick()
{
    const int row = aufmassAppendRow();
    aufmassWriteMainPosition(row);
    aufmassSelectSpare();
    ed_poshaupt->clear();
    ed_LVbezeich->clear();
    ed_ort1->clear();
}

void Tkontavo::btn_posClick()
{
    // The check comes before the append, so a field that is no number leaves the grid as it is.
    aufmassRequireNumbers();
    const int row = aufmassAppendRow();
    aufmassWritePosition(row);
    aufmassSelectSpare();
    aufmassResetNumbers();
    ed_posLv->clear();
    ed_bauteil->clear();
    ed_ort2->clear();
    // Prepares the next entry: unit Stück, empty texts and numbers, focus on the position number.
    cb_einheit->setCurrentIndex(kUnitStueck);
    ed_posLv->setFocus();
}

// Keeps the row being edited, and the rows a block sum reads and writes, in step when rows above
// them are inserted or deleted.
void Tkontavo::aufmassRowsShifted(int at, int delta)
{
    for (QLabel* label : {lbl_zelle1, lbl_zelle2, lbl_gZelle, lbl_neu_rech})
        label->setText(workbench::shiftedRowNumber(label->text(), at, delta));
    if (m_aufmassEditRow < 0 || at > m_aufmassEditRow)
        return;
    if (delta < 0 && at == m_aufmassEditRow)
        m_aufmassEditRow = -1; // the edited row itself is gone
    else
        m_aufmassEditRow += delta;
}

// The five number fields must read as numbers before a position is written from them: a text
// that is none gets the conversion message, and no row changes.
void Tkontavo::aufmassRequireNumbers() const
{
    // Only the conversion in value() counts; the number it returns is thrown away.
    for (const platform::FloatEdit* field : {ed_lang, ed_breit, ed_hohe, ed_fak1, ed_fak2})
        (void)field->value();
}

// --- popup commands ---

void Tkontavo::ZeileinRechnungkopieren1Click()
{
    // Without effect: what a measurement row would become among the line items is not settled.
}

void Tkontavo::Zeilelschen1Click()
{
    const int row = aufmass_grid->row();
    if (row == 1 || (row >= 1 && row == aufmass_grid->rowCount() - 1)) {
        // Row 1, and the spare row that the next append takes.
        platform::MessageBox::show(kCannotDelete);
        return;
    }
    if (row < 1 || row >= aufmass_grid->rowCount())
        return;
    platform::MessageBox::show(kDeleteWarning);
    DelRow(row, aufmass_grid);
    // Shifts the stored row numbers after the deletion, so an edit pending below row 3 moves up
    // one.
    aufmassRowsShifted(row, -1);
    aufmassSelectSpare();
}

void Tkontavo::LeereZeilehinzufgen1Click()
{
    const int row = aufmass_grid->row();
    if (row < 1 || row >= aufmass_grid->rowCount())
        return;
    hinzuRow(row, aufmass_grid);
    // The inserted row is emptied and unstyled, so it does not carry texts or colours of a
    // neighbouring row.
    aufmass_grid->clearRows(row, 1);
    aufmass_grid->resetRowStyles(row);
    aufmassRowsShifted(row, 1);
}

void Tkontavo::LeereZeilehinzufgen2Click()
{
    // The new row goes at position 1, directly under the header, in front of all entries.
    EinRow(aufmass_grid, 1);
    aufmass_grid->setRow(-1);
}

void Tkontavo::IneingefgteZeileEintragbernehmen1Click()
{
    const int row = aufmassCurrentRow();
    // Only an empty row takes the entry: a main-position row without a number or a block-total
    // row would otherwise be overwritten.
    if (row < 0 || !workbench::isEmptyRow(aufmass_grid->model(), row))
        return;
    // Unlike btn_posClick, this leaves the position number, Bauteil, Ort and unit in their fields
    // for the next entry; only the numbers are reset.
    aufmassRequireNumbers();
    aufmassWritePosition(row);
    aufmassSelectSpare();
    aufmassResetNumbers();
    ed_posLv->setFocus();
}

void Tkontavo::MarkierteZeilebearbeiten1Click()
{
    const int row = aufmassCurrentRow();
    if (row < 0 || workbench::cellsAllEmpty(aufmass_grid->model(), row, kColPos, kColFak2)
        || workbench::cellsAllFilled(aufmass_grid->model(), row, kColLang, kColFak2))
        return;
    for (int col = 0; col < kColCount; ++col)
        aufmass_grid->setCellColor(col, row, kEditColor);
    ed_poshaupt->setText(aufmass_grid->cell(kColPos, row));
    ed_LVbezeich->setText(aufmass_grid->cell(kColBauteil, row));
    ed_ort1->setText(aufmass_grid->cell(kColOrt, row));
    m_aufmassEditRow = row;
    // While an edit is pending, both edit commands and appending a main position are switched off,
    // and "Position hinzufügen" makes room for the matching "übernehmen" button.
    MarkierteZeilebearbeiten1->setEnabled(false);
    MarkierteLVPositionenndern1->setEnabled(false);
    btn_uberschrift->setEnabled(false);
    setShownEnabled(btn_pos, false);
    setShownEnabled(btn_eintrag_ander_h, true);
    btn_eintrag_ander_L->hide();
}

void Tkontavo::MarkierteLVPositionenndern1Click()
{
    const int row = aufmassCurrentRow();
    if (row < 0 || workbench::cellsAllEmpty(aufmass_grid->model(), row, kColPos, kColFak2)
        || workbench::cellsAllEmpty(aufmass_grid->model(), row, kColLang, kColFak2))
        return;
    for (int col = 0; col < kColCount; ++col)
        aufmass_grid->setCellColor(col, row, kEditColor);
    ed_posLv->setText(aufmass_grid->cell(kColPos, row));
    ed_bauteil->setText(aufmass_grid->cell(kColBauteil, row));
    ed_ort2->setText(aufmass_grid->cell(kColOrt, row));
    ed_lang->setText(aufmass_grid->cell(kColLang, row));
    ed_breit->setText(aufmass_grid->cell(kColBreit, row));
    ed_hohe->setText(aufmass_grid->cell(kColHohe, row));
    cb_einheit->setText(aufmass_grid->cell(kColEinheit, row));
    ed_fak1->setText(aufmass_grid->cell(kColFak1, row));
    ed_fak2->setText(aufmass_grid->cell(kColFak2, row));
    // The stored total is written after the factors, so a recompute set off by their change events
    // does not stay in the label.
    lbl_gesamt->setText(aufmass_grid->cell(kColGesamt, row));
    m_aufmassEditRow = row;
    MarkierteZeilebearbeiten1->setEnabled(false);
    MarkierteLVPositionenndern1->setEnabled(false);
    btn_uberschrift->setEnabled(false);
    setShownEnabled(btn_pos, false);
    setShownEnabled(btn_eintrag_ander_L, true);
    btn_eintrag_ander_h->hide();
}

// Ends either editing mode: forgets the row, switches the edit commands and btn_uberschrift back
// on, and shows "Position hinzufügen" again in place of both "übernehmen" buttons.
void Tkontavo::aufmassEndEditing()
{
    m_aufmassEditRow = -1;
    MarkierteZeilebearbeiten1->setEnabled(true);
    MarkierteLVPositionenndern1->setEnabled(true);
    setShownEnabled(btn_pos, true);
    btn_uberschrift->setEnabled(true);
    btn_eintrag_ander_h->hide();
    btn_eintrag_ander_L->hide();
}

// The row loaded by the editing commands, or -1 when it is gone: deleted, or the sheet was
// emptied or opened anew (which drops the edit colour) while the edit was pending.
int Tkontavo::aufmassEditedRow() const
{
    const int row = m_aufmassEditRow;
    // Only the Pos cell's colour is checked; a row that is no longer a data row, or has lost the
    // edit colour, gives -1.
    if (row < 1 || row >= aufmass_grid->rowCount() - 1 || aufmass_grid->cellColor(kColPos, row) != kEditColor)
        return -1;
    return row;
}

// The edited entry goes back into the row it was loaded from, wherever the selection is now; a
// row that is gone takes nothing.
void Tkontavo::btn_eintrag_ander_hClick()
{
    const int row = aufmassEditedRow();
    if (row >= 0) {
        aufmassWriteMainPosition(row);
        // White clears the edit colour, so aufmassEditedRow no longer accepts this row afterwards.
        for (int col = 0; col < kColCount; ++col)
            aufmass_grid->setCellColor(col, row, Qt::white);
    }
    aufmassSelectSpare();
    // The number fields are reset in this mode too, although only the main-position texts were
    // loaded.
    aufmassResetNumbers();
    ed_poshaupt->clear();
    ed_LVbezeich->clear();
    ed_ort1->clear();
    aufmassEndEditing();
    ed_posLv->setFocus();
}

void Tkontavo::btn_eintrag_ander_LClick()
{
    // The number check comes before the edited row is written and before the editing mode ends.
    aufmassRequireNumbers();
    const int row = aufmassEditedRow();
    if (row >= 0) {
        aufmassWritePosition(row);
        for (int col = 0; col < kColCount; ++col)
            aufmass_grid->setCellColor(col, row, Qt::white);
    }
    aufmassSelectSpare();
    aufmassResetNumbers();
    ed_posLv->clear();
    ed_bauteil->clear();
    ed_ort2->clear();
    cb_einheit->setCurrentIndex(kUnitStueck);
    aufmassEndEditing();
    ed_posLv->setFocus();
}


// --- restyling from the cell texts (after opening a sheet) ---

void Tkontavo::aufmass_format()
{
    platform::StringGrid* grid = aufmass_grid;
    grid->beginUpdate();
    const int last = grid->rowCount() - 1;
    // Same rule as in aufmassAppendRow: when the last row holds anything, or there is no data row
    // at all, an empty spare row is added.
    if (last < 1 || !workbench::isEmptyRow(grid->model(), last))
        EinRow(grid, grid->rowCount()); // the sheet keeps its spare row
    if (grid->rowCount() > 1)
        grid->resetRowStyles(grid->rowCount() - 1); // the spare row; the others below
    // Rows 1 to rowCount-2 are reset first and then styled. A row that both checks accept gets
    // both styles, with the block-total style applied last.
    for (int row = 1; row < grid->rowCount() - 1; ++row) {
        grid->resetRowStyles(row);
        if (workbench::isMainPositionRow(grid->model(), row)) {
            for (int col = kColPos; col <= kColOrt; ++col) {
                grid->setFontColor(col, row, kMainPositionColor);
                grid->setFontStyle(col, row, platform::StringGrid::Bold);
            }
        }
        if (workbench::isBlockTotalRow(grid->model(), row)) {
            for (int col : {kColBauteil, kColGesamt, kColEinheit2}) {
                grid->setFontColor(col, row, Qt::black);
                grid->setFontStyle(col, row, platform::StringGrid::Bold);
            }
            grid->setCellColor(kColGesamt, row, kBlockSumColor);
            // In a block-total row the marker column is written in white with no font style.
            grid->setFontColor(kColMarker, row, Qt::white);
            grid->setFontStyle(kColMarker, row, {});
        }
    }
    grid->endUpdate();
}
