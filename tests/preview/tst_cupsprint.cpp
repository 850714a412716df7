// Printing on a real print queue: run by scripts/check_printing.sh with a CUPS PDF printer named in
// KONTAVO_CUPS_PRINTER; skipped otherwise (CI has no print service). Prints the invoice page through
// the preview's "Drucken", the line items, and the invoice page with the landscape measurement
// sheet, one job each, and writes our own PDF of the same pages into KONTAVO_CUPS_OUT, against
// which the script compares what the queue produced.
#include "designer/dtpfrm.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/gridpages.h"
#include "platform/page/pagedocument.h"
#include "platform/pageoutput.h"
#include "platform/progress.h"
#include "platform/stringgrid.h"
#include "preview/druckauftrag.h"
#include "preview/vorschau.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

class TestCupsPrint : public QObject {
    Q_OBJECT

private slots:
    void printInvoiceAndLineItems()
    {
        const QString printer = qEnvironmentVariable("KONTAVO_CUPS_PRINTER");
        const QString out = qEnvironmentVariable("KONTAVO_CUPS_OUT");
        if (printer.isEmpty() || out.isEmpty())
            QSKIP("no print queue given (scripts/check_printing.sh sets KONTAVO_CUPS_PRINTER)");
        testsupport::ProgramFolder folder;
        workbench::createWindows();
        QVERIFY(QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/stlogo.bmp"), folder.file("stlogo.bmp")));
        frmdtp->dtp_standard_alle();
        frmdtp->m_saveStandardClick();
        kontavo->ed_projekt->setText(QStringLiteral("Druckprobe"));
        kontavo->ed_rechnr->setText(QStringLiteral("R-2024-01"));
        platform::StringGrid* grid = kontavo->asg1_grid;
        const int items = 40;
        grid->setRowCount(items + 2);
        for (int i = 1; i <= items; ++i) {
            grid->setCell(0, i, QString::number(i));
            grid->setCell(1, i, QStringLiteral("Trockenbauwand %1").arg(i));
            grid->setCell(5, i, QStringLiteral("     25,00"));
        }
        grid->setCell(5, items + 1, QStringLiteral("1000,00"));
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2);
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet3);
        kontavo->druck_titel_setzen();
        printvorschau->FormShow();
        const platform::DocumentPageSource invoice(*printvorschau->dtp_2);
        const platform::GridPages lineItems(*kontavo->asg1_grid);
        kontavo->aufmass_grid->setRowCount(3);
        kontavo->aufmass_grid->setCell(1, 1, QStringLiteral("Wand Nord"));
        const platform::GridPages measurements(*kontavo->aufmass_grid);
        QVERIFY(platform::writePagesPdf(QDir(out).filePath("rechnung.pdf"), "Rechnung", {&invoice}));
        QVERIFY(platform::writePagesPdf(QDir(out).filePath("lv.pdf"), "LV", {&lineItems}));
        QVERIFY(platform::writePagesPdf(QDir(out).filePath("gemischt.pdf"), "Gemischt", {&invoice, &measurements}));

        // From here on the real print system: its printers, no scripted answers.
        platform::MessageBox::setScripted(false);
        QVERIFY2(platform::PrintDialog::printerNames().contains(printer),
                 qPrintable(platform::PrintDialog::printerNames().join(", ")));
        // A job cancelled after its first page sends nothing to the queue.
        platform::ProgressTask::setCancelAtStepForTests(1);
        QVERIFY(!preview::printJob(QStringLiteral("Abgebrochen"), {&lineItems}, printer, {}));
        platform::ProgressTask::setCancelAtStepForTests(-1);
        printvorschau->cb_drucker->setText(printer);
        printvorschau->btn_printClick(); // the invoice page, as the preview shows it
        QVERIFY(preview::printJob(QStringLiteral("LV-Positionen"), {&lineItems}, printer, {}));
        // Upright and landscape pages in one job.
        QVERIFY(preview::printJob(QStringLiteral("Gemischt"), {&invoice, &measurements}, printer, {}));
        platform::MessageBox::setScripted(true);
        QTextStream(stdout) << "lv-pages " << lineItems.pageCount() << "\n";
        workbench::destroyWindows();
    }
};

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
