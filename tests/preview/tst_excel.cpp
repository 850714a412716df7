// The Excel window `help_info` and the main window's Excel commands: the invoice laid out cell by
// cell, the line-item, measurement-sheet and complete exports, and the workbook view. Every file
// written is read back by python3-xlrd and by our own reader.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/progress.h"
#include "platform/stringgrid.h"
#include "platform/workbookview.h"
#include "platform/xls/xlsfile.h"
#include "preview/help_1.h"
#include "preview/rechnung_xls.h"
#include "shared/amounts.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "designer/dlg2.h"
#include "designer/dtpfrm.h"
#include "platform/page/pagedocument.h"
#include "platform/page/shapes.h"
#include "preview/vorschau.h"
#include "testsupport.h"
#include "xlsreaders.h"

#include <QAction>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using platform::xls::Cell;
using platform::xls::Workbook;

namespace {

// Tests the invoice's cell-by-cell Excel layout and the main window's Excel commands. Layout tests
// build designer::FormValues from sampleValues, apply key=value changes and call
// preview::invoiceCells, invoiceCellFont, invoiceCellAlignment and fitTexts directly, with no
// windows involved. Window tests each create a Windows fixture, fill fields through fillWindows or
// addLineItem, and script the file dialog's answer before triggering a menu action, because the
// action takes that queued answer. Tests that open the modal workbook view register an onNextModal
// callback first; the callback closes the view, otherwise the trigger would not return. The files
// written are then checked cell by cell in the JSON from testsupport::xlrdDump, or in
// platform::xls::readWorkbookFile's Workbook.
const QString kNbsp(shared::kNoBreakSpace);

// A per-test fixture: the folder member is built before the constructor body, so the windows are
// created with the program folder already in place. The destructor body runs before members are
// destroyed, so the windows are torn down while that folder still exists.
struct Windows {
    testsupport::ProgramFolder folder;
    Windows()
    {
        workbench::createWindows();
        // The invoice export embeds stlogo.bmp from the program folder.
        // exportWithoutLogoOrCancelled deletes this copy to reach the export's missing-logo
        // branch.
        QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/stlogo.bmp"), folder.file(QStringLiteral("stlogo.bmp")));
    }
    ~Windows() { workbench::destroyWindows(); }
};

// An invoice with values in every field the export shows.
designer::FormValues sampleValues()
{
    // The amounts are consistent with each other: net 625,00 minus 2 % discount 12,50 gives
    // subtotal 612,5, and 19 % VAT on that is 116,375, rounded to 116,38. Gross is 728,88, and
    // minus the 100,00 progress payments the final sum is 628,88.
    designer::FormValues v;
    v.name = QStringLiteral("Malerbetrieb Sonnig");
    v.rechnungLbl = QStringLiteral("3.AZ");
    v.projekt = QStringLiteral("Neubau Lindenweg");
    v.rechnr = QStringLiteral("2026-017");
    v.rechdatum = QStringLiteral("12.12.2026");
    v.leistungzeit1 = QStringLiteral("01.11.2026");
    v.leistungzeit2 = QStringLiteral("30.11.2026");
    // Progress payment number 3 matches the "3.AZ" label; the heading tests show that the exported
    // heading follows this number.
    v.az = QStringLiteral("3");
    v.skPro = QStringLiteral("2");
    v.mwPro = QStringLiteral("19");
    v.netto = QStringLiteral("625,00");
    v.skonto = QStringLiteral("12,50");
    v.zwsumme = QStringLiteral("612,5");
    v.mwst = QStringLiteral("116,38");
    v.brutto = QStringLiteral("728,88");
    v.azsumme = QStringLiteral("100,00");
    v.endsumme = QStringLiteral("628,88");
    v.knr = QStringLiteral("K-77");
    v.firma1 = QStringLiteral("Bauherr GmbH");
    v.firma2 = QStringLiteral("z. Hd. Frau Krüger");
    v.adresse = QStringLiteral("Hauptstraße 5");
    v.adresse2 = QStringLiteral("Hinterhaus");
    v.land = QStringLiteral("D");
    v.plz = QStringLiteral("12345");
    v.ort = QStringLiteral("Musterstadt");
    v.tel = QStringLiteral("030 123");
    v.fax = QStringLiteral("030 124");
    v.mobil = QStringLiteral("0170 1");
    v.email = QStringLiteral("info@sonnig.de");
    v.web = QStringLiteral("sonnig.de");
    v.inh = QStringLiteral("Eva Sonnig");
    v.steuer = QStringLiteral("12/345");
    v.handel = QStringLiteral("HRB 1");
    v.ust = QStringLiteral("DE123");
    v.inhkto = QStringLiteral("Eva Sonnig");
    v.bank = QStringLiteral("Sparkasse");
    v.blz = QStringLiteral("100 500 00");
    v.kto = QStringLiteral("4711");
    v.rsatz = QStringLiteral("Zahlbar innerhalb von 14 Tagen");
    v.rsatz2 = QStringLiteral("ohne Abzug.");
    return v;
}

// The text of cell (col, row), or nullopt when the export leaves it empty.
std::optional<QString> cellText(const preview::XlsInvoice& x, int col, int row)
{
    // Linear search that returns the first match. Returning nullopt rather than an empty string
    // lets the tests tell a cell that is absent from one written empty.
    for (const preview::XlsCell& c : x.cells)
        if (c.col == col && c.row == row)
            return c.text;
    return std::nullopt;
}

// A merge counts only when origin and size match exactly. A merge starting at the same cell with
// another span does not satisfy the check.
bool merged(const preview::XlsInvoice& x, int col, int row, int cols, int rows)
{
    for (const preview::XlsMerge& m : x.merges)
        if (m.col == col && m.row == row && m.cols == cols && m.rows == rows)
            return true;
    return false;
}

// Fills the main window, the company data and the sentence editor from values.
void fillWindows(const designer::FormValues& v)
{
    // Only these fields reach the windows; the rest of v, such as rsatz2 and the switches, stays
    // as the freshly created windows hold it. That is why the exported sentence in
    // invoiceExportReadByXlrd ends with a lone no-break space.
    Tkontavo& k = *kontavo;
    k.ed_projekt->setText(v.projekt);
    k.ed_rechnr->setText(v.rechnr);
    k.ed_az->setText(v.az);
    k.rechnung_lbl->setText(v.rechnungLbl);
    k.ed_knr_rech->setText(v.knr);
    k.ed_firma1_rech->setText(v.firma1);
    k.ed_ort_rech->setText(v.ort);
    k.ed_plz_rech->setText(v.plz);
    k.cb_land_rech->setText(v.land);
    k.ed_netto->setText(v.netto);
    k.ed_skonto->setText(v.skonto);
    k.ed_brutto->setText(v.brutto);
    k.ed_endsumme->setText(v.endsumme);
    benutzer->ben_name->setText(v.name);
    edform->lbl_rsatz->setText(v.rsatz);
}

const Cell* sheetCell(const Workbook& wb, int sheet, int row, int col)
{
    // Takes (row, col), the reverse of cellText's (col, row). The result is null when the sheet
    // holds no cell there, which the tests use as "empty".
    return wb.sheets[size_t(sheet)].find(row, col);
}

// Searches the xlrdDump sheet's "cells" array by its "r" and "c" keys. When no cell matches it
// returns an empty object, so value("v").toString() then yields an empty string instead of
// failing.
QJsonObject jsonCell(const QJsonObject& sheet, int row, int col)
{
    for (const QJsonValue& v : sheet.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject c = v.toObject();
        if (c.value(QStringLiteral("r")).toInt() == row && c.value(QStringLiteral("c")).toInt() == col)
            return c;
    }
    return {};
}

// Fills the entry fields and then calls the quantity-change and price-exit handlers, as editing
// would. lineItemsAsNumbers shows each call producing one grid row whose total is quantity times
// price, e.g. 12,5 × 8,40 = 105,00.
void addLineItem(const QString& pos, const QString& text, const QString& count, const QString& price)
{
    Tkontavo& k = *kontavo;
    k.ed_pos->setText(pos);
    k.ed_artikel->setText(text);
    k.ed_anzahl->setText(count);
    k.ed_epreis->setText(price);
    k.ed_anzahlChange();
    k.ed_epreisExit();
}

} // namespace

// Each slot with a _data partner is data-driven. The window-based slots build their own Windows
// fixture, so no window state carries over between slots.
class TestExcel : public QObject {
    Q_OBJECT
private slots:
    void invoiceCells_data();
    void invoiceCells();
    void invoiceCellsAlwaysThere();
    void cellFontsAndAlignment();
    void columnsWideEnoughForTheirTexts_data();
    void columnsWideEnoughForTheirTexts();
    void exportCarriesThePagesAddressAndHeading();
    void invoiceExportReadByXlrd();
    void secondExportAndReplacedFile();
    void exportWithoutLogoOrCancelled();
    void workbookViewShowsChosenFile();
    void workbookViewKeepsItsSheetsOnBadFiles_data();
    void workbookViewKeepsItsSheetsOnBadFiles();
    void lineItemsAsNumbers();
    void measurementSheet();
    void completeWorkbookRoundTrip();
    void cancelledExportsKeepTheOldFile();
};

void TestExcel::invoiceCells_data()
{
    // The change column holds space-separated key=value pairs applied to sampleValues; an empty
    // string keeps the sample unchanged.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected"); // "-" for an empty cell

    const QString e = QStringLiteral("-");
    // Amounts are padded on the left to 12 characters: "12,50" gets 7 spaces. They are followed by
    // two no-break spaces and "Euro".
    QTest::newRow("discount 12,50: padded amount") << "" << 7 << 26 << QString(7, ' ') + "12,50" + kNbsp + kNbsp + "Euro";
    QTest::newRow("discount 12,50: its label") << "" << 5 << 26 << "Skonto" + kNbsp + "2" + kNbsp + "%:";
    // The subtotal is written as given, "612,5" with no padding and no second decimal, unlike the
    // discount above it.
    QTest::newRow("discount 12,50: subtotal unpadded") << "" << 7 << 27 << "612,5" + kNbsp + kNbsp + "Euro";
    // A zero discount removes the amount, its label and the subtotal together, as the next two
    // rows check.
    QTest::newRow("discount 0,00: no discount row") << "skonto=0,00" << 7 << 26 << e;
    QTest::newRow("discount 0,00: no subtotal") << "skonto=0,00" << 7 << 27 << e;
    QTest::newRow("discount 0,00: no label") << "skonto=0,00" << 5 << 26 << e;
    QTest::newRow("VAT 0,00 leaves row 28 empty") << "mwst=0,00" << 5 << 28 << e;
    // At 16 characters the amount is longer than the 12-character padding width, so it is neither
    // padded nor cut.
    QTest::newRow("long amount kept whole") << "netto=1234567890123,45" << 7 << 25 << "1234567890123,45" + kNbsp + kNbsp + "Euro";
    // The minus sign stands before the padding: "100,00" is first padded to 12 characters, then
    // "-" is prepended, giving 13 characters.
    QTest::newRow("progress payments with a minus") << "" << 7 << 31 << "-" + QString(6, ' ') + "100,00" + kNbsp + kNbsp + "Euro";
    QTest::newRow("no progress payments") << "azsumme=0,00" << 5 << 31 << e;
    // The town line is the invoice page's, under the page's switch.
    const QString town = "D" + kNbsp + "-" + kNbsp + "12345" + kNbsp + kNbsp + "Musterstadt";
    QTest::newRow("town line") << "" << 0 << 17 << town;
    // These two rows expect the same full line as with all switches on, so chkLand and chkPlz in
    // the values do not shape it. Only chkOrt removes it.
    QTest::newRow("town line with the country switch off") << "chkLand=0" << 0 << 17 << town;
    QTest::newRow("town line with the postcode switch off") << "chkPlz=0" << 0 << 17 << town;
    QTest::newRow("town switch off: no town line") << "chkOrt=0" << 0 << 17 << e;
    QTest::newRow("street switch off") << "chkAdr1=0" << 0 << 14 << e;
    QTest::newRow("period") << "" << 7 << 14 << "01.11.2026-30.11.2026";
    QTest::newRow("period switched off") << "chkZeitraum=0" << 7 << 14 << e;
    QTest::newRow("customer number switched off") << "chkKnr=0" << 5 << 15 << e;
    QTest::newRow("second name line switched off") << "chkFirma2=0" << 0 << 13 << e;
    // Bank fields are each labelled and joined with no-break-space, dash, no-break-space, so the
    // line cannot break between a label and its value.
    QTest::newRow("bank line")
        << "" << 0 << 55
        << "Kto-Inh:" + kNbsp + "Eva Sonnig" + kNbsp + "-" + kNbsp + "Bank:" + kNbsp + "Sparkasse" + kNbsp + "-" + kNbsp
               + "BLZ:" + kNbsp + "100 500 00" + kNbsp + "-" + kNbsp + "Kto.Nr.:" + kNbsp + "4711";
    // With the holder's switch off the holder still appears, because the bank switches alone keep
    // the whole line.
    QTest::newRow("bank line by bank switches, holder kept")
        << "chkInhkto=0" << 0 << 55
        << "Kto-Inh:" + kNbsp + "Eva Sonnig" + kNbsp + "-" + kNbsp + "Bank:" + kNbsp + "Sparkasse" + kNbsp + "-" + kNbsp
               + "BLZ:" + kNbsp + "100 500 00" + kNbsp + "-" + kNbsp + "Kto.Nr.:" + kNbsp + "4711";
    // The line disappears only when the holder switch and at least one bank switch (here chkBlz)
    // are off together.
    QTest::newRow("no bank line without holder and one bank switch") << "chkInhkto=0 chkBlz=0" << 0 << 55 << e;
    QTest::newRow("owner line")
        << "" << 0 << 54
        << "Inhaber:" + kNbsp + "Eva Sonnig" + kNbsp + "-" + kNbsp + "Steuer-Nr.:" + kNbsp + "12/345" + kNbsp + "-" + kNbsp
               + "HandelsRegister:" + kNbsp + "HRB 1" + kNbsp + "-" + kNbsp + "Ust IDNr.:" + kNbsp + "DE123";
    // All three owner switches must be off to drop the line; the row then stays empty.
    QTest::newRow("no owner line") << "chkSteuer=0 chkHandel=0 chkInh=0" << 0 << 54 << e;
    // With email off but web on, the line still appears and still carries the EMail part.
    QTest::newRow("web line by web alone") << "chkEmail=0" << 0 << 56
                                           << "EMail:" + kNbsp + "info@sonnig.de" + kNbsp + "-" + kNbsp + "Web:" + kNbsp + "sonnig.de";
    QTest::newRow("no web line") << "chkEmail=0 chkWeb=0" << 0 << 56 << e;
    // The sentence is rsatz and rsatz2 joined by one no-break space.
    QTest::newRow("sentence") << "" << 0 << 44 << "Zahlbar innerhalb von 14 Tagen" + kNbsp + "ohne Abzug.";
    QTest::newRow("heading") << "" << 7 << 9 << "3.AZ";
    // Although rechnungLbl now says "4.AZ", the cell shows "3.AZ", so the heading does not come
    // from the label.
    QTest::newRow("heading after opening: the payment's own number") << "rechnungLbl=4.AZ" << 7 << 9 << "3.AZ";
}

void TestExcel::invoiceCells()
{
    QFETCH(QString, change);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, expected);
    designer::FormValues v = sampleValues();
    // SkipEmptyParts turns an empty change into no changes. section('=', 1) keeps everything after
    // the first '='.
    for (const QString& c : change.split(' ', Qt::SkipEmptyParts)) {
        const QString key = c.section('=', 0, 0), value = c.section('=', 1);
        if (key == "skonto") v.skonto = value;
        else if (key == "mwst") v.mwst = value;
        else if (key == "netto") v.netto = value;
        else if (key == "azsumme") v.azsumme = value;
        else if (key == "chkLand") v.chkLand = value == "1";
        else if (key == "chkPlz") v.chkPlz = value == "1";
        else if (key == "chkOrt") v.chkOrt = value == "1";
        else if (key == "chkAdr1") v.chkAdr1 = value == "1";
        else if (key == "rechnungLbl") v.rechnungLbl = value;
        else if (key == "chkZeitraum") v.chkZeitraum = value == "1";
        else if (key == "chkKnr") v.chkKnr = value == "1";
        else if (key == "chkFirma2") v.chkFirma2 = value == "1";
        else if (key == "chkInhkto") v.chkInhkto = value == "1";
        else if (key == "chkBlz") v.chkBlz = value == "1";
        else if (key == "chkSteuer") v.chkSteuer = value == "1";
        else if (key == "chkHandel") v.chkHandel = value == "1";
        else if (key == "chkInh") v.chkInh = value == "1";
        else if (key == "chkEmail") v.chkEmail = value == "1";
        else if (key == "chkWeb") v.chkWeb = value == "1";
        else QFAIL(qPrintable("unknown change " + key));
    }
    // invoiceCells is called without windows, so this test covers only the layout function.
    const std::optional<QString> text = cellText(preview::invoiceCells(v), col, row);
    // On a cell that should be empty, the failure message prints the text that was found instead.
    if (expected == "-")
        QVERIFY2(!text, qPrintable(text.value_or(QString())));
    else
        QCOMPARE(text.value_or("<leer>"), expected);
}

void TestExcel::invoiceCellsAlwaysThere()
{
    // The block merges of rows 9 to 17 stand even with every customer switch off; the footer
    // lines' merges only come with their line.
    designer::FormValues v = sampleValues();
    // Chained assignment switches off all six customer-block switches; email and web are switched
    // off below to drop the web line.
    v.chkFirma = v.chkFirma2 = v.chkAdr1 = v.chkAdr2 = v.chkLand = v.chkOrt = false;
    v.chkEmail = v.chkWeb = false;
    const preview::XlsInvoice x = preview::invoiceCells(v);
    // Rows 12 to 15 keep their three-column merge even though their text is gone.
    for (int row : {12, 13, 14, 15}) {
        QVERIFY(merged(x, 0, row, 3, 1));
        QVERIFY(!cellText(x, 0, row));
    }
    // The 8-by-5 block at the origin is where the logo sits; xlrd reports it as [0, 5, 0, 8] in
    // invoiceExportReadByXlrd.
    QVERIFY(merged(x, 0, 0, 8, 5));
    QVERIFY(merged(x, 0, 9, 3, 1));
    QVERIFY(merged(x, 0, 17, 4, 1));
    QVERIFY(!cellText(x, 0, 17));
    QVERIFY(merged(x, 0, 44, 8, 2));
    QVERIFY(merged(x, 0, 55, 8, 1));
    // The bank line keeps its merge at row 55, but row 56 has none because email and web are both
    // off.
    QVERIFY(!merged(x, 0, 56, 8, 1));
    QCOMPARE(cellText(x, 5, 40).value_or(""), QStringLiteral("Rechnungssumme:"));
    // Row 30 is the gross amount, padded to 12 characters: "728,88" plus 6 spaces.
    QCOMPARE(cellText(x, 7, 30).value_or(""), QStringLiteral("      728,88") + kNbsp + kNbsp + "Euro");
}

void TestExcel::cellFontsAndAlignment()
{
    struct Case {
        int col, row;
        // own tells whether the cell carries its own font. When it is false, only the alignment is
        // checked.
        bool own;
        int size;
        bool bold, underline;
        QColor color;
        Qt::Alignment alignment;
    };
    const QColor black(Qt::black);
    // Only the company name at (0, 9) is coloured (0, 0, 255). Totals at rows 30 and 40 are the
    // only underlined cells listed.
    const Case cases[] = {
        {0, 9, true, 7, true, false, QColor(0, 0, 255), Qt::AlignLeft},
        {0, 13, true, 10, true, false, black, Qt::AlignLeft},
        {0, 15, true, 9, true, false, black, Qt::AlignLeft},
        {0, 17, true, 11, true, false, black, Qt::AlignLeft},
        {5, 9, true, 11, true, false, black, Qt::AlignLeft},
        {7, 9, true, 11, false, false, black, Qt::AlignLeft},
        {5, 19, true, 8, true, false, black, Qt::AlignLeft},
        {7, 26, true, 10, true, false, black, Qt::AlignRight},
        {7, 30, true, 10, true, true, black, Qt::AlignRight},
        {7, 40, true, 10, true, true, black, Qt::AlignRight},
        {5, 40, true, 10, true, false, black, Qt::AlignLeft},
        {0, 44, true, 10, true, false, black, Qt::AlignLeft},
        {3, 55, false, 8, false, false, black, Qt::AlignHCenter},
        {0, 55, true, 6, true, false, black, Qt::AlignHCenter},
        {7, 11, false, 8, false, false, black, Qt::AlignLeft},
        {7, 29, false, 8, false, false, black, Qt::AlignLeft},
    };
    for (const Case& c : cases) {
        const preview::XlsCellFont f = preview::invoiceCellFont(c.col, c.row);
        const QString where = QStringLiteral("(%1, %2)").arg(c.col).arg(c.row);
        // The (col, row) tag in each message identifies which table entry failed.
        QVERIFY2(f.own == c.own, qPrintable(where));
        if (c.own) {
            QVERIFY2(f.size == c.size && f.bold == c.bold && f.underline == c.underline && f.color == c.color,
                     qPrintable(where));
        }
        QVERIFY2(preview::invoiceCellAlignment(c.col, c.row) == c.alignment, qPrintable(where));
    }
}

void TestExcel::columnsWideEnoughForTheirTexts_data()
{
    // The change column holds a single key=value, not split on spaces, because the long values
    // contain spaces.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("firstCol"); // the columns the text may use
    QTest::addColumn<int>("lastCol");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("wider"); // whether those columns get wider for it

    // A fake font: 1 pixel per point and letter, so a text of n letters at s points is n * s wide.
    QTest::newRow("customer name of 25 letters, 11 pt: its block takes in the empty cells")
        << "firma1=Bauunternehmung Krüger KG" << 0 << 12 << 0 << 4 << 1 << false;
    // Under the fake font: the 25 letters of "Bauunternehmung Krüger KG" at 11 pt need 275 px, and
    // the 49 letters of this name at 7 pt need 343 px.
    QTest::newRow("long company name, 7 pt: its block takes in the empty cells")
        << "name=Malerbetrieb und Fassadenbau Sonnig GmbH & Co. KG" << 0 << 9 << 0 << 4 << 1 << false;
    // "Rechnungssumme:" has 15 letters at 10 pt, so it needs 150 px across columns 5 and 6.
    QTest::newRow("caption of the final sum, 10 pt: its column widened")
        << "" << 5 << 40 << 5 << 6 << 1 << true;
    // "1234567890123,45" is not padded; with two no-break spaces and "Euro" it is 22 letters, 220
    // px at 10 pt.
    QTest::newRow("long amount, right-aligned, over the empty column to its left")
        << "endsumme=1234567890123,45" << 7 << 40 << 6 << 7 << 1 << true;
    // The cell text is 150 x's, a no-break space and "ohne Abzug.", 162 letters. At 10 pt that is
    // 1620 px, so the two lines need at least 810 px per line.
    QTest::newRow("sentence of 150 letters wraps in its two rows")
        << QStringLiteral("rsatz=") + QString(150, QLatin1Char('x')) << 0 << 44 << 0 << 7 << 2 << true;
}

void TestExcel::columnsWideEnoughForTheirTexts()
{
    QFETCH(QString, change);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, firstCol);
    QFETCH(int, lastCol);
    QFETCH(int, lines);
    QFETCH(bool, wider);
    designer::FormValues v = sampleValues();
    // A change without '=' leaves key unmatched, and the sample is used unchanged.
    const QString key = change.section('=', 0, 0), value = change.section('=', 1);
    if (key == "firma1") v.firma1 = value;
    else if (key == "name") v.name = value;
    else if (key == "endsumme") v.endsumme = value;
    else if (key == "rsatz") v.rsatz = value;
    // x is not const because fitTexts receives it, and its merges are checked after the call.
    preview::XlsInvoice x = preview::invoiceCells(v);
    // Width is letters × point size, so the expected room in each data row can be computed by
    // hand.
    const auto fake = [](const QString& text, const preview::XlsCellFont& f) { return double(text.size() * f.size); };
    // fitTexts returns one pixel width per sheet column, never below kXlsColWidths.
    const std::array<int, preview::kXlsCols> widths = preview::fitTexts(x, fake);

    const QString text = cellText(x, col, row).value_or(QString());
    QVERIFY(!text.isEmpty());
    // The columns' total width times the number of lines must hold the text, e.g. 810 × 2 ≥ 1620
    // for the sentence.
    int room = 0;
    for (int c = firstCol; c <= lastCol; ++c)
        room += widths[size_t(c)];
    QVERIFY2(room * lines >= fake(text, preview::invoiceCellFont(col, row)),
             qPrintable(QStringLiteral("%1 px for %2").arg(room * lines).arg(text)));
    // Any merge anchored at the text's cell must end exactly at lastCol, so a block widens to
    // cover the empty cells its text needs.
    for (const preview::XlsMerge& m : x.merges)
        if (m.col == col && m.row == row)
            QCOMPARE(m.col + m.cols - 1, lastCol); // a block spans what its text uses
    // No column is ever narrower than the grid's; the text's columns get wider only where they must.
    int base = 0;
    for (int c = 0; c < preview::kXlsCols; ++c)
        QVERIFY(widths[size_t(c)] >= preview::kXlsColWidths[size_t(c)]);
    for (int c = firstCol; c <= lastCol; ++c)
        base += preview::kXlsColWidths[size_t(c)];
    // The text's columns are wider than the grid's exactly when the data row says they must be.
    QCOMPARE(room > base, wider);
    // Texts that fit change neither blocks nor columns.
    preview::XlsInvoice plain = preview::invoiceCells(v);
    // With every text measuring 1 px, nothing needs room. The widths must then equal the grid's
    // and the default merges must stay.
    const auto tiny = [](const QString&, const preview::XlsCellFont&) { return 1.0; };
    QCOMPARE(preview::fitTexts(plain, tiny), preview::kXlsColWidths);
    QVERIFY(merged(plain, 0, 12, 3, 1) && merged(plain, 0, 17, 4, 1));
}

void TestExcel::exportCarriesThePagesAddressAndHeading()
{
    // The customer block with the switches a new invoice has (country off, postcode and town on),
    // and the 4th progress payment opened, for which the heading proposes the 5th.
    Windows w;
    // Resets the form designer to its defaults before they are saved, so the export starts from
    // the default form.
    frmdtp->dtp_standard_alle();
    frmdtp->m_saveStandardClick(); // "mstand.ini" from the default form
    fillWindows(sampleValues());
    Tkontavo& k = *kontavo;
    // The default switches: country off, postcode and town on. The town line is therefore checked
    // only by its ending below.
    QVERIFY(!k.chk_land->isChecked());
    QVERIFY(k.chk_plz->isChecked() && k.chk_ort->isChecked());
    k.ed_firma1_rech->setText(QStringLiteral("Bauunternehmung Krüger KG"));
    k.ed_adress_rech->setText(QStringLiteral("Maximilianstraße 12"));
    k.ed_plz_rech->setText(QStringLiteral("86150"));
    k.ed_ort_rech->setText(QStringLiteral("Augsburg"));
    k.ed_az->setText(QStringLiteral("4"));
    // az says 4 while the label says 5.AZ; the export is expected to show "4.AZ", and the page
    // must not show "5.AZ".
    k.rechnung_lbl->setText(QStringLiteral("5.AZ"));

    // FormShow lays out the invoice page. Only visible text shapes are collected, so hidden fields
    // cannot satisfy the page check.
    printvorschau->FormShow();
    QStringList page; // the texts the invoice page shows
    for (int n = 0; n < printvorschau->dtp_2->shapeCount(); ++n)
        if (auto* t = dynamic_cast<platform::TextShape*>(printvorschau->dtp_2->shape(n)))
            if (t->isVisible())
                page << t->text();

    const QString path = w.folder.file(QStringLiteral("4_Neubau_R.xls"));
    // The scripted answer must be queued before the trigger, because the export's save dialog
    // takes it.
    platform::FileDialog::scriptAnswer(path);
    k.m_excel_rechnung->trigger();
    QString error;
    // xlrdDump returns an empty object on failure and puts the reason in error.
    const QJsonObject dump = testsupport::xlrdDump(path, &error);
    QVERIFY2(!dump.isEmpty(), qPrintable(error));
    const QJsonObject s = dump.value(QStringLiteral("sheets")).toArray().at(0).toObject();
    // jsonCell takes (row, col), unlike cellText's (col, row).
    const auto excel = [&s](int row, int col) { return jsonCell(s, row, col).value("v").toString(); };
    QCOMPARE(excel(12, 0), QStringLiteral("Bauunternehmung Krüger KG"));
    QCOMPARE(excel(14, 0), QStringLiteral("Maximilianstraße 12"));
    QVERIFY2(excel(17, 0).endsWith(QStringLiteral("86150") + kNbsp + kNbsp + "Augsburg"), qPrintable(excel(17, 0)));
    QCOMPARE(excel(9, 7), QStringLiteral("4.AZ"));
    // Each exported text must also appear on the page, so the sheet and the preview show the same
    // customer block and heading.
    for (const QString& text : {excel(12, 0), excel(14, 0), excel(17, 0), excel(9, 7)})
        QVERIFY2(page.contains(text), qPrintable(text + " | " + page.join(" | ")));
    QVERIFY(!page.contains(QStringLiteral("5.AZ")));

    // The name (11 pt bold) and "Rechnungssumme:" (10 pt bold) fit the columns the file gives
    // them, measured in the font the sheet names.
    const QJsonObject widths = s.value(QStringLiteral("colwidths")).toObject();
    // colwidths stores the file's column-width units; colWidthToPixels turns them back into pixels
    // for the comparison.
    const auto px = [&widths](int col) {
        return platform::xls::colWidthToPixels(widths.value(QString::number(col)).toInt());
    };
    const auto textWidth = [](const QString& text, int points) {
        // Measured in bold Tahoma at the given point size, with a 1×1 image as paint device. The
        // metrics then follow that image's resolution rather than the screen's.
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(points);
        font.setBold(true);
        const QImage sheet(1, 1, QImage::Format_RGB32);
        return QFontMetricsF(font, &sheet).horizontalAdvance(text);
    };
    const QJsonArray merges = s.value("merges").toArray();
    // Each xlrd merge reads [firstRow, endRow, firstCol, endCol] with exclusive ends, e.g. [17,
    // 18, 0, 4] is one row by four columns. With the first column at 0, the end column equals the
    // count of columns merged.
    int nameCols = 0;
    for (const QJsonValue& m : merges)
        if (m.toArray().at(0).toInt() == 12 && m.toArray().at(2).toInt() == 0)
            nameCols = m.toArray().at(3).toInt();
    int nameRoom = 0;
    for (int c = 0; c < nameCols; ++c)
        nameRoom += px(c);
    QVERIFY(nameRoom >= textWidth(QStringLiteral("Bauunternehmung Krüger KG"), 11));
    QVERIFY(px(5) + px(6) >= textWidth(QStringLiteral("Rechnungssumme:"), 10));
}

void TestExcel::invoiceExportReadByXlrd()
{
    Windows w;
    fillWindows(sampleValues());
    const QString path = w.folder.file(QStringLiteral("3_Neubau Lindenweg_R.xls"));
    platform::FileDialog::scriptAnswer(path);
    kontavo->m_excel_rechnung->trigger();

    // The export closes the Excel window and releases the logo when it finishes.
    QVERIFY(!help_info->isVisible());               // closed itself after the export
    QVERIFY(!help_info->holdsLogo());               // released on closing
    // asked() records every dialog opened; back() is the save dialog of this export.
    const platform::AskedFileDialog asked = platform::FileDialog::asked().back();
    QVERIFY(asked.save);
    QCOMPARE(asked.title, QStringLiteral("Aufmass als *.xls speichern"));
    QCOMPARE(asked.filter, QStringLiteral("XLS (*.xls)|*.xls|"));
    QCOMPARE(asked.defaultExt, QStringLiteral(".xls"));
    // The proposed name is az, underscore, project, then "_R", e.g. "3_Neubau Lindenweg_R"; the
    // extension comes separately as defaultExt.
    QCOMPARE(asked.fileName, QStringLiteral("3_Neubau Lindenweg_R"));

    QString error;
    const QJsonObject dump = testsupport::xlrdDump(path, &error);
    QVERIFY2(!dump.isEmpty(), qPrintable(error));
    const QJsonArray sheets = dump.value(QStringLiteral("sheets")).toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonObject s = sheets[0].toObject();

    const QJsonObject name = jsonCell(s, 9, 0);
    QCOMPARE(name.value("v").toString(), QStringLiteral("Malerbetrieb Sonnig"));
    QCOMPARE(name.value("font").toString(), QStringLiteral("Tahoma"));
    QCOMPARE(name.value("size").toDouble(), 7.0);
    QVERIFY(name.value("bold").toBool());
    QCOMPARE(name.value("color").toArray(), (QJsonArray{0, 0, 255}));
    const QJsonObject total = jsonCell(s, 40, 7);
    QCOMPARE(total.value("v").toString(), QStringLiteral("      628,88") + kNbsp + kNbsp + "Euro");
    QCOMPARE(total.value("size").toDouble(), 10.0);
    QCOMPARE(total.value("underline").toInt(), 1);
    // xlrd's horizontal alignment codes are 1 for left and 3 for right, matching
    // invoiceCellAlignment's left and right.
    QCOMPARE(total.value("align").toInt(), 3);
    const QJsonObject project = jsonCell(s, 11, 7);
    QCOMPARE(project.value("v").toString(), QStringLiteral("Neubau Lindenweg"));
    QCOMPARE(project.value("size").toDouble(), 8.0);
    QVERIFY(!project.value("bold").toBool());
    QCOMPARE(project.value("align").toInt(), 1);
    // Only rsatz reaches the sentence editor through fillWindows, so the joining no-break space
    // has nothing after it.
    QCOMPARE(jsonCell(s, 44, 0).value("v").toString(), QStringLiteral("Zahlbar innerhalb von 14 Tagen") + kNbsp);
    // The logo block, the sentence's two rows and the town line, in xlrd's exclusive-end form.
    QVERIFY(s.value("merges").toArray().contains(QJsonArray{0, 5, 0, 8}));
    QVERIFY(s.value("merges").toArray().contains(QJsonArray{44, 46, 0, 8}));
    QVERIFY(s.value("merges").toArray().contains(QJsonArray{17, 18, 0, 4}));
    // The grid's widths, widened where a text needs it.
    QVERIFY(s.value("colwidths").toObject().value("5").toInt() >= platform::xls::pixelsToColWidth(123));
    QCOMPARE(s.value("colwidths").toObject().value("6").toInt(), platform::xls::pixelsToColWidth(9));

    // The logo lies in the block of rows 0 to 4, from its top-left corner, its proportions kept.
    const Workbook wb = platform::xls::readWorkbookFile(path);
    QCOMPARE(wb.sheets[0].pictures.size(), size_t(1));
    const platform::xls::Picture& logo = wb.sheets[0].pictures[0];
    // The logo anchors at column 0, row 0 with no offset inside that cell.
    QCOMPARE((QList<int>{logo.col1, logo.row1, logo.dx1, logo.dy1}), (QList<int>{0, 0, 0, 0}));
    QVERIFY(logo.row2 <= 5 && logo.col2 <= 8);
    // Same pixel size as the source bitmap, so the picture is stored unscaled.
    QCOMPARE(QImage::fromData(logo.data).size(), QImage(w.folder.file("stlogo.bmp")).size());

    // xls2csv is a third, independent reader of the same file.
    const testsupport::ToolResult csv = testsupport::runTool("xls2csv", {"-d", "utf-8", path});
    QVERIFY(QString::fromUtf8(csv.out).contains(QStringLiteral("Rechnungssumme:")));
}

void TestExcel::secondExportAndReplacedFile()
{
    Windows w;
    fillWindows(sampleValues());
    // With the period switched on, the first export writes the period cell at row 14, column 7.
    kontavo->chk_zeitraum->setChecked(true);
    const QString path = w.folder.file(QStringLiteral("rechnung.xls"));
    {
        // A non-xls file already at the path must be overwritten.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alte Datei");
    }
    platform::FileDialog::scriptAnswer(path);
    kontavo->m_excel_rechnung->trigger();
    QVERIFY(platform::xls::readWorkbookFile(path).sheets[0].find(14, 7) != nullptr);

    kontavo->chk_zeitraum->setChecked(false);
    platform::FileDialog::scriptAnswer(path);
    kontavo->m_excel_rechnung->trigger();
    const Workbook wb = platform::xls::readWorkbookFile(path);
    // After the second export the period row is empty while row 13 remains. This shows the file
    // was rewritten whole, not merged with the earlier one.
    QVERIFY(!sheetCell(wb, 0, 14, 5) && !sheetCell(wb, 0, 14, 7));
    QVERIFY(sheetCell(wb, 0, 13, 7));
    QVERIFY(platform::MessageBox::asked().empty()); // replaced without a question
}

void TestExcel::exportWithoutLogoOrCancelled()
{
    Windows w;
    fillWindows(sampleValues());
    const QString path = w.folder.file(QStringLiteral("abbruch.xls"));
    // A nullopt answer acts as the user cancelling the save dialog: no file is written and no
    // message appears.
    platform::FileDialog::scriptAnswer(std::nullopt);
    kontavo->m_excel_rechnung->trigger();
    QVERIFY(!QFile::exists(path));
    QVERIFY(platform::MessageBox::asked().empty());

    // Without the logo the export stops before asking for a file, with one message naming
    // stlogo.bmp.
    QVERIFY(QFile::remove(w.folder.file("stlogo.bmp")));
    const size_t dialogs = platform::FileDialog::asked().size();
    platform::FileDialog::scriptAnswer(path);
    kontavo->m_excel_rechnung->trigger();
    // The dialog count is unchanged, so the scripted path was never taken.
    QCOMPARE(platform::FileDialog::asked().size(), dialogs); // no save dialog
    QVERIFY(!QFile::exists(path));
    QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
    QVERIFY(platform::MessageBox::lastText().contains("stlogo.bmp"));
    QVERIFY(!help_info->isVisible());
    // The unused scripted path is still queued, so FileDialog::clear is called before the test
    // ends.
    platform::FileDialog::clear();
}

void TestExcel::workbookViewShowsChosenFile()
{
    Windows w;
    // Before any file is opened, the view holds three sheets named "Sheet 1" and so on.
    QCOMPARE(help_info->excel_wbook->sheetCount(), 3);
    QCOMPARE(help_info->excel_wbook->sheetName(0), QStringLiteral("Sheet 1"));

    platform::FileDialog::scriptAnswer(QStringLiteral(KONTAVO_SOURCE_DIR "/tests/data/xls/namesdemo.xls"));
    QStringList names;
    QString cell;
    bool timerWasOff = false;
    // Runs once the view opens modally. It must close the view through btn_ende_1, or the trigger
    // below would not return.
    testsupport::onNextModal([&](QWidget*) {
        // Records that the print timer is both disabled and stopped while the workbook is shown.
        timerWasOff = !help_info->timer_prnEnabled() && !help_info->Timer_prn->isActive();
        for (int i = 0; i < help_info->excel_wbook->sheetCount(); ++i)
            names << help_info->excel_wbook->sheetName(i);
        // Reads cell (0, 1) of the third sheet and (0, 0) of the fourth; together they give "Jan
        // 42".
        cell = help_info->excel_wbook->sheetView(2)->sheetModel()->text(0, 1) + " "
               + help_info->excel_wbook->sheetView(3)->sheetModel()->text(0, 0);
        // Edits stay in the view.
        auto* model = help_info->excel_wbook->sheetView(0)->sheetModel();
        // An edit goes into the view's model; the test does not check whether it is saved
        // anywhere.
        model->setData(model->index(0, 0), QStringLiteral("geändert"), Qt::EditRole);
        help_info->btn_ende_1->click();
    });
    kontavo->m_excel_oeffnen->trigger();
    QCOMPARE(names, (QStringList{"Sheet1", "Sheet2", "Sheet3", "Seamus O'Reilly"}));
    QCOMPARE(cell, QStringLiteral("Jan 42"));
    QVERIFY(timerWasOff);
    QVERIFY(help_info->timer_prnEnabled()); // "Schliessen" switches it on again
    const platform::AskedFileDialog asked = platform::FileDialog::asked().back();
    QVERIFY(!asked.save);
    QCOMPARE(asked.title, QStringLiteral("Excel-Datei öffnen als *.xls speichern"));
    QCOMPARE(asked.filter, QStringLiteral("XLS (*.xls)|*.xls|"));
    // Opening a file shows the workbook panel and hides the invoice grid.
    QVERIFY(!help_info->excel_wbook->isHidden() && !help_info->pn_excel->isHidden());
    QVERIFY(help_info->rech_grid->isHidden());
}

void TestExcel::workbookViewKeepsItsSheetsOnBadFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // The bytes column holds the bad file's content: text that is not xls, an empty array standing
    // for a truncated copy, or "-" for a cancelled dialog.
    QTest::newRow("no .xls") << QByteArray("Position;Menge\r\n") << QStringLiteral("keine Excel-Datei");
    QTest::newRow("truncated") << QByteArray() << QStringLiteral("beschädigt");
    QTest::newRow("cancelled") << QByteArray("-") << QString();
}

void TestExcel::workbookViewKeepsItsSheetsOnBadFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Windows w;
    // First a good file, then the bad one: the view keeps the good one.
    const QString good = QStringLiteral(KONTAVO_SOURCE_DIR "/tests/data/xls/Test97.xls");
    const QString bad = w.folder.file("kaputt.xls");
    QByteArray content = bytes;
    // An empty array is replaced by the first 5000 bytes of the good file, producing a damaged
    // workbook.
    if (content.isEmpty()) {
        QFile f(good);
        QVERIFY(f.open(QIODevice::ReadOnly));
        content = f.readAll().left(5000);
    }
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    // Each open needs its own close callback registered before the trigger.
    const auto closeView = [] { testsupport::onNextModal([](QWidget*) { help_info->btn_ende_1->click(); }); };
    platform::FileDialog::scriptAnswer(good);
    closeView();
    kontavo->m_excel_oeffnen->trigger();
    // The good file's sheets are now shown; its names are the ones compared after the bad open.
    QCOMPARE(help_info->excel_wbook->sheetName(1), QStringLiteral("Sheet2"));

    // "-" scripts a cancelled dialog, the other rows the bad file.
    platform::FileDialog::scriptAnswer(bytes == "-" ? std::optional<QString>() : std::optional<QString>(bad));
    QStringList names;
    testsupport::onNextModal([&](QWidget*) {
        for (int i = 0; i < help_info->excel_wbook->sheetCount(); ++i)
            names << help_info->excel_wbook->sheetName(i);
        help_info->btn_ende_1->click();
    });
    kontavo->m_excel_oeffnen->trigger();
    // In every row the sheets from the good file remain, so a failed or cancelled open leaves the
    // view as it was.
    QCOMPARE(names, (QStringList{"Sheet1-ASC", "Sheet2"}));
    // A cancelled dialog shows no message; a bad file shows one naming both the problem and the
    // file.
    if (message.isEmpty()) {
        QVERIFY(platform::MessageBox::asked().empty());
    } else {
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QVERIFY2(platform::MessageBox::lastText().contains(message), qPrintable(platform::MessageBox::lastText()));
        QVERIFY(platform::MessageBox::lastText().contains("kaputt.xls"));
    }
}

void TestExcel::lineItemsAsNumbers()
{
    Windows w;
    kontavo->ed_projekt->setText("Neubau");
    // With az 0, the proposed name becomes "0_Neubau_LV".
    kontavo->ed_az->setText("0");
    addLineItem("1.1", "Wand streichen", "12,5", "8,40");
    addLineItem("1.2", "Decke", "3", "1234,00");
    // Row 2's description is replaced by text with a CR/LF line break.
    kontavo->asg1_grid->setCell(1, 2, "Decke\r\nzweite Zeile");
    const QString path = w.folder.file("lv.xls");
    platform::FileDialog::scriptAnswer(path);
    kontavo->m_excel_lv->trigger();
    QCOMPARE(platform::FileDialog::asked().back().fileName, QStringLiteral("0_Neubau_LV"));

    QString error;
    const QJsonObject dump = testsupport::xlrdDump(path, &error);
    QVERIFY2(!dump.isEmpty(), qPrintable(error));
    const QJsonObject s = dump.value("sheets").toArray()[0].toObject();
    QCOMPARE(s.value("name").toString(), QStringLiteral("LV-Positionen"));
    // The header text starts with a no-break space and is bold.
    QCOMPARE(jsonCell(s, 0, 1).value("v").toString(), kNbsp + "Leistungsbeschreibung");
    QVERIFY(jsonCell(s, 0, 1).value("bold").toBool());
    QCOMPARE(jsonCell(s, 1, 1).value("v").toString(), QStringLiteral("Wand streichen"));
    QVERIFY(!jsonCell(s, 1, 1).value("wrap").toBool());
    // A description of two lines: a line feed in a cell that wraps.
    QCOMPARE(jsonCell(s, 2, 1).value("v").toString(), QStringLiteral("Decke\nzweite Zeile"));
    QVERIFY(jsonCell(s, 2, 1).value("wrap").toBool());
    const QJsonObject quantity = jsonCell(s, 1, 2);
    // Type 2 is xlrd's number type: the quantity "12,5" is written as the number 12.5, not as
    // text.
    QCOMPARE(quantity.value("t").toInt(), 2);
    QCOMPARE(quantity.value("v").toDouble(), 12.5);
    QCOMPARE(jsonCell(s, 2, 4).value("v").toDouble(), 1234.0);
    // 12.5 × 8.40 = 105.0, stored with the "#,##0.00" format and right-aligned.
    QCOMPARE(jsonCell(s, 1, 5).value("v").toDouble(), 105.0);
    QCOMPARE(jsonCell(s, 1, 5).value("fmt").toString(), QStringLiteral("#,##0.00"));
    QCOMPARE(jsonCell(s, 1, 5).value("align").toInt(), 3);
    // Footer: label, currency as text, the net sum as a number.
    QCOMPARE(jsonCell(s, 3, 1).value("v").toString(), QStringLiteral("Netto-Summe:"));
    QCOMPARE(jsonCell(s, 3, 5).value("t").toInt(), 2);
    // The net sum is 105 + 3 × 1234 = 3807, written as a number.
    QCOMPARE(jsonCell(s, 3, 5).value("v").toDouble(), 3807.0);
}

void TestExcel::measurementSheet()
{
    Windows w;
    Tkontavo& k = *kontavo;
    k.ed_poshaupt->setText("01");
    k.ed_LVbezeich->setText("Mauerwerk");
    k.ed_ort1->setText("EG");
    // The heading row is added first, then the position row with btn_pos, giving sheet rows 1 and
    // 2.
    k.btn_uberschrift->click();
    k.ed_posLv->setText("01.1");
    k.ed_bauteil->setText("Wand");
    k.ed_ort2->setText("Küche");
    k.cb_einheit->setText("m²");
    k.ed_lang->setText("2");
    k.ed_breit->setText("3");
    // Length 2 × width 3 × height 2 = 12, the value expected in column 10 with the unit "m²"
    // beside it.
    k.ed_hohe->setText("2");
    k.btn_pos->click();
    const QString path = w.folder.file("aufmass.xls");
    platform::FileDialog::scriptAnswer(path);
    k.m_excel_aufmass->trigger();

    QString error;
    const QJsonObject dump = testsupport::xlrdDump(path, &error);
    QVERIFY2(!dump.isEmpty(), qPrintable(error));
    const QJsonObject s = dump.value("sheets").toArray()[0].toObject();
    QCOMPARE(s.value("name").toString(), QStringLiteral("Aufmass"));
    const QJsonObject mainRow = jsonCell(s, 1, 1);
    QCOMPARE(mainRow.value("v").toString(), QStringLiteral("Mauerwerk"));
    QVERIFY(mainRow.value("bold").toBool());
    QCOMPARE(jsonCell(s, 2, 1).value("v").toString(), QStringLiteral("Wand"));
    QVERIFY(!jsonCell(s, 2, 1).value("bold").toBool());
    // The position row's column 3 is written as a number.
    QCOMPARE(jsonCell(s, 2, 3).value("t").toInt(), 2);
    QCOMPARE(jsonCell(s, 2, 10).value("v").toDouble(), 12.0);
    QCOMPARE(jsonCell(s, 2, 11).value("v").toString(), QStringLiteral("m²"));
}

void TestExcel::completeWorkbookRoundTrip()
{
    Windows w;
    fillWindows(sampleValues());
    addLineItem("1", "Putz", "2", "10,00");
    const QString single = w.folder.file("rechnung.xls");
    platform::FileDialog::scriptAnswer(single);
    // The invoice is exported alone first, so its sheet can be compared with the complete
    // workbook's first sheet.
    kontavo->m_excel_rechnung->trigger();
    const QString path = w.folder.file("komplett.xls");
    platform::FileDialog::scriptAnswer(path);
    kontavo->m_excel_komplett->trigger();

    // The complete export also releases the logo when it ends.
    QVERIFY(!help_info->holdsLogo());
    const Workbook wb = platform::xls::readWorkbookFile(path);
    QCOMPARE(wb.sheets.size(), size_t(3));
    QCOMPARE(wb.sheets[0].name, QStringLiteral("Rechnung"));
    QCOMPARE(wb.sheets[1].name, QStringLiteral("LV-Positionen"));
    QCOMPARE(wb.sheets[2].name, QStringLiteral("Aufmass"));
    // The invoice sheet is the invoice export's sheet.
    const Workbook alone = platform::xls::readWorkbookFile(single);
    // Same number of cells, and each cell of the single export has the same text at the same place
    // in the complete one.
    QCOMPARE(wb.sheets[0].cells.size(), alone.sheets[0].cells.size());
    for (const Cell& c : alone.sheets[0].cells) {
        const Cell* same = wb.sheets[0].find(c.row, c.col);
        QVERIFY(same && same->text == c.text);
        // Format indexes can differ between the two files, so the format records they point to are
        // compared instead.
        QVERIFY(wb.formats[size_t(same->format)] == alone.formats[size_t(c.format)]);
    }
    QCOMPARE(wb.sheets[0].merges.size(), alone.sheets[0].merges.size());
    QCOMPARE(wb.sheets[0].pictures.size(), size_t(1));
    // The LV sheet's first item total is 2 × 10,00 = 20.0.
    QCOMPARE(sheetCell(wb, 1, 1, 5)->number, 20.0);
    QCOMPARE(sheetCell(wb, 2, 0, 1)->text, QStringLiteral("Bauteil"));

    // Independent readers agree.
    QString error;
    const QJsonObject dump = testsupport::xlrdDump(path, &error);
    QVERIFY2(!dump.isEmpty(), qPrintable(error));
    QCOMPARE(dump.value("sheets").toArray().size(), 3);
    // gsf lists the file's compound-document streams; a "Workbook" stream must be present.
    const testsupport::ToolResult gsf = testsupport::runTool("gsf", {"list", path});
    QVERIFY(gsf.out.contains("Workbook"));

    // And the view shows all three.
    platform::WorkbookView view;
    view.setWorkbook(wb);
    QCOMPARE(view.sheetCount(), 3);
    QCOMPARE(view.sheetView(0)->pictureCount(), 1);
    // The view shows the logo block as one span of 5 rows by 8 columns.
    QCOMPARE(view.sheetView(0)->rowSpan(0, 0), 5);
    QCOMPARE(view.sheetView(0)->columnSpan(0, 0), 8);
}

void TestExcel::cancelledExportsKeepTheOldFile()
{
    Windows w;
    platform::StringGrid& lv = *kontavo->asg1_grid;
    // A header and a footer row around 3000 items, so a cancel at step 500 stops well inside the
    // export.
    lv.setRowCount(3002);
    for (int row = 1; row <= 3000; ++row)
        lv.setRowTexts(row, {QString::number(row), "Putz", "1,00", "m²", "2,00", "2,00"});
    const QString path = w.folder.file("lang.xls");
    // The same check runs for the LV export and the complete export, each starting from a fresh
    // "alt" file.
    for (QAction* command : {kontavo->m_excel_lv, kontavo->m_excel_komplett}) {
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("alt");
        }
        // Cancels at step 500; the -1 afterwards stops cancelling for later exports.
        platform::ProgressTask::setCancelAtStepForTests(500);
        platform::FileDialog::scriptAnswer(path);
        command->trigger();
        platform::ProgressTask::setCancelAtStepForTests(-1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("alt"));
        // Counting hidden files too, exactly one file matches "lang", so a cancelled export leaves
        // nothing else behind.
        QCOMPARE(QDir(w.folder.path()).entryList(QDir::Files | QDir::Hidden).filter("lang").size(), 1);
    }
    QVERIFY(platform::MessageBox::asked().empty());

    // More line items than a sheet has rows: refused with a message, the old file kept.
    lv.setRowCount(65537);
    platform::FileDialog::scriptAnswer(path);
    kontavo->m_excel_lv->trigger();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file still reads "alt", so a refused export writes nothing.
    QCOMPARE(file.readAll(), QByteArray("alt"));
    QVERIFY(platform::MessageBox::lastText().contains(QStringLiteral("65536 Zeilen")));
}

QTEST_MAIN(TestExcel)
#include "tst_excel.moc"
