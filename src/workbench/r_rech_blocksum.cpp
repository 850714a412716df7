// Page "Aufmass": block sums. "Block zum Rechnen markieren" appends a block-total row, the user
// double-clicks the first and the last row of the block, and "Markierten Block jetzt Rechnen"
// writes the sum; "Block neu berechnen" and "Neu berechnen" sum an existing block-total row again.
// The block state lives in the captions of lbl_zelle1, lbl_zelle2, lbl_gZelle and lbl_neu_rech.
#include "workbench/r_rech.h"

#include "platform/firstshow.h"
#include "shared/colors.h"

#include "platform/fields.h"

#include "platform/errors.h"
#include "platform/handler.h"
#include "platform/stringgrid.h"
#include "shared/amounts.h"
#include "workbench/aufmass_rules.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace workbench::aufmass;

namespace {

const QColor& kBlockSumColor = shared::kColorBlockSum;

// Places of the help panel's labels as laid out for block marking.
const QRect kLabel2Rect(48, 6, 276, 46);
const QRect kLabel3Rect(48, 54, 276, 30);

const QString kMarkingText2 = QStringLiteral(
    "Klicken Sie in der Spalte Gesamt auf die 1. Zelle  und auf die Letzte Zelle per Doppelklick");
const QString kMarkingText3 = QStringLiteral("und betätigen danach den Schalter \"jetzt Rechnen\"");
const QString kResumingText2 = QStringLiteral("Zelle Gesamtsumme in Spalte Gesamt markieren, auf die 1.Zelle")
    + QChar(0x00A0) + QStringLiteral("und auf die letzte Zelle per Doppelklick");
const QString kResumingText3 = QStringLiteral("und den Schalter \"Neu berechnen\" betätigen");

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

void setShownEnabled(QWidget* widget, bool on)
{
    widget->setVisible(on);
    widget->setEnabled(on);
}

} // namespace

void Tkontavo::createBlockSumControls(QWidget* helpHost, QWidget* bottomPanel)
{
    // The bottom panel must already carry a box layout: the cast is unchecked, and the buttons,
    // the caption field and the block panel are appended to it in this order, after whatever it
    // already holds.
    auto* row = static_cast<QBoxLayout*>(bottomPanel->layout());

    btn_block_rech = button(bottomPanel, "btn_block_rech", QStringLiteral("Block zum Rechnen markieren"));
    btn_rechnen = button(bottomPanel, "btn_rechnen", QStringLiteral("Markierten Block jetzt Rechnen"));
    btn_neuberech = button(bottomPanel, "btn_neuberech", QStringLiteral("Neu berechnen"));
    btn_abbr_2 = button(bottomPanel, "btn_abbr_2", QStringLiteral("Abbrechen"));
    lbl_t = label(bottomPanel, "lbl_t", QStringLiteral("Text ändern:"));
    ed_textbez = new QLineEdit(QStringLiteral("Gesamt:"), bottomPanel);
    ed_textbez->setObjectName(QStringLiteral("ed_textbez"));
    platform::setTypingLimit(ed_textbez, 52);
    lbl_t->setBuddy(ed_textbez);
    // Only btn_block_rech starts visible; the other controls of the row appear once a block mode
    // begins and are hidden again by aufmassEndBlockMode.
    for (QWidget* hidden : {static_cast<QWidget*>(btn_rechnen), static_cast<QWidget*>(btn_neuberech),
                            static_cast<QWidget*>(btn_abbr_2), static_cast<QWidget*>(lbl_t),
                            static_cast<QWidget*>(ed_textbez)})
        setShownEnabled(hidden, false);

    // The block panel: target row and block rows.
    pn_meld = new QWidget(bottomPanel);
    pn_meld->setObjectName(QStringLiteral("pn_meld"));
    auto* meld = new QHBoxLayout(pn_meld);
    meld->setContentsMargins(6, 0, 6, 0);
    lbl_gZelle = label(pn_meld, "lbl_gZelle");
    lbl_zelle1 = label(pn_meld, "lbl_zelle1");
    lbl_zelle2 = label(pn_meld, "lbl_zelle2");
    lbl_neu_rech = label(pn_meld, "lbl_neu_rech");
    // The three row-number labels start empty and are cleared after each block, so a minimum width
    // keeps their room while they show nothing.
    for (QLabel* number : {lbl_gZelle, lbl_zelle1, lbl_zelle2})
        number->setMinimumWidth(30);
    meld->addWidget(new QLabel(QStringLiteral("Rechnen "), pn_meld));
    meld->addWidget(lbl_gZelle);
    meld->addWidget(new QLabel(QStringLiteral("von Zelle:"), pn_meld));
    meld->addWidget(lbl_zelle1);
    meld->addWidget(new QLabel(QStringLiteral("bis Zelle:"), pn_meld));
    meld->addWidget(lbl_zelle2);
    meld->addWidget(lbl_neu_rech);
    lbl_neu_rech->hide();
    pn_meld->hide();

    row->addWidget(btn_block_rech);
    row->addWidget(btn_rechnen);
    row->addWidget(btn_neuberech);
    row->addWidget(btn_abbr_2);
    row->addWidget(lbl_t);
    row->addWidget(ed_textbez, 1);
    row->addWidget(pn_meld);
    row->addStretch(1);

    // The help panel, with its controls at fixed places.
    pn_hilfe = new QWidget(helpHost);
    pn_hilfe->setObjectName(QStringLiteral("pn_hilfe"));
    // The fixed size has room for the label rectangles and the cancel button below, which ends at
    // 240 + 84 = 324 across and 92 + 25 = 117 down.
    pn_hilfe->setFixedSize(332, 124);
    pn_hilfe->setAutoFillBackground(true);
    {
        QPalette palette = pn_hilfe->palette();
        palette.setColor(QPalette::Window, shared::kColorHintPanel);
        pn_hilfe->setPalette(palette);
    }
    Image1 = label(pn_hilfe, "Image1");
    // The picture is read when the panel first appears.
    platform::whenFirstShown(Image1, [this] {
        Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    });
    Image1->setGeometry(8, 8, 32, 32);
    Label2 = label(pn_hilfe, "Label2");
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3 = label(pn_hilfe, "Label3");
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btn_abbr_1 = button(pn_hilfe, "btn_abbr_1", QStringLiteral("Abbrechen"));
    btn_abbr_1->setGeometry(atScreenScale(QRect(240, 92, 84, 25)));
    // The marking layout is set before the panel is first shown; it also shows and enables
    // btn_abbr_1, which the resuming layout hides.
    aufmassShowMarkingHelp();
    helpHost->layout()->addWidget(pn_hilfe);
    pn_hilfe->hide();

    using platform::connectHandler;
    connectHandler(btn_block_rech, &QPushButton::clicked, this, &Tkontavo::btn_block_rechClick);
    connectHandler(btn_rechnen, &QPushButton::clicked, this, &Tkontavo::btn_rechnenClick);
    connectHandler(btn_neuberech, &QPushButton::clicked, this, &Tkontavo::btn_neuberechClick);
    connectHandler(btn_abbr_1, &QPushButton::clicked, this, &Tkontavo::btn_abbr_1Click);
    // Both cancel buttons end whichever mode is on through the same handler.
    connectHandler(btn_abbr_2, &QPushButton::clicked, this, &Tkontavo::btn_abbr_1Click);
}

// Each marking mode calls this again, so the label places and the cancel button that
// aufmassShowResumingHelp changed are put back.
void Tkontavo::aufmassShowMarkingHelp()
{
    Label2->setGeometry(atScreenScale(kLabel2Rect));
    Label2->setText(kMarkingText2);
    Label3->setGeometry(atScreenScale(kLabel3Rect));
    Label3->setText(kMarkingText3);
    setShownEnabled(btn_abbr_1, true);
}

void Tkontavo::aufmassShowResumingHelp()
{
    btn_abbr_1->hide();
    // For re-summing, Label2 keeps its place and width but grows to 85 high, and Label3 moves down
    // to y 87 below it.
    Label2->setGeometry(atScreenScale(QRect(kLabel2Rect.x(), kLabel2Rect.y(), kLabel2Rect.width(), 85)));
    Label2->setText(kResumingText2);
    // Only the scaled top-left corner is used; Label3 keeps the size set by the marking layout.
    Label3->move(atScreenScale(QRect(kLabel3Rect.x(), 87, 0, 0)).topLeft());
    Label3->setText(kResumingText3);
}

// --- block marking ---

void Tkontavo::btn_block_rechClick()
{
    setShownEnabled(lbl_t, true);
    setShownEnabled(ed_textbez, true);
    btn_uberschrift->setEnabled(false);
    btn_pos->setEnabled(false);
    setShownEnabled(btn_block_rech, false);
    setShownEnabled(btn_rechnen, true);
    aufmassShowMarkingHelp();
    setShownEnabled(pn_hilfe, true);
    setShownEnabled(pn_meld, true);

    // aufmassAppendRow gives the index of the new row, which becomes the target of the block sum.
    const int row = aufmassAppendRow();
    aufmass_grid->setFontColor(kColMarker, row, Qt::white);
    aufmass_grid->setCell(kColMarker, row, QStringLiteral("x"));
    aufmass_grid->setFontColor(kColBauteil, row, Qt::black);
    aufmass_grid->setFontStyle(kColBauteil, row, platform::StringGrid::Bold);
    aufmass_grid->setCell(kColBauteil, row, ed_textbez->text());
    aufmass_grid->setCellColor(kColGesamt, row, kBlockSumColor);
    // The target is kept only as the caption of lbl_gZelle; aufmass_grech reads it back from
    // there.
    lbl_gZelle->setText(QString::number(row));
    aufmassSelectSpare();
}

// The first double-click sets the first row of the block and every later one replaces the last
// row: double-clicks on rows 3, 7 and 9 give the block 3 to 9. The column is ignored.
void Tkontavo::aufmass_gridDblClickCell(int /*col*/, int row)
{
    if (row < 1 || row >= aufmass_grid->rowCount())
        return; // the header is no row of a block
    const QString number = QString::number(row);
    if (lbl_zelle1->text().isEmpty())
        lbl_zelle1->setText(number);
    else
        lbl_zelle2->setText(number);
}

// Shared by marking (target in lbl_gZelle) and re-summing (target in lbl_neu_rech); the block rows
// come from lbl_zelle1 and lbl_zelle2 in both cases.
void Tkontavo::aufmassBlockSumInto(const QLabel* target)
{
    // All three row numbers are read before anything is written: an empty one stops the sum.
    const int first = workbench::rowNumberFromText(lbl_zelle1->text());
    const int last = workbench::rowNumberFromText(lbl_zelle2->text());
    const int row = workbench::rowNumberFromText(target->text());
    // The target must be a block-total row (the row numbers follow inserted and deleted rows, so
    // this fails only when the row was changed into another kind): no other row is overwritten,
    // and the mode stays on, as for a missing row number.
    if (row < 1 || row >= aufmass_grid->rowCount() - 1 || !workbench::isBlockTotalRow(aufmass_grid->model(), row))
        throw platform::KontavoError(QStringLiteral("Zeile %1 ist keine Zeile für eine Blocksumme. Der Block wurde nicht gerechnet.")
                               .arg(row));
    const double sum = workbench::aufmassBlockSum(aufmass_grid->model(), first, last);
    // The caption in ed_textbez replaces the row's text, so re-summing writes whatever the field
    // holds now.
    aufmass_grid->setCell(kColGesamt, row, shared::formatFixed(sum, 10));
    aufmass_grid->setFontColor(kColGesamt, row, Qt::black);
    aufmass_grid->setFontStyle(kColGesamt, row, platform::StringGrid::Bold);
    aufmass_grid->setFontColor(kColEinheit2, row, Qt::black);
    aufmass_grid->setFontStyle(kColEinheit2, row, platform::StringGrid::Bold);
    aufmass_grid->setCell(kColBauteil, row, ed_textbez->text());
    // The block-total row shows the unit of the block's first row; it is not compared with the
    // units of the other rows.
    aufmass_grid->setCell(kColEinheit2, row, aufmass_grid->cell(kColEinheit2, first));
}

void Tkontavo::aufmass_grech() { aufmassBlockSumInto(lbl_gZelle); }
void Tkontavo::aufmass_grech2() { aufmassBlockSumInto(lbl_neu_rech); }

// Clearing lbl_zelle1 and lbl_zelle2 makes the next double-click start a new block. lbl_gZelle and
// lbl_neu_rech keep their numbers until the next mode overwrites them.
void Tkontavo::aufmassEndBlockMode()
{
    setShownEnabled(lbl_t, false);
    setShownEnabled(ed_textbez, false);
    btn_uberschrift->setEnabled(true);
    btn_pos->setEnabled(true);
    setShownEnabled(btn_block_rech, true);
    setShownEnabled(btn_rechnen, false);
    setShownEnabled(pn_hilfe, false);
    setShownEnabled(pn_meld, false);
    // Whichever button ended it, re-summing is over too.
    setShownEnabled(btn_abbr_2, false);
    setShownEnabled(btn_neuberech, false);
    lbl_zelle1->clear();
    lbl_zelle2->clear();
}

void Tkontavo::btn_rechnenClick()
{
    // When aufmass_grech throws, aufmassEndBlockMode is skipped, so the mode and the marked rows
    // stay on for the user to correct.
    aufmass_grech();
    aufmassEndBlockMode();
}

// Cancelling only ends the mode: the grid is not written.
void Tkontavo::btn_abbr_1Click()
{
    aufmassEndBlockMode();
    aufmassSelectSpare();
}

// --- block re-summing ---

void Tkontavo::Blockneuberechnen1Click()
{
    const int row = aufmass_grid->row();
    if (row < 1)
        return;
    lbl_neu_rech->setText(QString::number(row));
    if (!workbench::isBlockTotalRow(aufmass_grid->model(), row))
        return;
    // ed_textbez stays as it is: the row's text is rewritten with the field's current text.
    setShownEnabled(lbl_t, true);
    btn_uberschrift->setEnabled(false);
    btn_pos->setEnabled(false);
    // btn_block_rech is only hidden here, not disabled, unlike in marking mode.
    btn_block_rech->hide();
    setShownEnabled(btn_rechnen, true);
    aufmassShowResumingHelp();
    setShownEnabled(pn_hilfe, true);
    setShownEnabled(pn_meld, true);
    setShownEnabled(btn_abbr_2, true);
    setShownEnabled(btn_neuberech, true);
}

void Tkontavo::btn_neuberechClick()
{
    // Sums into the row held by lbl_neu_rech, using the first and last rows from the
    // double-clicks. As with "jetzt Rechnen", an error here skips aufmassEndBlockMode.
    aufmass_grech2();
    aufmassEndBlockMode();
}
