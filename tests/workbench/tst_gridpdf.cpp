// The line-item PDF export ("LV-Positonen"), read back with pdftotext and pdfinfo.
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "platform/stringgrid.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

using Windows = testsupport::ProgramWindows;

QString run(const QString& program, const QStringList& arguments)
{
    return testsupport::runProgram(program, arguments);
}

void requireTools()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
}

int pageCount(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pageText(const QString& pdf, int page)
{
    return run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// The top of the first word `word` on the page, in millimetres, from pdftotext's bounding boxes.
double wordTop(const QString& pdf, int page, const QString& word)
{
    const QString html =
        run("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    const QRegularExpression re("<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\"[^>]*>" + QRegularExpression::escape(word) +
                                "</word>");
    const QRegularExpressionMatch m = re.match(html);
    return m.hasMatch() ? m.captured(1).toDouble() * 25.4 / 72 : -1;
}

} // namespace

class TestGridPdf : public QObject {
    Q_OBJECT
private slots:
    void emptyInvoiceGivesOnePage()
    {
        requireTools();
        Windows w;
        kontavo->ed_projekt->setText("Neubau");
        // The "Rechnung" page has never been shown: the description column keeps its width.
        const QString pdf = w.folder.file("0_Neubau_Lv.pdf");
        platform::FileDialog::scriptAnswer(pdf);
        kontavo->m_pdf_lv->trigger();

        const platform::AskedFileDialog asked = platform::FileDialog::asked().back();
        QVERIFY(asked.save);
        QCOMPARE(asked.title, QStringLiteral("LV-Position als *.Pdf speichern"));
        QCOMPARE(asked.filter, QStringLiteral("PDF (*.pdf)|*.pdf|"));
        QCOMPARE(asked.defaultExt, QStringLiteral(".pdf"));
        QCOMPARE(asked.fileName, QStringLiteral("0_Neubau_Lv"));

        QCOMPARE(pageCount(pdf), 1);
        const QString info = run("pdfinfo", {pdf});
        QVERIFY2(info.contains("(A4)"), qPrintable(info));
        const QString text = pageText(pdf, 1);
        for (const char* header : {"Position", "Leistungsbeschreibung", "Anzahl", "Einzelpreis", "Gesamtpreis"})
            QVERIFY2(text.contains(QLatin1String(header)), header);
        // The header row starts 10 mm from the top edge.
        const double top = wordTop(pdf, 1, "Position");
        QVERIFY2(top > 10 - 0.5 && top < 20, qPrintable(QString::number(top)));
    }

    void rowsBreakToTheNextPageWhole()
    {
        requireTools();
        Windows w;
        // 780 pixels wide, rows of 36 pixels: k = 190 / 780 mm per pixel, 8.77 mm a row.
        platform::StringGrid grid;
        grid.setColCount(3);
        grid.setColWidth(0, 200);
        grid.setColWidth(1, 380);
        grid.setColWidth(2, 200);
        grid.setDefaultRowHeight(36);
        grid.setMultiLineCells(true);
        grid.setRowCount(40);
        for (int row = 0; row < grid.rowCount(); ++row) {
            grid.setCell(0, row, QStringLiteral("R%1").arg(row));
            grid.setCell(2, row, QStringLiteral("%1,00 €").arg(row * 10));
        }
        grid.setCell(1, 5, "Erste Zeile\r\nzweite Zeile");
        const QString pdf = w.folder.file("tabelle.pdf");
        kontavo->SaveStringGridToPDF(pdf, &grid);

        QCOMPARE(pageCount(pdf), 2);
        const QString first = pageText(pdf, 1);
        const QString second = pageText(pdf, 2);
        QVERIFY(first.contains("R29") && !first.contains("R30"));
        QVERIFY(second.contains("R30") && second.contains("R39"));
        QVERIFY(first.contains("Erste Zeile\nzweite Zeile"));
        QVERIFY(second.contains("390,00 €"));

        // Row 30 starts the second page at 10 mm; its text lies inside the row.
        const double rowHeight = 36 * 190.0 / 780;
        const double top = wordTop(pdf, 2, "R30");
        QVERIFY2(top > 10 - 0.5 && top < 10 + rowHeight, qPrintable(QString::number(top)));
        // Row 29 was the last one on the first page: 10 + 29 rows down.
        const double top29 = wordTop(pdf, 1, "R29");
        QVERIFY2(top29 > 10 + 29 * rowHeight - 0.5 && top29 < 10 + 30 * rowHeight, qPrintable(QString::number(top29)));
    }

    void cancelWritesNothingAndFailuresAreReported()
    {
        Windows w;
        const QString pdf = w.folder.file("abgebrochen.pdf");
        platform::FileDialog::scriptAnswer(std::nullopt);
        kontavo->m_pdf_lv->trigger();
        QVERIFY(!QFileInfo::exists(pdf));
        QVERIFY(platform::MessageBox::asked().empty());

        // Cancelled while the pages are made: an older file of the name stays as it was and
        // nothing is left beside it.
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
        old.close();
        kontavo->asg1_grid->setRowCount(400); // several pages
        platform::ProgressTask::setCancelAtStepForTests(200);
        platform::FileDialog::scriptAnswer(pdf);
        kontavo->m_pdf_lv->trigger();
        platform::ProgressTask::setCancelAtStepForTests(-1);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("alt"));
        QCOMPARE(QDir(w.folder.path()).entryList({"*.pdf*", ".*.pdf*"}, QDir::Files | QDir::Hidden),
                 QStringList{"abgebrochen.pdf"});
        QVERIFY(platform::MessageBox::asked().empty());

        // A name that cannot be written: a message, no crash.
        platform::FileDialog::scriptAnswer(w.folder.file("fehlt/ordner.pdf"));
        kontavo->m_pdf_lv->trigger();
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QVERIFY(platform::MessageBox::lastText().contains("ordner.pdf"));
    }
};

QTEST_MAIN(TestGridPdf)
#include "tst_gridpdf.moc"
