// Page "Rechnungsdaten": the progress payments ("AZ") of the project, their two grids and sums,
// and the status message shown after an invoice has been opened.
#include "workbench/r_rech.h"
#include "shared/colors.h"

#include "workbench/lineitems.h"

#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/stringgrid.h"
#include "shared/amounts.h"
#include "workbench/totals.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kAzGridHint =
    QStringLiteral("Zum Bearbeiten der Zeilen auf Schalter \"Rechnung bearbeiten\" klicken");

// Two right-aligned columns: the number of the progress payment and its amount; header, rows in
// the order appended, footer row with the sum of the amounts.
platform::StringGrid* createAzGrid(QWidget* parent, const char* name)
{
    auto* grid = new platform::StringGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->beginUpdate();
    grid->setColCount(2);
    grid->setFixedRows(1);
    grid->setFixedFooters(1);
    grid->setRowCount(2);
    grid->setCell(0, 0, QStringLiteral("AZ"));
    grid->setCell(1, 0, QStringLiteral("Summe") + shared::kNoBreakSpace);
    grid->setColWidth(0, 35);
    grid->setColWidth(1, 71);
    grid->setColAlignment(0, Qt::AlignRight);
    grid->setColAlignment(1, Qt::AlignRight);
    grid->setDefaultRowHeight(20);
    grid->setFixedColor(shared::kColorHeader);
    grid->setFloatFormat(QStringLiteral("%.2f"));
    grid->setHint(kAzGridHint);
    grid->endUpdate();
    return grid;
}

// The footer row of grid gets the sum of column 1 over the progress-payment rows.
QString updateFooterSum(platform::StringGrid* grid)
{
    const int footer = grid->rowCount() - 1;
    grid->setCell(1, footer, workbench::itemColumnSum(grid->model(), 1));
    grid->repaintFooter();
    return grid->cell(1, footer);
}

} // namespace

QWidget* Tkontavo::createAzControls(QWidget* page)
{
    ed_az = new QLineEdit(QStringLiteral("0"), page);
    ed_az->setObjectName(QStringLiteral("ed_az"));
    ed_az->setReadOnly(true);

    ed_aznr = new QLineEdit(QStringLiteral("0"), page);
    ed_aznr->setObjectName(QStringLiteral("ed_aznr"));
    ed_aznr->setReadOnly(true);

    ed_azgesamt = new platform::FloatEdit(page);
    ed_azgesamt->setObjectName(QStringLiteral("ed_azgesamt"));
    ed_azgesamt->setReadOnly(true);

    ed_azgesamt2 = new platform::FloatEdit(page);
    ed_azgesamt2->setObjectName(QStringLiteral("ed_azgesamt2"));
    ed_azgesamt2->setReadOnly(true);
    ed_azgesamt2->hide();
    // Numbers and amounts of the program's own: the tab key passes them by.
    for (QLineEdit* shown : {ed_az, ed_aznr, static_cast<QLineEdit*>(ed_azgesamt)})
        shown->setFocusPolicy(Qt::ClickFocus);

    lbl_azmeldung = new QLabel(page);
    lbl_azmeldung->setObjectName(QStringLiteral("lbl_azmeldung"));
    // A long message breaks into lines instead of widening the window beyond the screen.
    lbl_azmeldung->setWordWrap(true);
    QFont meldungFont = lbl_azmeldung->font();
    meldungFont.setPointSize(10);
    lbl_azmeldung->setFont(atScreenScale(meldungFont));
    QPalette meldungPalette = lbl_azmeldung->palette();
    meldungPalette.setColor(QPalette::WindowText, Qt::blue);
    lbl_azmeldung->setPalette(meldungPalette);

    rechnung_lbl = new QLineEdit(page);
    rechnung_lbl->setObjectName(QStringLiteral("rechnung_lbl"));

    auto* box = new QGroupBox(page);
    box->setObjectName(QStringLiteral("gb_az"));
    auto* boxLayout = new QVBoxLayout(box);
    az_grid = createAzGrid(box, "az_grid");
    // Header, two progress payments and the sum at the least: beside the customer block the page
    // then fits the window of an 800 x 600 screen.
    az_grid->setMinimumSize(35 + 71 + 24, 88);
    boxLayout->addWidget(az_grid, 1);
    ed_azsumme = new QLineEdit(box);
    ed_azsumme->setObjectName(QStringLiteral("ed_azsumme"));
    ed_azsumme->setAlignment(Qt::AlignRight);
    boxLayout->addWidget(ed_azsumme);

    az_grid2 = createAzGrid(page, "az_grid2");
    az_grid2->hide();
    ed_azsumme2 = new platform::FloatEdit(page);
    ed_azsumme2->setObjectName(QStringLiteral("ed_azsumme2"));
    ed_azsumme2->setReadOnly(true);
    ed_azsumme2->hide();

    platform::connectHandler(az_grid, &platform::StringGrid::cellValidated, this, &Tkontavo::updatesumme1);
    platform::connectHandler(az_grid2, &platform::StringGrid::cellValidated, this, &Tkontavo::updatesumme2);
    return box;
}

namespace {

// Appends number and amount as a new progress-payment row above the footer of grid.
void appendProgressPayment(Tkontavo& window, platform::StringGrid* grid, const QString& number,
                           const QString& amount)
{
    if (number == QLatin1String("0") && amount == shared::kEmptyAmount)
        return;
    const int n = grid->rowCount() - 1;
    window.EinRow(grid, grid->rowCount());
    grid->setCell(0, n, number);
    grid->setCell(1, n, amount);
    for (int col = 0; col < 2; ++col) {
        grid->setFontColor(col, n, Qt::black);
        grid->setFontStyle(col, n, {});
    }
    grid->setRow(-1);
}

} // namespace

void Tkontavo::az_dateneinf() { appendProgressPayment(*this, az_grid, ed_aznr->text(), ed_azgesamt->text()); }

void Tkontavo::az_dateneinf2() { appendProgressPayment(*this, az_grid2, ed_aznr->text(), ed_azgesamt2->text()); }

void Tkontavo::updatesumme1() { ed_azsumme->setText(updateFooterSum(az_grid)); }

void Tkontavo::updatesumme2() { ed_azsumme2->setText(updateFooterSum(az_grid2)); }

void Tkontavo::azmeldung()
{
    const workbench::AzMessage message = workbench::azMessage(lbl_sperre->text(), ed_az->text());
    lbl_azmeldung->setText(message.meldung);
    rechnung_lbl->setText(message.heading);
}
