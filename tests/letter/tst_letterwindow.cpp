// The letter window as a user drives it: the closing panel's switches and figures, the closing
// invoice and the letter written into the editors, letters saved and loaded, the invoice list.
#include "letter/abschlus.h"
#include "letter/addressblock.h"
#include "platform/checkcombobox.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/richtext/mergefield.h"
#include "platform/richtext/richtexteditor.h"
#include "platform/richtext/tables.h"
#include "platform/stringgrid.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "platform/richtext/richtextdocument.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

namespace {

const QString nbsp(QChar(0x00A0));

struct Windows {
    testsupport::ProgramFolder folder;
    Windows()
    {
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        logo.save(folder.file("stlogo.bmp"), "BMP");
        workbench::createWindows();
    }
    ~Windows()
    {
        abschl_brief->close();
        workbench::destroyWindows();
    }
    // The program ended and started again in the same folder.
    void restart()
    {
        abschl_brief->close();
        workbench::destroyWindows();
        workbench::createWindows();
    }
};

// The pages of the body that hold text (a paragraph or a table cell with characters).
QSet<int> pagesWithText(platform::RichTextEditor* editor)
{
    QTextDocument* body = editor->document()->body();
    const int pageHeight = editor->pageSetup().pageHeight;
    QSet<int> pages;
    for (QTextBlock block = body->begin(); block.isValid(); block = block.next())
        if (!block.text().trimmed().isEmpty())
            pages << int(body->documentLayout()->blockBoundingRect(block).top() / pageHeight);
    return pages;
}

QSet<int> allPages(platform::RichTextEditor* editor)
{
    QSet<int> pages;
    for (int p = 0; p < editor->pageCount(); ++p)
        pages << p;
    return pages;
}

// The pages of a file as a word processor lays it out (LibreOffice, where it is installed), as
// text; empty where there is none.
QStringList wordProcessorPages(const QString& file, const QString& workDir)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (soffice.isEmpty() || pdftotext.isEmpty())
        return {};
    const QString copy = workDir + "/wp-" + QFileInfo(file).completeBaseName() + ".rtf";
    QFile::copy(file, copy);
    QProcess office;
    office.start(soffice, {"-env:UserInstallation=file://" + workDir + "/wp-profile", "--headless", "--convert-to",
                           "pdf", "--outdir", workDir, copy});
    office.waitForFinished(180000);
    QProcess reader;
    reader.start(pdftotext, {"-layout", workDir + "/" + QFileInfo(copy).completeBaseName() + ".pdf", "-"});
    reader.waitForFinished(20000);
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// What unrtf makes of a file (Latin-1 text), or a null string when it is not installed.
QString unrtfText(const QString& file)
{
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    if (unrtf.isEmpty())
        return QString();
    QProcess reader;
    reader.start(unrtf, {"--text", file});
    reader.waitForFinished(20000);
    return QString::fromLatin1(reader.readAllStandardOutput());
}

// The main window's invoice as the closing panel takes it over.
void setInvoice(const QString& netto, const QString& mwst, const QString& skonto, const QString& az2, bool withMwst,
                bool withSkonto)
{
    benutzer->chk_mwst->setChecked(withMwst);
    benutzer->chk_skonto->setChecked(withSkonto);
    kontavo->Checkbox_benutzer();
    kontavo->ed_netto->setText(netto);
    kontavo->ed_mwst->setText(mwst);
    kontavo->ed_skonto->setText(skonto);
    kontavo->ed_azsumme2->setText(az2);
}

void showMode(const QString& caption)
{
    abschl_brief->close();
    abschl_brief->setCaption(caption);
    abschl_brief->show();
}

// Gross sum, retention and final sum as the panel shows them.
QStringList figures()
{
    return {abschl_brief->ed_ab_brutto->text(), abschl_brief->ed_ab_gewaehr->text(),
            abschl_brief->ed_ab_endsumme->text()};
}

// An invoice of 10000,00 with 19 % VAT and three progress payments of 6000,00 together, shown in
// closing-invoice mode with a retention of 5 %.
void composeClosingInvoice()
{
    benutzer->ben_cb_waehrung->setCurrentText("EUR");
    setInvoice("10000,00", "1900,00", "0,00", "6000,00", true, false);
    kontavo->ed_firma2_rech->setText("Anna");
    kontavo->ed_firma1_rech->setText("Schmidt");
    platform::StringGrid* grid = kontavo->az_grid;
    grid->setRowCount(5);
    const QStringList nr{"1", "2", "10"}, amount{"1500,00", "2500,00", "2000,00"};
    for (int i = 0; i < 3; ++i) {
        grid->setCell(0, i + 1, nr[i]);
        grid->setCell(1, i + 1, amount[i]);
    }
    grid->setCell(1, 4, "6000,00");
    kontavo->ed_azsumme->setText("6000,00");
    kontavo->ed_rechnr->setText("R-2026-17");

    showMode("Abschluss");
    abschl_brief->chk_ab_einbehalt->click();
    abschl_brief->sp_ab_gewaehr->setValue(5);
    abschl_brief->cb_ab_verfasser->setText("Geschäftsführer");
    QCOMPARE(figures(), QStringList({"11900,00", "595,00", "5305,00"}));
}

// A body as lines: a paragraph outside tables is its text; a table row "[NAME] c1|c2|...".
QStringList bodyLines(platform::RichTextEditor* editor)
{
    QTextDocument* body = editor->document()->body();
    QStringList out;
    for (QTextBlock block = body->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        if (QTextTable* table = cursor.currentTable()) {
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c)
                    cells << platform::cellText(table->cellAt(r, c));
                out << "[" + platform::tableName(table) + "] " + cells.join('|');
            }
            block = table->lastCursorPosition().block();
            continue;
        }
        out << platform::paragraphText(block);
    }
    return out;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestLetterWindow : public QObject {
    Q_OBJECT
private slots:
    // Net 1000,00, VAT 160,00, cash discount 20,00, received 500,00; the user then switches.
    // The window makes its editors and fields when first shown; the invoice list and the closing
    // switches exist from the start, and lines put in before keep their marks once shown.
    void controlsAreMadeWhenFirstShown()
    {
        Windows windows;
        QVERIFY(!abschl_brief->re_edit1 && !abschl_brief->re_edit2 && !abschl_brief->ed_ab_brutto);
        abschl_brief->lbx_br_rechng->addItem(QStringLiteral("R-1 vom 01.12.2026"));
        // The entry shows its box (a state of its own), unticked.
        QCOMPARE(abschl_brief->lbx_br_rechng->itemData(0, Qt::CheckStateRole), QVariant(int(Qt::Unchecked)));
        abschl_brief->chk_ab_mwst->setChecked(true);
        showMode(QStringLiteral("brief"));
        QVERIFY(abschl_brief->re_edit1 && abschl_brief->re_edit2);
        QVERIFY(abschl_brief->lbx_br_rechng->isVisible());
        QCOMPARE(abschl_brief->lbx_br_rechng->count(), 1);
        QCOMPARE(abschl_brief->lbx_br_rechng->checkedText(), QString("[]"));
        QCOMPARE(abschl_brief->chk_ab_mwst->parentWidget()->parentWidget(), abschl_brief->pn_abschluss);
    }

    void retentionOnlyWhileChecked()
    {
        Windows w;
        setInvoice("1000,00", "160,00", "20,00", "500,00", true, true);
        showMode("Abschluss");
        auto* a = abschl_brief;
        QVERIFY(a->chk_ab_mwst->isChecked() && a->chk_ab_skonto->isChecked());
        QCOMPARE(figures(), QStringList({"1140,00", "0,00", "640,00"}));

        // Checking the retention unchecks the cash discount; the rate counts at once.
        a->chk_ab_einbehalt->click();
        QVERIFY(!a->chk_ab_skonto->isChecked());
        QCOMPARE(figures(), QStringList({"1160,00", "0,00", "660,00"}));
        a->sp_ab_gewaehr->setValue(5);
        QCOMPARE(figures(), QStringList({"1160,00", "58,00", "602,00"}));

        // Checking the cash discount unchecks the retention, which is no longer subtracted.
        a->chk_ab_skonto->click();
        QVERIFY(!a->chk_ab_einbehalt->isChecked());
        QCOMPARE(figures(), QStringList({"1140,00", "0,00", "640,00"}));

        // Checked again: computed from the current gross sum and rate; unchecked directly: gone.
        a->chk_ab_einbehalt->click();
        QCOMPARE(figures(), QStringList({"1160,00", "58,00", "602,00"}));
        a->chk_ab_einbehalt->click();
        QCOMPARE(figures(), QStringList({"1160,00", "0,00", "660,00"}));
        // A rate change while unchecked changes nothing.
        a->sp_ab_gewaehr->setValue(10);
        QCOMPARE(figures(), QStringList({"1160,00", "0,00", "660,00"}));

        // The rate stays between 0 and 100.
        a->sp_ab_gewaehr->setValue(250);
        QCOMPARE(a->sp_ab_gewaehr->value(), 100.0);
        a->sp_ab_gewaehr->setValue(-3);
        QCOMPARE(a->sp_ab_gewaehr->value(), 0.0);

        // A new set-up for another invoice computes the kept retention from its own gross sum.
        a->sp_ab_gewaehr->setValue(5);
        a->chk_ab_einbehalt->click();
        setInvoice("2000,00", "320,00", "0,00", "0,00", true, false);
        showMode("Abschluss");
        QVERIFY(a->chk_ab_einbehalt->isChecked());
        QCOMPARE(figures(), QStringList({"2320,00", "116,00", "2204,00"}));

        // The panel's switches go back to the main window when the window closes.
        a->chk_ab_mwst->click();
        QCOMPARE(figures(), QStringList({"2000,00", "100,00", "1900,00"}));
        a->close();
    }

    // VAT checked in the panel takes over the main window's amount, computing nothing.
    void amountsAreTakenOver()
    {
        Windows w;
        setInvoice("1000,00", "0,00", "0,00", "0,00", false, false);
        showMode("Abschluss");
        abschl_brief->chk_ab_mwst->click();
        QCOMPARE(abschl_brief->ed_ab_mwst->text(), QString("0,00"));
        QCOMPARE(figures(), QStringList({"1000,00", "0,00", "1000,00"}));
    }

    // "In Rechnung übernehmen" with three progress payments, read back from the editor.
    void closingInvoice()
    {
        Windows w;
        composeClosingInvoice();
        auto* a = abschl_brief;
        const int footerTables = platform::tablesOf(a->re_edit2->document()->footer()).size();
        const QString header = a->re_edit2->document()->header()->toRawText();

        a->btn_zumbrief->click();
        const QStringList lines = bodyLines(a->re_edit2);
        QCOMPARE(lines.mid(0, 17), QStringList(17, QString()));
        QCOMPARE(lines[17], QString("Schlussrechnung"));
        QCOMPARE(lines[20], QString("Sehr geehrte Damen und Herren,"));
        QVERIFY(lines.contains("[NAME] |NettoSumme :|10000,00|EUR"));
        QVERIFY(lines.contains("[NAME] |Bruttosumme :|11900,00|EUR"));
        QVERIFY(lines.contains("[NAME] |Restleistung und erhaltener AZ:|6000,00|EUR"));
        QVERIFY(lines.contains("[NAME] |Einbehalt" + nbsp + "5" + nbsp + "%:|595,00|EUR"));
        QVERIFY(lines.contains("[NAME1] |Rechnungsschluß-Summe :|5305,00|EUR"));
        QVERIFY(lines.contains("Geschäftsführer"));
        QVERIFY(lines.contains("[NAME2] |Rechnungs-Nr.:|R-2026-17"));
        QCOMPARE(lines.filter("[NAME3]"), QStringList({"[NAME3] ||||", "[NAME3] |-  1.AZ|   1500,00|EUR|",
                                                       "[NAME3] |-  2.AZ|   2500,00|EUR|",
                                                       "[NAME3] |- 10.AZ|   2000,00|EUR|", "[NAME3] ||||"}));
        QCOMPARE(lines.filter("[NAME4]"), QStringList({"[NAME4] |AZ-Summe :|6000,00|EUR|"}));

        // The table cells are 10 pt, the figures right-aligned; the widths are the given ones.
        QTextTable* figuresTable = platform::findTable(a->re_edit2->document()->body(), "NAME");
        QVERIFY(figuresTable);
        QCOMPARE(platform::columnWidth(figuresTable, 0), 3969); // 7 cm
        QCOMPARE(platform::columnWidth(figuresTable, 3), 850);  // 1,5 cm
        const QTextBlock amountBlock = figuresTable->cellAt(0, 2).firstCursorPosition().block();
        QCOMPARE(amountBlock.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(amountBlock.charFormat().fontPointSize(), 10.0);
        QVERIFY(amountBlock.charFormat().fontWeight() >= QFont::Bold);

        // Header and footer stay; a second click gives the same body, not two; the grid is untouched.
        QCOMPARE(platform::tablesOf(a->re_edit2->document()->footer()).size(), footerTables);
        QCOMPARE(a->re_edit2->document()->header()->toRawText(), header);
        a->btn_zumbrief->click();
        QCOMPARE(bodyLines(a->re_edit2), lines);
        QCOMPARE(kontavo->az_grid->rowCount(), 5);
        QCOMPARE(kontavo->az_grid->cell(0, 3), QString("10"));
        // The heading block of page 2 begins the second page.
        QCOMPARE(a->re_edit2->pageCount(), 2);
    }

    // The closing invoice saved under a name without extension, read by an independent reader and
    // loaded again.
    // A closing invoice written and read again is laid out alike: its pages break at the same
    // places (the page-2 head table begins a new page).
    void closingInvoiceReadBackBreaksItsPagesAlike()
    {
        Windows w;
        composeClosingInvoice();
        abschl_brief->btn_zumbrief->click();
        const platform::RichTextDocument& composed = *abschl_brief->re_edit2->document();
        const QByteArray rtf = platform::writeRtf(composed);
        platform::RichTextDocument back;
        platform::readRtf(rtf, back);
        QCOMPARE(back.body()->size(), composed.body()->size());
        QCOMPARE(back.body()->pageCount(), composed.body()->pageCount());
        QCOMPARE(platform::writeRtf(back), rtf);
    }

    void closingInvoiceFile()
    {
        Windows w;
        composeClosingInvoice();
        auto* a = abschl_brief;
        a->btn_zumbrief->click();
        QStringList lines = bodyLines(a->re_edit2);
        const QString file = w.folder.file("Schluss");
        platform::FileDialog::scriptAnswer(file);
        a->Dateispeichern1->trigger();
        QVERIFY(platform::MessageBox::asked().empty());
        QVERIFY(bytesOf(file).startsWith("{\\rtf1"));
        QVERIFY(!QFile::exists(file + ".rtf"));
        QCOMPARE(platform::FileDialog::asked().back().filter, QString("Rich Text (*.rtf)|*.rtf"));
        // The dialog does not ask about replacing the chosen name: what is written may be another.
        QVERIFY(!platform::FileDialog::asked().back().overwritePrompt);

        // unrtf shows the body (it leaves header and footer out); ours reads them back below.
        const QString unrtf = QStandardPaths::findExecutable("unrtf");
        if (!unrtf.isEmpty()) {
            QProcess reader;
            reader.start(unrtf, {"--text", file});
            QVERIFY(reader.waitForFinished(20000));
            const QString text = QString::fromLatin1(reader.readAllStandardOutput());
            for (const char* expected : {"Schlussrechnung", "Rechnungsschlu", "5305,00", "AZ-Summe", "6000,00",
                                         "10.AZ", "2000,00", "Seite :"})
                QVERIFY2(text.contains(QLatin1String(expected)), expected);
        }

        // A word processor shows the address block on page 1 and leaves no page empty.
        const QStringList pages = wordProcessorPages(file, w.folder.path());
        if (!pages.isEmpty()) {
            QVERIFY(pages[0].contains("Anna") && pages[0].contains("R-2026-17") && pages[0].contains("5305,00"));
            QVERIFY(pages.last().contains("AZ-Summe"));
            for (const QString& page : pages)
                QVERIFY2(page.contains("Schlussrechnung") || page.contains(".AZ") || page.contains("AZ-Summe"),
                         qPrintable(page));
        }

        // Printed: two pages, the figures on the first, the progress payments on the second.
        const QString pdf = w.folder.file("druck.pdf");
        platform::PrintDialog::scriptAnswer(pdf);
        a->btn_ab_drucken->click();
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (!pdftotext.isEmpty()) {
            auto pageText = [&](int page) {
                QProcess reader;
                reader.start(pdftotext, {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
                reader.waitForFinished(20000);
                return QString::fromUtf8(reader.readAllStandardOutput());
            };
            const QString page1 = pageText(1), page2 = pageText(2);
            QVERIFY(page1.contains("5305,00") && page1.contains("Schlussrechnung") && page1.contains("Anna"));
            // The page-2 head stands where the text above ends; no page is left empty.
            QVERIFY(page2.contains("AZ-Summe"));
            QVERIFY(pageText(3).trimmed().isEmpty());
        }

        a->re_edit2->clearAll();
        platform::FileDialog::scriptAnswer(file);
        a->DateiLaden1->trigger();
        QVERIFY(platform::MessageBox::asked().empty());
        // RTF keeps no table names; everything else comes back.
        const QRegularExpression tableName("^\\[NAME\\d?\\] ");
        QCOMPARE(bodyLines(a->re_edit2), lines.replaceInStrings(tableName, "[] "));
        QCOMPARE(platform::tablesOf(a->re_edit2->document()->footer()).size(), 1);
        QCOMPARE(platform::tablesOf(a->re_edit2->document()->body()).size(), 5);
    }

    // The composed closing invoice has exactly the empty paragraphs before its tables that the
    // composition gives (2, 3, 5 and 3), and no page break: with the user's own lines typed in
    // place of "Hier Text eingeben ..." every page still holds text.
    void closingInvoiceParagraphsAndPages()
    {
        Windows w;
        composeClosingInvoice();
        auto* a = abschl_brief;
        a->btn_zumbrief->click();
        const QStringList lines = bodyLines(a->re_edit2);
        auto emptyBefore = [&](const QString& table) {
            int first = -1;
            for (int i = 0; i < lines.size() && first < 0; ++i)
                if (lines[i].startsWith("[" + table + "] "))
                    first = i;
            int n = 0;
            while (first - n - 1 >= 0 && lines[first - n - 1].isEmpty())
                ++n;
            return n;
        };
        QCOMPARE(QList<int>({emptyBefore("NAME"), emptyBefore("NAME1"), emptyBefore("NAME2"), emptyBefore("NAME3")}),
                 QList<int>({2, 3, 5, 3}));
        QCOMPARE(pagesWithText(a->re_edit2), allPages(a->re_edit2));

        for (int typed : {5, 12, 20, 40}) {
            a->btn_zumbrief->click();
            QTextCursor cursor(a->re_edit2->document()->body()->findBlockByNumber(23));
            QCOMPARE(cursor.block().text(), QString("Hier Text eingeben ..."));
            cursor.select(QTextCursor::BlockUnderCursor);
            cursor.movePosition(QTextCursor::StartOfBlock);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            a->re_edit2->setTextCursor(cursor);
            for (int i = 0; i < typed; ++i) {
                a->re_edit2->insertText(QStringLiteral("Zeile %1 des eigenen Textes").arg(i + 1));
                a->re_edit2->insertParagraphs();
            }
            QVERIFY2(pagesWithText(a->re_edit2) == allPages(a->re_edit2), qPrintable(QString::number(typed)));
        }
    }

    // A progress payment loaded in the main window ("3.AZ_..." opened, then the closing invoice)
    // is subtracted and listed like those of the list; page 2 adds up to page 1.
    void closingInvoiceWithLoadedProgressPayment()
    {
        Windows w;
        composeClosingInvoice();
        kontavo->ed_aznr->setText("11");
        kontavo->ed_azgesamt->setText("1000,00");
        kontavo->ed_azgesamt2->setText("1000,00");
        showMode("Abschluss");
        auto* a = abschl_brief;
        QCOMPARE(a->ed_ab_az->text(), QString("7000,00"));
        QCOMPARE(figures(), QStringList({"11900,00", "595,00", "4305,00"}));
        a->btn_zumbrief->click();
        const QStringList lines = bodyLines(a->re_edit2);
        QVERIFY(lines.contains("[NAME] |Restleistung und erhaltener AZ:|7000,00|EUR"));
        QCOMPARE(lines.filter("[NAME3]").mid(3), QStringList({"[NAME3] |- 10.AZ|   2000,00|EUR|",
                                                               "[NAME3] |- 11.AZ|   1000,00|EUR|", "[NAME3] ||||"}));
        QCOMPARE(lines.filter("[NAME4]"), QStringList({"[NAME4] |AZ-Summe :|7000,00|EUR|"}));
        // Once it is in the list (saved as the next one), it is not subtracted twice.
        kontavo->az_grid->setRowCount(6);
        kontavo->az_grid->setCell(0, 4, "11");
        kontavo->az_grid->setCell(1, 4, "1000,00");
        kontavo->ed_azsumme2->setText("7000,00");
        showMode("Abschluss");
        QCOMPARE(a->ed_ab_az->text(), QString("7000,00"));
    }

    // A closing invoice reopened a week later, with another invoice in the main window, shows
    // and prints the address it went to; other programs show it too.
    void closingInvoiceKeepsItsAddress()
    {
        Windows w;
        composeClosingInvoice();
        kontavo->ed_projekt->setText("Rohbau Süd");
        showMode("Abschluss");
        auto* a = abschl_brief;
        a->ed_ab_str->setText("Lindenweg 3");
        a->ed_ab_ort->setText("D-50667 Köln");
        a->btn_zumbrief->click();
        const QStringList lines = bodyLines(a->re_edit2);
        const QString recipient = a->ed_ab_empfang->text();
        const QString date = a->ed_ab_datum->text();
        QVERIFY(recipient.contains("Anna"));
        const QString file = w.folder.file("Schluss.rtf");
        platform::FileDialog::scriptAnswer(file);
        a->Dateispeichern1->trigger();

        w.restart();
        kontavo->ed_firma2_rech->setText("Otto");
        kontavo->ed_firma1_rech->setText("Meyer");
        kontavo->ed_projekt->setText("Dach Nord");
        kontavo->ed_rechnr->setText("R-99");
        showMode("Abschluss");
        a = abschl_brief;
        QVERIFY(a->ed_ab_empfang->text().contains("Otto"));
        platform::FileDialog::scriptAnswer(file);
        a->DateiLaden1->trigger();
        QVERIFY(platform::MessageBox::asked().empty());
        QCOMPARE(a->ed_ab_empfang->text(), recipient);
        QCOMPARE(a->ed_ab_str->text(), QString("Lindenweg 3"));
        QCOMPARE(a->ed_ab_ort->text(), QString("D-50667 Köln"));
        QCOMPARE(a->ed_ab_projekt->text(), QString("Rohbau Süd"));
        QCOMPARE(a->ed_ab_rechnr->text(), QString("R-2026-17"));
        QCOMPARE(a->ed_ab_datum->text(), date);
        // The address is no part of the body.
        const QRegularExpression tableName("^\\[NAME\\d?\\] ");
        QStringList expected = lines;
        QCOMPARE(bodyLines(a->re_edit2), expected.replaceInStrings(tableName, "[] "));

        const QString text = unrtfText(file);
        if (!text.isNull())
            for (const QString& expectedText : {QString("Lindenweg 3"), QString("D-50667 K\u00f6ln"), QString("Rohbau S\u00fcd"),
                                                QString("R-2026-17"), QString("Rechnungsschlu\u00df-Summe")})
                QVERIFY2(text.contains(expectedText), qPrintable(expectedText));

        // A closing invoice saved before the address was kept opens, and keeps the fields.
        QFile old(w.folder.file("Alt.rtf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("{\\rtf1\\ansi\\ansicpg1252 Schlussrechnung\\par}");
        old.close();
        platform::FileDialog::scriptAnswer(old.fileName());
        a->DateiLaden1->trigger();
        QCOMPARE(bodyLines(a->re_edit2).value(0), QString("Schlussrechnung"));
        QCOMPARE(a->ed_ab_ort->text(), QString("D-50667 Köln"));
    }

    // A letter with bold words and bullets, saved, reopened after restarts over several days: the
    // formatting, the address and the reference data come back; other programs read its words.
    void letterWithFormattingOverRestarts()
    {
        Windows w;
        showMode("brief");
        auto* a = abschl_brief;
        a->cb_br_betreff->setText("1.Mahnung");
        a->ed_br_empfang->setText("Hans" + nbsp + "Müller");
        a->ed_br_str->setText("Gartenstraße 5");
        a->ed_br_ort->setText("D-80331 München");
        a->ed_br_projekt->setText("Rohbau Süd");
        a->ed_br_rechnr->setText("R-17");
        a->cb_br_text->setCurrentIndex(1); // "Leider mußten wir feststellen ..."
        a->cb_br_gruss->setText("Mit freudlichen Grüßen");
        a->btn_brief->click();
        // "Leider" in bold, the quick text's paragraph a bullet.
        QTextCursor cursor(a->re_edit1->document()->body()->findBlockByNumber(25));
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        a->re_edit1->setTextCursor(cursor);
        a->re_edit1->setStyleBit(platform::StyleBold, true);
        a->re_edit1->setBullets();
        QStringList body = bodyLines(a->re_edit1);
        const QString chosen = w.folder.file("Mahnung");
        platform::FileDialog::scriptAnswer(chosen);
        a->btn_br_save->click();
        QVERIFY(bytesOf(chosen + ".rtf").startsWith("{\\rtf1"));

        const QString text = unrtfText(chosen + ".rtf");
        if (!text.isNull())
            for (const QString& expectedText : {QString("mu\u00dften"), QString("Gr\u00fc\u00dfen"), QString("Gartenstra\u00dfe 5"),
                                                QString("Rohbau S\u00fcd"), QString("R-17")})
                QVERIFY2(text.contains(expectedText), qPrintable(expectedText));

        const QStringList pages = wordProcessorPages(chosen + ".rtf", w.folder.path());
        if (!pages.isEmpty()) {
            QCOMPARE(pages.size(), 1);
            for (const char* expectedText : {"Gartenstraße 5", "Rohbau Süd", "mußten", "Grüßen", "1.Mahnung"})
                QVERIFY2(pages[0].contains(QString::fromUtf8(expectedText)), expectedText);
        }

        for (int day = 1; day <= 2; ++day) {
            w.restart();
            kontavo->ed_projekt->setText("Anderes Projekt");
            showMode("brief");
            a = abschl_brief;
            platform::FileDialog::scriptAnswer(chosen + ".rtf");
            a->DateiLaden1->trigger();
            QVERIFY(platform::MessageBox::asked().empty());
            QCOMPARE(bodyLines(a->re_edit1), body);
            const QTextBlock quick = a->re_edit1->document()->body()->findBlockByNumber(25);
            QVERIFY(quick.textList());
            QVERIFY(quick.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
            QCOMPARE(a->ed_br_str->text(), QString("Gartenstraße 5"));
            QCOMPARE(a->ed_br_projekt->text(), QString("Rohbau Süd"));
            QCOMPARE(a->ed_br_rechnr->text(), QString("R-17"));
            QCOMPARE(a->letterAddressBlock().town, QString("D-80331 München"));
            // Written on: a line more, saved under the same name without a question.
            QTextCursor end(a->re_edit1->document()->body());
            end.movePosition(QTextCursor::End);
            a->re_edit1->setTextCursor(end);
            a->re_edit1->insertParagraphs();
            a->re_edit1->insertText(QStringLiteral("Nachtrag Tag %1").arg(day));
            platform::FileDialog::scriptAnswer(chosen);
            a->btn_br_save->click();
            QVERIFY(platform::MessageBox::asked().empty());
            body = bodyLines(a->re_edit1);
        }
    }

    // "Alles zum Brief", then a quick text that starts the body afresh.
    void letterComposition()
    {
        Windows w;
        showMode("brief");
        auto* a = abschl_brief;
        a->cb_br_betreff->setText("1.Mahnung");
        a->ed_br_zusatz->setText("Rechnung 17");
        a->cb_br_anrede->setText("Sehr geehrter Herr");
        a->ed_br_anspr->setText("Müller");
        a->cb_br_gruss->setText("Mit freundlichen Gruß");
        a->ed_br_verfasser->setText("Buchhaltung");
        a->cb_br_text->setCurrentIndex(2);
        a->btn_brief->click();
        const QStringList lines = bodyLines(a->re_edit1);
        QCOMPARE(lines.size(), 37);
        QCOMPARE(lines[19], "1.Mahnung" + nbsp + "-" + nbsp + "Rechnung 17");
        QCOMPARE(lines[22], "Sehr geehrter Herr," + nbsp + "Müller");
        QCOMPARE(lines[25], a->cb_br_text->text());
        QCOMPARE(lines[32], QString("Mit freundlichen Gruß"));
        QCOMPARE(lines[36], QString("Buchhaltung"));
        const QTextBlock subject = a->re_edit1->document()->body()->findBlockByNumber(19);
        QVERIFY(subject.charFormat().fontWeight() >= QFont::Bold);
        QCOMPARE(subject.charFormat().fontPointSize(), 12.0);

        a->cb_br_text->setCurrentIndex(0); // as the user picks it
        emit a->cb_br_text->activated(0);
        QStringList quick(20, QString());
        quick << a->cb_br_text->itemText(0);
        QCOMPARE(bodyLines(a->re_edit1), quick);
        QVERIFY(a->re_edit1->document()->footer()->toRawText().contains("Kto-Nr.:"));
    }

    // A letter saved under "Mahnung.rtf" and loaded again by the doubled name.
    void letterSaveAndLoad()
    {
        Windows w;
        showMode("brief");
        auto* a = abschl_brief;
        a->cb_br_betreff->setText("Erinnerung");
        a->ed_br_empfang->setText("Hans" + nbsp + "Müller");
        a->ed_br_absender->setText("Bau GmbH");
        a->ed_br_summe->setText("1234,50");
        a->btn_brief->click();
        const QStringList body = bodyLines(a->re_edit1);
        const QString date = a->ed_br_datum->text();

        const QString chosen = w.folder.file("Mahnung.rtf");
        platform::FileDialog::scriptAnswer(chosen);
        a->btn_br_save->click();
        QVERIFY(QFile::exists(chosen + ".rtf"));
        QVERIFY(QFile::exists(chosen + ".dat"));
        QCOMPARE(bytesOf(chosen + ".dat").count("\r\n"), 16);

        // Another letter in between, then the stored one again.
        a->cb_br_betreff->setText("Information");
        a->ed_br_empfang->clear();
        a->ed_br_summe->setText("0,00");
        a->re_edit1->clearBody();
        platform::FileDialog::scriptAnswer(chosen + ".rtf");
        a->DateiLaden1->trigger();
        QVERIFY(platform::MessageBox::asked().empty());
        QCOMPARE(bodyLines(a->re_edit1), body);
        QCOMPARE(a->cb_br_betreff->text(), QString("Erinnerung"));
        QCOMPARE(a->ed_br_empfang->text(), "Hans" + nbsp + "Müller");
        QCOMPARE(a->ed_br_absender->text(), QString("Bau GmbH"));
        QCOMPARE(a->ed_br_summe->text(), QString("1234,50"));
        QCOMPARE(a->lbl_br_datumalt->text(), date);
        QCOMPARE(platform::FileDialog::asked().back().filter, QString("Rich Text (*.rtf)|*.rtf|Text  (*.txt)|*.txt"));

        // A cancelled dialog changes nothing.
        platform::FileDialog::scriptAnswer(std::nullopt);
        a->btn_br_save->click();
        QCOMPARE(QDir(w.folder.path()).entryList({"Mahnung*"}, QDir::Files).size(), 2);
    }

    // A letter saved under the project's name beside the project's invoices: the progress-payment
    // file "Rohbau.dat" is not replaced unless the user says so.
    void letterNamedLikeTheProject()
    {
        Windows w;
        showMode("brief");
        w.folder.writeLines("Rohbau.dat", {"3"});
        platform::MessageBox::scriptConfirm(false);
        platform::FileDialog::scriptAnswer(w.folder.file("Rohbau"));
        abschl_brief->btn_br_save->click();
        QVERIFY(platform::MessageBox::lastText().contains("Abschlagszahlung"));
        QCOMPARE(bytesOf(w.folder.file("Rohbau.dat")), QByteArray("3\r\n"));
        QVERIFY(!QFile::exists(w.folder.file("Rohbau.rtf")));
    }

    // The ".txt" variant: a text file without a data file loads the text and says what is missing.
    void letterFromTextFileWithoutData()
    {
        Windows w;
        showMode("brief");
        w.folder.writeLines("Notiz.txt", {"Zeile 1", "Zeile 2"});
        abschl_brief->cb_br_betreff->setText("Mahnung");
        platform::FileDialog::scriptAnswer(w.folder.file("Notiz.txt"));
        abschl_brief->DateiLaden1->trigger();
        QCOMPARE(bodyLines(abschl_brief->re_edit1), QStringList({"Zeile 1", "Zeile 2"}));
        QVERIFY(platform::MessageBox::lastText().contains("Notiz.dat"));
        QCOMPARE(abschl_brief->cb_br_betreff->text(), QString("Mahnung"));
    }

    // "Liste:": the first click shows the stored list, marked entries go from list and file.
    void invoiceList()
    {
        Windows w;
        showMode("brief");
        auto* list = abschl_brief->lbx_br_rechng;
        const QString path = w.folder.file("lbx.rsh");

        // Missing list: a message, nothing else.
        abschl_brief->AdvToolButton17->click();
        QVERIFY(platform::MessageBox::lastText().contains("lbx.rsh"));
        QCOMPARE(list->count(), 0);

        w.folder.writeLines("lbx.rsh", {"01.02.2026" + nbsp + "-" + nbsp + "A", "02.02.2026" + nbsp + "-" + nbsp + "B"});
        // An invoice saved in this run adds its line; it can be ticked before the first "Liste:".
        kontavo->ed_rechdatum->setText("03.02.2026");
        kontavo->rechnungsliste_eintragen("C");
        QCOMPARE(list->count(), 1);
        list->setChecked(0, true);
        abschl_brief->AdvToolButton17->click();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), "01.02.2026" + nbsp + "-" + nbsp + "A");
        QCOMPARE(list->marks(), QList<bool>({false, false}));
        QCOMPARE(bytesOf(path), QByteArray("01.02.2026\xa0-\xa0" "A\r\n02.02.2026\xa0-\xa0" "B\r\n"));

        // No mark: the file stays as it is.
        abschl_brief->AdvToolButton17->click();
        QCOMPARE(list->count(), 2);
        // Ticked in the dropped-down list as a user does it: a click marks the entry, the list
        // stays open, and the edit part shows the marked entries.
        list->showPopup();
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        QVERIFY(view->isVisible());
        QCOMPARE(list->marks(), QList<bool>({false, true}));
        QCOMPARE(list->checkedText(), "[02.02.2026" + nbsp + "-" + nbsp + "B]");
        list->setChecked(0, true);
        QCOMPARE(list->checkedText(), "[01.02.2026" + nbsp + "-" + nbsp + "A,02.02.2026" + nbsp + "-" + nbsp + "B]");
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        list->hidePopup();
        QCOMPARE(list->marks(), QList<bool>({false, true}));
        abschl_brief->AdvToolButton17->click();
        QCOMPARE(list->count(), 1);
        QCOMPARE(bytesOf(path), QByteArray("01.02.2026\xa0-\xa0" "A\r\n"));
    }
};

QTEST_MAIN(TestLetterWindow)
#include "tst_letterwindow.moc"
