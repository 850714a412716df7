// The grid's printed pages, the grid page preview, the print commands and the PDF exports of
// pages; every PDF is read back with pdfinfo and pdftotext.
#include "designer/dtpfrm.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/gridpages.h"
#include "platform/page/pagedocument.h"
#include "platform/pagebox.h"
#include "platform/progress.h"
#include "platform/stringgrid.h"
#include "preview/dd1.h"
#include "preview/vorschau.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

namespace {

using Windows = testsupport::ProgramWindows;

// Passes the call on to testsupport::runProgram; the helpers below parse what it returns as the
// tool's output.
QString run(const QString& program, const QStringList& arguments)
{
    return testsupport::runProgram(program, arguments);
}

// True when either poppler tool is not on the search path; the PDF tests then skip.
bool toolsMissing()
{
    return QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

// Reads the "Pages:" line in multiline mode. Returns -1 when there is no such line, so any
// comparison with a real count fails.
int pageCount(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// "Page size" of one page as pdfinfo writes it, e.g. "595.276 x 841.89 pts (A4)".
QString pageSize(const QString& pdf, int page)
{
    // Limiting -f and -l to one page makes pdfinfo print that page's "Page N size:" line. The
    // result is empty when that line is missing.
    const QString info = run("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), pdf});
    const QRegularExpressionMatch m = QRegularExpression("Page\\s+\\d+ size:\\s+(.*)").match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// An A4 page lying on its side: wider than high.
bool landscapeA4(const QString& size)
{
    // Requires the "(A4)" mark and a width greater than the height: "841.89 x 595.276 pts (A4)"
    // counts as landscape.
    const QRegularExpressionMatch m = QRegularExpression("^([\\d.]+) x ([\\d.]+) pts \\(A4\\)").match(size);
    return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

QString pageText(const QString& pdf, int first, int last = -1)
{
    // last defaults to first, so one page is read. "-" sends the text to standard output, and
    // -layout keeps each label on the same line as its value.
    return run("pdftotext", {"-layout", "-f", QString::number(first), "-l", QString::number(last < 0 ? first : last),
                             pdf, "-"});
}

// n line items in the line-item grid with their footer and net sum, as the entry appends them.
void fillLineItems(int n)
{
    platform::StringGrid* grid = kontavo->asg1_grid;
    // Row 0 is the header, rows 1 to n are items, and row n + 1 is the footer, so the grid needs n
    // + 2 rows.
    grid->setRowCount(n + 2);
    for (int i = 1; i <= n; ++i) {
        // Item numbers are two digits with a leading zero: 1 becomes "01".
        grid->setCell(0, i, QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        grid->setCell(1, i, QStringLiteral("Posten%1 Gipskarton").arg(i));
        grid->setCell(2, i, QStringLiteral("2,00"));
        grid->setCell(3, i, QStringLiteral("m²"));
        grid->setCell(4, i, QStringLiteral("5,00"));
        grid->setCell(5, i, QStringLiteral("     10,00"));
    }
    const int footer = n + 1;
    grid->setCell(1, footer, QStringLiteral("Netto-Summe:"));
    // Each item is 2,00 × 5,00 = 10,00, so 45 items give "450,00".
    grid->setCell(5, footer, QStringLiteral("%1,00").arg(10 * n));
}

// The standard form "mstand.ini" written from the built-in default form, with the shipped logo.
void writeStandardForm(const testsupport::ProgramFolder& folder)
{
    // KONTAVO_SOURCE_DIR comes from the build and points at the source tree holding the shipped
    // logo.
    QVERIFY(QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/stlogo.bmp"), folder.file("stlogo.bmp")));
    // The page and the item map are emptied first, so the saved form holds only the default items.
    frmdtp->dtp_1->clearPage();
    frmdtp->pageItems().clear();
    frmdtp->dtp_standard_alle();
    frmdtp->m_saveStandardClick();
    QVERIFY(QFile::exists(folder.file("mstand.ini")));
}

void prepareInvoice(const testsupport::ProgramFolder& folder, int items)
{
    writeStandardForm(folder);
    // The project name goes into the file names and titles the program offers.
    kontavo->ed_projekt->setText(QStringLiteral("Neubau"));
    kontavo->ed_rechnr->setText(QStringLiteral("R-2024-77"));
    benutzer->ben_cb_waehrung->setCurrentText(QStringLiteral("Euro"));
    benutzer->chk_skonto->setChecked(true);
    benutzer->chk_mwst->setChecked(true);
    fillLineItems(items);
    kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2); // the totals follow at the next show
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    // Every row lands on exactly one page, in order, within the paper; the title and paper follow
    // the grid's print settings.
    void gridPages_data()
    {
        // measurements selects the measurement grid instead of the line items; minPages and
        // maxPages bound the page count instead of fixing it.
        QTest::addColumn<bool>("measurements");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("minPages");
        QTest::addColumn<int>("maxPages");
        QTest::newRow("line items, 1 row") << false << 1 << 1 << 1;
        QTest::newRow("line items, 40 rows") << false << 40 << 2 << 3;
        QTest::newRow("line items, 1000 rows") << false << 1000 << 35 << 60;
        QTest::newRow("measurement sheet, 1 row") << true << 1 << 1 << 1;
        QTest::newRow("measurement sheet, 40 rows") << true << 40 << 2 << 4;
        QTest::newRow("measurement sheet, 1000 rows") << true << 1000 << 35 << 100;
    }
    void gridPages()
    {
        QFETCH(bool, measurements);
        QFETCH(int, rows);
        QFETCH(int, minPages);
        QFETCH(int, maxPages);
        Windows w;
        kontavo->ed_projekt->setText(QStringLiteral("Dach"));
        platform::StringGrid* grid = measurements ? kontavo->aufmass_grid : kontavo->asg1_grid;
        // One header row plus the rows under test.
        grid->setRowCount(rows + 1);
        kontavo->druck_titel_setzen();
        const platform::GridPages pages(*grid);

        // The title is the grid's name, a dash set between no-break spaces, then the project.
        QCOMPARE(pages.title(), (measurements ? QStringLiteral("Aufmass") : QStringLiteral("LV-Positionen"))
                                    + QChar(0xA0) + '-' + QChar(0xA0) + QStringLiteral("Dach"));
        // The measurement sheet is A4 landscape, 297 × 210 mm; the line items are A4 portrait.
        QCOMPARE(pages.pageSize(0), measurements ? QSizeF(297, 210) : QSizeF(210, 297));
        QVERIFY2(pages.pageCount() >= minPages && pages.pageCount() <= maxPages,
                 qPrintable(QString::number(pages.pageCount())));
        // Each page must begin at the row right after the previous page's last row, starting below
        // the fixed rows.
        int next = grid->fixedRows();
        const double bottom = pages.pageSize(0).height() - platform::GridPages::kMargin;
        const double header = grid->rowHeight(0) * pages.scale();
        for (int p = 0; p < pages.pageCount(); ++p) {
            QCOMPARE(pages.firstRow(p), next);
            // Each page holds the table top, the header row repeated and its own rows, all scaled,
            // and must end above the bottom margin.
            double height = pages.tableTop() + header;
            for (int row = pages.firstRow(p); row <= pages.lastRow(p); ++row)
                height += grid->rowHeight(row) * pages.scale();
            QVERIFY2(height <= bottom + 1e-6, qPrintable(QString::number(height)));
            // A page is not left short while the next row would have fitted.
            if (p + 1 < pages.pageCount())
                QVERIFY(height + grid->rowHeight(pages.lastRow(p) + 1) * pages.scale() > bottom);
            next = pages.lastRow(p) + 1;
        }
        // After the last page, next equals the row count, so every row was printed once.
        QCOMPARE(next, grid->rowCount());
        // The measurement sheet fills the width between the margins; the line items never exceed it.
        double width = 0;
        for (int col = 0; col < grid->colCount(); ++col)
            width += grid->colWidth(col) * pages.scale();
        if (measurements)
            QCOMPARE(qRound(width * 100), qRound((297 - 20) * 100.0));
        else
            QVERIFY(width <= 190 + 1e-6);
    }

    void pagePreviewShowsAndResetsWidths()
    {
        Windows w;
        fillLineItems(60);
        // Widths are changed in both grids, so that resetting them after the preview can be seen.
        kontavo->aufmass_grid->setColWidth(9, 30);
        kontavo->asg1_grid->setColWidth(1, 411);
        int pages = 0;
        QString caption;
        // While the preview is modal, the page box is shown and holds as many pages as GridPages
        // computes for the line-item grid.
        testsupport::onNextModal([&](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(PagePreview));
            QVERIFY(PagePreview->PaintBox2->isVisible() && !PagePreview->PaintBox1->isVisible());
            pages = PagePreview->PaintBox2->pages()->pageCount();
            QCOMPARE(pages, platform::GridPages(*kontavo->asg1_grid).pageCount());
            caption = PagePreview->btn_gridprint->text();
            QVERIFY(PagePreview->PaintBox2->pageScale(0) > 0);
            modal->close();
        });
        kontavo->m_lv_vorschau->trigger();
        QCOMPARE(caption, QStringLiteral("Rechnung drucken"));
        QVERIFY(pages >= 2);
        QVERIFY(!PagePreview->PaintBox2->isVisibleTo(PagePreview));
        // Both grids are set back, the measurement sheet's column 9 to 0.
        QCOMPARE(kontavo->aufmass_grid->colWidth(9), 0);
        // 222 and 300 are the fixed widths the preview restores.
        QCOMPARE(kontavo->aufmass_grid->colWidth(1), 222);
        QCOMPARE(kontavo->asg1_grid->colWidth(1), 300);
        QVERIFY(platform::MessageBox::asked().empty());

        // On a larger screen the grids were scaled: the fixed widths are scaled
        // alike, so the pages do not cut the texts afterwards.
        kontavo->aufmass_grid->scaleBy(8, 5);
        kontavo->asg1_grid->scaleBy(8, 5);
        testsupport::onNextModal([](QWidget* modal) { modal->close(); });
        kontavo->m_aufmass_vorschau->trigger();
        QCOMPARE(kontavo->aufmass_grid->colWidth(1), 222 * 8 / 5);
        QCOMPARE(kontavo->asg1_grid->colWidth(1), 300 * 8 / 5);
    }

    // "Rechnung mit LV": the invoice page with every total, then every line item, on A4.
    void pdfInvoiceWithLineItems()
    {
        if (toolsMissing())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
        Windows w;
        prepareInvoice(w.folder, 45);
        const QString pdf = w.folder.file("rechnung.pdf");
        platform::FileDialog::scriptAnswer(pdf);
        kontavo->m_pdf_rechnung_lv->trigger();
        QVERIFY2(platform::MessageBox::asked().empty(), qPrintable(platform::MessageBox::lastText()));
        QCOMPARE(platform::FileDialog::asked().back().fileName, QStringLiteral("0_Neubau_R_Lv"));

        const int lineItemPages = platform::GridPages(*kontavo->asg1_grid).pageCount();
        // The invoice page comes first, then as many pages as the line-item grid splits into.
        QCOMPARE(pageCount(pdf), 1 + lineItemPages);
        QVERIFY(pageSize(pdf, 1).endsWith("(A4)"));
        const QString invoice = pageText(pdf, 1).simplified();
        // 45 items at 10,00 give the net 450,00 that was computed when the invoice was composed.
        QCOMPARE(kontavo->ed_netto->text(), QStringLiteral("450,00"));
        QVERIFY(kontavo->ed_skonto->text() != QStringLiteral("0,00") && kontavo->ed_mwst->text() != QStringLiteral("0,00"));
        const QString euro = QStringLiteral(" Euro");
        // The expected amounts are taken from the program's own fields. simplified() folds
        // whitespace runs to single spaces, which is why a plain space precedes "Euro".
        for (const QString& expected :
             {QStringLiteral("Rechnung:"), QStringLiteral("R-2024-77"), QStringLiteral("Nettosumme: 450,00 Euro"),
              QStringLiteral("Skonto 2 %:"), kontavo->ed_skonto->text() + euro, kontavo->ed_zwsumme->text() + euro,
              kontavo->ed_mwst->text() + euro, QStringLiteral("Bruttosumme: ") + kontavo->ed_brutto->text() + euro,
              QStringLiteral("Rechnungssumme:"), kontavo->ed_endsumme->text() + euro})
            QVERIFY2(invoice.contains(expected), qPrintable(expected + " in " + invoice));
        const QString items = pageText(pdf, 2, pageCount(pdf));
        for (int i = 1; i <= 45; ++i)
            QVERIFY2(items.contains(QStringLiteral("Posten%1 ").arg(i)), qPrintable(QString::number(i)));
        QVERIFY(items.contains(QStringLiteral("LV-Positionen")));
        QVERIFY(items.contains(QStringLiteral("450,00")));
    }

    // A rate changed on the page "Rechnungsdaten" while it is shown counts on the page printed or
    // exported from there, as it does in the preview: rate and amount always belong together.
    void invoicePageTakesRatesChangedOnThePageShown_data()
    {
        // Each row names a QAction by object name; findChild looks it up below.
        QTest::addColumn<QString>("command");
        QTest::newRow("PDF Rechnung") << "m_pdf_rechnung";
        QTest::newRow("PDF Rechnung mit LV") << "m_pdf_rechnung_lv";
        QTest::newRow("Rechnungsdaten drucken") << "m_rechnung_drucken";
        QTest::newRow("Alles Drucken") << "m_alles_drucken";
    }
    void invoicePageTakesRatesChangedOnThePageShown()
    {
        if (toolsMissing())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
        QFETCH(QString, command);
        Windows w;
        // The page "Rechnungsdaten" is then shown with skonto 1,00, which is 2 % of 50,00.
        prepareInvoice(w.folder, 5); // net sum 50,00
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet3);
        QCOMPARE(kontavo->ed_skonto->text(), QStringLiteral("1,00"));
        kontavo->sk_pro->setText(QStringLiteral("3"));
        kontavo->mw_pro->setText(QStringLiteral("7"));
        const QString pdf = w.folder.file("rechnung.pdf");
        // Answers are scripted for the print dialog and the file dialog alike, so every command
        // writes to the same PDF.
        platform::PrintDialog::scriptPrinters({"PDF"}, "PDF");
        platform::PrintDialog::scriptAnswer(pdf);
        platform::FileDialog::scriptAnswer(pdf);
        kontavo->findChild<QAction*>(command)->trigger();
        QVERIFY2(platform::MessageBox::asked().empty(), qPrintable(platform::MessageBox::lastText()));
        // 3 % of 50,00 is 1,50; 7 % of 48,50 is 3,395, shown 3,40; gross 50 + 3,40 - 1,50.
        const QString invoice = pageText(pdf, 1).simplified();
        for (const QString& expected : {QStringLiteral("Skonto 3 %: 1,50 Euro"), QStringLiteral("MwSt 7 %: 3,40 Euro"),
                                        QStringLiteral("Bruttosumme: 51,90 Euro")})
            QVERIFY2(invoice.contains(expected), qPrintable(expected + " in " + invoice));
    }

    void pdfMeasurementSheetIsLandscape()
    {
        if (toolsMissing())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
        Windows w;
        kontavo->ed_projekt->setText(QStringLiteral("Dach"));
        kontavo->aufmass_grid->setRowCount(3);
        kontavo->aufmass_grid->setCell(1, 1, QStringLiteral("Wand Nord"));
        const QString pdf = w.folder.file("aufmass.pdf");
        platform::FileDialog::scriptAnswer(pdf);
        kontavo->m_pdf_aufmass->trigger();
        QCOMPARE(pageCount(pdf), 1);
        QVERIFY2(landscapeA4(pageSize(pdf, 1)), qPrintable(pageSize(pdf, 1)));
        const QString text = pageText(pdf, 1);
        QVERIFY(text.contains(QStringLiteral("Wand Nord")));
        QVERIFY(text.contains(QStringLiteral("Aufmass - Dach")));
    }

    // An empty invoice says so; an unwritable target and a cancel leave no file and an older one
    // whole.
    void pdfRefusalsLeaveNoFile()
    {
        Windows w;
        // Without line items the export stops at a message before any file dialog opens.
        kontavo->m_pdf_rechnung->trigger();
        QCOMPARE(platform::MessageBox::lastText(), QStringLiteral("Die Rechnung hat noch keine Positionen."));
        QVERIFY(platform::FileDialog::asked().empty());

        prepareInvoice(w.folder, 3);
        // The folder "fehlt" is never created, so the path cannot be written; the message names
        // it.
        const QString unwritable = w.folder.file("fehlt/rechnung.pdf");
        platform::FileDialog::scriptAnswer(unwritable);
        kontavo->m_pdf_rechnung->trigger();
        QVERIFY(platform::MessageBox::lastText().contains(QStringLiteral("fehlt/rechnung.pdf")));
        QVERIFY(!QFile::exists(unwritable));

        const QString pdf = w.folder.file("alt.pdf");
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
        old.close();
        // A cancel at progress step 1 stops the export. The old file must keep its three bytes,
        // and the listing, hidden files included, must show no other PDF or left-behind file.
        platform::ProgressTask::setCancelAtStepForTests(1);
        platform::FileDialog::scriptAnswer(pdf);
        kontavo->m_pdf_rechnung_lv->trigger();
        platform::ProgressTask::setCancelAtStepForTests(-1);
        QFile check(pdf);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("alt"));
        QCOMPARE(QDir(w.folder.path()).entryList({"*.pdf*", ".*.pdf*"}, QDir::Files | QDir::Hidden),
                 QStringList{"alt.pdf"});
    }

    // No printer: the program says so and offers the PDF; with a printer the print dialog asks and
    // "Alles Drucken" puts invoice page, line items and measurement sheet into one job.
    void printing()
    {
        if (toolsMissing())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
        Windows w;
        prepareInvoice(w.folder, 5);
        const QString offered = w.folder.file("statt_druck.pdf");
        // The confirmation is answered yes, so the program writes the offered PDF in place of
        // printing.
        platform::MessageBox::scriptConfirm(true);
        platform::FileDialog::scriptAnswer(offered);
        kontavo->m_rechnung_drucken->trigger();
        QCOMPARE(platform::MessageBox::asked().back().kind, platform::AskedMessage::Confirm);
        QVERIFY(platform::MessageBox::lastText().startsWith(QStringLiteral("Es ist kein Drucker eingerichtet.")));
        // One page: the invoice page alone.
        QCOMPARE(pageCount(offered), 1);
        QVERIFY(platform::PrintDialog::asked().empty());

        platform::PrintDialog::scriptPrinters({"PDF"}, "PDF");
        const QString printed = w.folder.file("gedruckt.pdf");
        platform::PrintDialog::scriptAnswer(printed);
        kontavo->aufmass_grid->setRowCount(3);
        kontavo->aufmass_grid->setCell(1, 1, QStringLiteral("Wand Nord"));
        kontavo->m_alles_drucken->trigger();
        QCOMPARE(platform::PrintDialog::asked().back().printerName, QStringLiteral("PDF"));
        // Three pages in one job: the invoice page, the five items on one page, and the
        // measurement sheet in landscape.
        QCOMPARE(pageCount(printed), 3);
        QVERIFY(pageSize(printed, 1).endsWith("(A4)") && !landscapeA4(pageSize(printed, 1)));
        QVERIFY2(landscapeA4(pageSize(printed, 3)), qPrintable(pageSize(printed, 3)));
        QVERIFY(pageText(printed, 2).contains(QStringLiteral("Posten5 ")));
        QVERIFY(pageText(printed, 3).contains(QStringLiteral("Wand Nord")));
        // Cancelling the print dialog prints nothing.
        platform::PrintDialog::scriptAnswer(std::nullopt);
        kontavo->m_lv_drucken->trigger();
        QVERIFY(platform::PrintDialog::printed().empty());
    }

    // "Drucken" of the preview prints the view shown on the printer in the box.
    void previewPrintsTheShownView()
    {
        testsupport::ProgramFolder folder;
        platform::PrintDialog::scriptPrinters({"PDF", "Buero"}, "Buero");
        workbench::createWindows();
        prepareInvoice(folder, 2);
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet3);
        // Showing fills the printer box and presets "Buero".
        printvorschau->FormShow();
        printvorschau->btn_printClick();
        // The first print goes to "Buero" as job "Rechnung". Then the window switches to the
        // overview and "PDF" is chosen.
        printvorschau->btn_azClick();
        printvorschau->cb_drucker->setText(QStringLiteral("PDF"));
        printvorschau->btn_printClick();
        const auto& jobs = platform::PrintDialog::printed();
        QCOMPARE(int(jobs.size()), 2);
        QCOMPARE(jobs[0].printerName, QStringLiteral("Buero"));
        QCOMPARE(jobs[0].jobName, QStringLiteral("Rechnung"));
        QCOMPARE(jobs[1].printerName, QStringLiteral("PDF"));
        QCOMPARE(jobs[1].jobName, QStringLiteral("Abschlagszahlungen"));
        QCOMPARE(jobs[1].pages, 1);

        // A job cancelled while its pages are made reaches no printer.
        platform::ProgressTask::setCancelAtStepForTests(1);
        printvorschau->btn_printClick();
        platform::ProgressTask::setCancelAtStepForTests(-1);
        QCOMPARE(int(jobs.size()), 2);

        // A name that is not among the printers gives a message and no job.
        printvorschau->cb_drucker->setText(QStringLiteral("Alt,winspool,Ne00:"));
        printvorschau->btn_printClick();
        QCOMPARE(platform::MessageBox::lastText(), QStringLiteral("Der Drucker \"Alt,winspool,Ne00:\" ist nicht eingerichtet."));
        QCOMPARE(int(jobs.size()), 2);
        workbench::destroyWindows();
    }
};

// main() runs every slot of TestPrinting.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
