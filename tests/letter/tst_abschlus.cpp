// The letter window: both modes on the letter head, the fields taken over, the address block behind
// page 1, merge fields, the hand-back on close, and a missing logo.
#include "letter/abschlus.h"
#include "letter/addressblock.h"
#include "letter/letterhead.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/help.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/richtexteditor.h"
#include "platform/richtext/richtextfile.h"
#include "platform/richtext/units.h"
#include "shared/helptopics.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTextBlock>
#include <QTextTable>
#include <QtTest>

using namespace platform;

namespace {

// U+00A0, the no-break space; the expected field texts below join their parts with it rather than
// with a plain space.
const QChar kNbsp(0x00A0);

// Builds the program state for one test: a temporary program folder, the windows, the company data
// in benutzer and the invoice fields in kontavo. Every test creates its own Session, and the
// destructor tears it all down again.
struct Session {
    testsupport::ProgramFolder folder;
    // Passing false leaves stlogo.bmp out of the folder, so the letter head cannot find its logo.
    explicit Session(bool withLogo = true)
    {
        if (withLogo)
            QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/stlogo.bmp"), folder.file("stlogo.bmp"));
        // The setText calls below go through benutzer and kontavo, so the windows are created
        // before any field is filled.
        workbench::createWindows();
        benutzer->ben_bank->setText("Sparkasse");
        benutzer->ben_blz->setText("370 501 98");
        benutzer->ben_kto->setText("123456");
        benutzer->ben_inhkto->setText("Max Muster");
        benutzer->ben_steuer->setText("12/345/678");
        benutzer->ben_handel->setText("HRB 1");
        benutzer->ben_inh->setText("Max Muster");
        benutzer->ben_email->setText("info@muster.de");
        benutzer->ben_web->setText("www.muster.de");
        benutzer->ben_ust->setText("DE123");
        benutzer->ben_name->setText("Muster Bau");
        benutzer->ben_adress->setText("Bauweg 2");
        benutzer->ben_cb_land->setCurrentText("D");
        benutzer->ben_plz->setText("50667");
        benutzer->ben_ort->setText("Köln");
        kontavo->ed_firma1_rech->setText("Meier");
        kontavo->ed_firma2_rech->setText("Anna");
        kontavo->ed_adress_rech->setText("Hauptstr. 1");
        kontavo->ed_adress2_rech->setText("Herr Kurz");
        kontavo->ed_plz_rech->setText("12345");
        kontavo->ed_ort_rech->setText("Berlin");
        kontavo->cb_land_rech->setText("D");
        kontavo->ed_rechnr->setText("R-17");
        kontavo->ed_knr_rech->setText("K-9");
        kontavo->ed_projekt->setText("Dach");
    }
    // The letter window is closed first, so its close handling runs while the other windows still
    // exist; only then are all windows destroyed.
    ~Session()
    {
        if (abschl_brief->isVisible())
            abschl_brief->close();
        workbench::destroyWindows();
    }
    // A visible window is closed before showing it again, so each open runs the set-up afresh. The
    // caption picks the mode, and the match is case-sensitive: "Abschluss" gives the closing
    // invoice, while "brief" or "abschluss" give a letter.
    void open(const QString& caption)
    {
        if (abschl_brief->isVisible())
            abschl_brief->close();
        abschl_brief->setCaption(caption);
        abschl_brief->show();
    }
};

// Reads the table row by row, left to right, taking only the first block of each cell. A 4 x 5
// table gives 20 strings, with cell (r, c) at index r * 5 + c.
QStringList cellTexts(QTextTable* table)
{
    QStringList texts;
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c)
            texts << table->cellAt(r, c).firstCursorPosition().block().text();
    return texts;
}

// Converts centimetres to twips, then to pixels at res dots per inch, with 1440 twips to the inch.
// For example, 1.5 cm is about 850 twips, which at 96 dpi is about 56.7 pixels before mulDiv's
// rounding.
int pixelsCm(double cm, int res) { return mulDiv(cmToTwips(cm), res, 1440); }

// The address block painted on a grey page of A4 at res dots per inch.
QImage paintedBlock(const AddressBlock& block, int res, int pageNr = 0)
{
    // 11906 x 16838 twips is A4 (210 x 297 mm), which at 96 dpi is about 794 x 1123 pixels.
    const QSize size(mulDiv(11906, res, 1440), mulDiv(16838, res, 1440));
    QImage image(size, QImage::Format_RGB32);
    // Mid grey has a qGray of 128, so hasInk does not count it, and it still differs from the
    // white boxes the block paints.
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    // The page number is handed to the painter, so a page other than the first can be left blank,
    // as the page 2 check below expects.
    paintAddressBlock(painter, block, {image.rect(), pageNr, res, res, 100});
    return image;
}

// Scans the rectangle with inclusive bounds and stops at the first pixel darker than grey 100.
// White and the grey page do not count as ink, and an empty rectangle gives false.
bool hasInk(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

class TestLetterWindow : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a caption and the expected mode, how many empty body paragraphs the set-up
    // leaves, and the VAT label. The label is spelled "Ust.IdNr.:" in a letter and "Ust.Idnr.:" in
    // a closing invoice.
    void letterHeadIsBuiltIntoTheModesEditor_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("closing");
        QTest::addColumn<int>("emptyParagraphs");
        QTest::addColumn<QString>("ust");
        QTest::newRow("letter") << "brief" << false << 17 << "Ust.IdNr.:";
        QTest::newRow("closing invoice") << "Abschluss" << true << 18 << "Ust.Idnr.:";
        QTest::newRow("other case gives a letter") << "abschluss" << false << 17 << "Ust.IdNr.:";
    }
    void letterHeadIsBuiltIntoTheModesEditor()
    {
        QFETCH(QString, caption);
        QFETCH(bool, closing);
        QFETCH(int, emptyParagraphs);
        QFETCH(QString, ust);
        Session session;
        // The bank row is still expected in the table below, although its switch is off.
        benutzer->chk_kto->setChecked(false); // the footer shows every value whatever its switch
        session.open(caption);
        QCOMPARE(abschl_brief->pn_abschluss->isVisible(), closing);
        QCOMPARE(abschl_brief->pn_brief->isVisible(), !closing);
        QCOMPARE(abschl_brief->closingMode(), closing);
        RichTextEditor* editor = closing ? abschl_brief->re_edit2 : abschl_brief->re_edit1;

        // All values are in twips: A4, a left margin of about 1.5 cm, right and top margins of 1
        // cm, a bottom margin of about 0.8 cm, and header and footer each 300 twips from the page
        // edge.
        const PageSetup s = editor->pageSetup();
        QCOMPARE(QList<int>({s.pageWidth, s.pageHeight, s.marginLeft, s.marginRight, s.marginTop, s.marginBottom,
                             s.headerY, s.footerY}),
                 QList<int>({11906, 16838, 850, 567, 567, 454, 300, 300}));

        // The logo in the header, as wide as the text at most, keeping its ratio (1050 x 200 pixels).
        const QTextFragment logo = editor->document()->header()->begin().begin().fragment();
        QVERIFY(logo.charFormat().isImageFormat());
        const QSize logoSize = pictureSize(logo.charFormat().toImageFormat());
        // The text width is 11906 - 850 - 567 = 10489 twips, so the height is scaled to 10489 *
        // 200 / 1050 = 1997.9, which rounds to 1998.
        QCOMPARE(logoSize.width(), 11906 - 850 - 567);
        QCOMPARE(logoSize.height(), qRound(10489 * 200 / 1050.0));
        // Only the displayed size is scaled; the stored picture keeps its 1050 x 200 pixels.
        QCOMPARE(pictureOf(editor->document()->header(), logo.charFormat().toImageFormat()).size(), QSize(1050, 200));

        const QVector<QTextTable*> tables = tablesOf(editor->document()->footer());
        QCOMPARE(tables.size(), 1);
        QTextTable* table = tables[0];
        QCOMPARE(table->rows(), 4);
        QCOMPARE(table->columns(), 5);
        QList<int> widths;
        for (int c = 0; c < 5; ++c)
            widths << columnWidth(table, c);
        // Column widths in twips; for example, 1134 is 2 cm and 2835 is 5 cm.
        QCOMPARE(widths, QList<int>({1134, 2835, 1247, 2268, 3402}));
        // Row-major order, matching cellTexts. The last column holds label and value in one cell,
        // joined by a no-break space. The fourth row's last two cells are empty.
        const QStringList expected = {
            "Bank :", "Sparkasse", "Steuer-Nr.:", "12/345/678", QStringLiteral("Email:") + kNbsp + "info@muster.de",
            "BLZ :", "370 501 98", "Handelsregister:", "HRB 1", QStringLiteral("Web:") + kNbsp + "www.muster.de",
            "Kto-Nr.:", "123456", QStringLiteral("Geschäftsführer/"), "Max Muster", ust + kNbsp + "DE123",
            "Kto-Inhaber:", "Max Muster", "Inhaber:", "", ""};
        QCOMPARE(cellTexts(table), expected);
        // In every cell, only row 0 carries a top border; all text is 7 pt Arial, and only the
        // last column is right-aligned.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QCOMPARE(cellBorders(cell), r == 0 ? int(BorderTop) : 0);
                const QTextCharFormat f = cell.firstCursorPosition().charFormat();
                QCOMPARE(f.fontPointSize(), 7.0);
                QCOMPARE(f.fontFamilies().toStringList().value(0).toLower(), QStringLiteral("arial"));
                QCOMPARE(cell.firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                         c == 4 ? Qt::AlignRight : Qt::AlignLeft);
            }

        // The cursor ends in the body on its last empty paragraph; for a letter that is block 16
        // of 17.
        QCOMPARE(editor->activeBlock(), TextBlock::Body);
        QCOMPARE(editor->document()->body()->blockCount(), emptyParagraphs);
        QCOMPARE(editor->document()->body()->toPlainText().trimmed(), QString());
        QCOMPARE(editor->textCursor().blockNumber(), emptyParagraphs - 1);
    }

    // Saving to RTF and loading into a separate editor must keep the page setup, the footer
    // table's texts, widths and top border, the logo's display size (10489 x 1998, as worked out
    // above), the body lines and where the body starts.
    void letterHeadSurvivesRtf()
    {
        Session session;
        session.open("Abschluss");
        RichTextEditor* editor = abschl_brief->re_edit2;
        editor->insertText("Schlussrechnung");
        const QByteArray rtf = editor->toRtf();
        RichTextEditor loaded;
        loaded.loadRtf(rtf);
        QCOMPARE(loaded.pageSetup(), editor->pageSetup());
        QTextTable* before = tablesOf(editor->document()->footer()).value(0);
        QTextTable* after = tablesOf(loaded.document()->footer()).value(0);
        QVERIFY(before && after);
        QCOMPARE(cellTexts(after), cellTexts(before));
        for (int c = 0; c < 5; ++c)
            QCOMPARE(columnWidth(after, c), columnWidth(before, c));
        QTextTableCell first = after->cellAt(0, 0);
        QCOMPARE(cellBorders(first), int(BorderTop));
        const QTextFragment logo = loaded.document()->header()->begin().begin().fragment();
        QVERIFY(logo.charFormat().isImageFormat());
        QCOMPARE(pictureSize(logo.charFormat().toImageFormat()), QSize(10489, 1998));
        QCOMPARE(blockLines(loaded.document()->body()), blockLines(editor->document()->body()));
        QCOMPARE(loaded.document()->bodyTop(), editor->document()->bodyTop());
    }

    // country puts "D - " before the postcode, with no-break spaces around the dash. secondLine
    // fills the contact from the main window's second address line, which holds "Herr Kurz".
    void letterFieldsAreTakenFromTheMainWindow_data()
    {
        QTest::addColumn<bool>("country");
        QTest::addColumn<bool>("secondLine");
        QTest::addColumn<QString>("town");
        QTest::addColumn<QString>("contact");
        QTest::newRow("plain") << false << false << QStringLiteral("12345") + kNbsp + "Berlin" << "";
        QTest::newRow("country and second line")
            << true << true << QStringLiteral("D") + kNbsp + "-" + kNbsp + "12345" + kNbsp + "Berlin" << "Herr Kurz";
    }
    void letterFieldsAreTakenFromTheMainWindow()
    {
        QFETCH(bool, country);
        QFETCH(bool, secondLine);
        QFETCH(QString, town);
        QFETCH(QString, contact);
        Session session;
        kontavo->chk_land->setChecked(country);
        kontavo->chk_adr2->setChecked(secondLine);
        abschl_brief->makeControls();
        // The sender is set before opening, and the check below expects the letter set-up to leave
        // it as it is.
        abschl_brief->ed_br_absender->setText("bleibt");
        session.open("brief");
        Tabschl_brief* w = abschl_brief;
        // The recipient is ed_firma2_rech, then ed_firma1_rech, joined by a no-break space.
        QCOMPARE(w->ed_br_empfang->text(), QStringLiteral("Anna") + kNbsp + "Meier");
        QCOMPARE(w->ed_br_str->text(), QStringLiteral("Hauptstr. 1"));
        QCOMPARE(w->ed_br_ort->text(), town);
        QCOMPARE(w->ed_br_anspr->text(), contact);
        QCOMPARE(w->ed_br_rechnr->text(), QStringLiteral("R-17"));
        QCOMPARE(w->ed_br_knr->text(), QStringLiteral("K-9"));
        QCOMPARE(w->ed_br_projekt->text(), QStringLiteral("Dach"));
        QCOMPARE(w->ed_br_absender->text(), QStringLiteral("bleibt"));
        // With nothing else set, the letter starts with today's date and fixed defaults for the
        // subject, the salutation and the closing.
        QCOMPARE(w->ed_br_datum->date(), QDate::currentDate());
        QCOMPARE(w->cb_br_betreff->text(), QStringLiteral("1.Mahnung"));
        QCOMPARE(w->cb_br_anrede->text(), QStringLiteral("Sehr geehrte Damen und Herren"));
        QCOMPARE(w->cb_br_gruss->text(), QStringLiteral("Hochachtungsvoll"));
    }

    void closingFieldsAreTakenFromTheMainWindowAndCompanyData()
    {
        Session session;
        kontavo->ed_leistungzeit1->setText("01.03.2026");
        kontavo->ed_leistungzeit2->setText("31.03.2026");
        session.open("Abschluss");
        Tabschl_brief* w = abschl_brief;
        // The closing sender is built from the company data: name, street, country-postcode and
        // town, each but the last followed by a comma and a no-break space.
        QCOMPARE(w->ed_ab_absender->text(), QStringLiteral("Muster Bau,") + kNbsp + "Bauweg 2," + kNbsp + "D-50667," + kNbsp + QStringLiteral("Köln"));
        // The service period joins the main window's two date fields with a no-break dash between
        // them.
        QCOMPARE(w->ed_ab_zeitdatum->text(), QStringLiteral("Leistungszeitraum :") + kNbsp + "01.03.2026" + kNbsp + "-" + kNbsp + "31.03.2026");
        QCOMPARE(w->ed_ab_empfang->text(), QStringLiteral("Anna") + kNbsp + "Meier");
        QCOMPARE(w->ed_ab_rechnr->text(), QStringLiteral("R-17"));
        QCOMPARE(w->ed_ab_ueberschrift->text(), QStringLiteral("Schlussrechnung"));
    }

    // A second open throws away the typed text. It rebuilds the 17 empty paragraphs and leaves one
    // footer table, not two.
    void showingAgainDiscardsTheText()
    {
        Session session;
        session.open("brief");
        abschl_brief->re_edit1->insertText("Alter Brief");
        session.open("brief");
        QCOMPARE(abschl_brief->re_edit1->document()->body()->toPlainText().trimmed(), QString());
        QCOMPARE(abschl_brief->re_edit1->document()->body()->blockCount(), 17);
        QCOMPARE(tablesOf(abschl_brief->re_edit1->document()->footer()).size(), 1);
    }

    // Without the logo, the set-up stops after a message naming the file. The footer table and the
    // fields stay empty, but the panel is shown and enabled, and the editor still takes text.
    void missingLogoStopsTheSetUpAndLeavesAUsableWindow()
    {
        Session session(false);
        session.open("brief");
        QVERIFY(MessageBox::lastText().contains(QLatin1String("stlogo.bmp")));
        QVERIFY(abschl_brief->pn_brief->isVisible() && abschl_brief->pn_brief->isEnabled());
        QVERIFY(tablesOf(abschl_brief->re_edit1->document()->footer()).isEmpty());
        QCOMPARE(abschl_brief->ed_br_empfang->text(), QString()); // the fields are not filled
        abschl_brief->re_edit1->insertText("trotzdem");
        QVERIFY(abschl_brief->re_edit1->document()->body()->toPlainText().contains(QLatin1String("trotzdem")));
    }

    void closeHandsTheSwitchesBackOnlyInClosingMode_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("handedBack");
        QTest::newRow("closing invoice") << "Abschluss" << true;
        QTest::newRow("letter") << "brief" << false;
    }
    void closeHandsTheSwitchesBackOnlyInClosingMode()
    {
        QFETCH(QString, caption);
        QFETCH(bool, handedBack);
        Session session;
        // All four switches start off, so any toggle to true on the main window can only come from
        // the close.
        benutzer->chk_mwst->setChecked(false);
        benutzer->chk_skonto->setChecked(false);
        kontavo->chk_mwst->setChecked(false);
        kontavo->chk_skonto->setChecked(false);
        session.open(caption);
        abschl_brief->chk_ab_mwst->setChecked(true);
        abschl_brief->chk_ab_skonto->setChecked(true);
        // The main window's switches then follow the company data again; what counts is the hand-back.
        QSignalSpy mwst(kontavo->chk_mwst, &QCheckBox::toggled);
        QSignalSpy skonto(kontavo->chk_skonto, &QCheckBox::toggled);
        abschl_brief->close();
        // (The main window's own follow-up switches them back at once, inside the same change.)
        auto switchedOn = [](const QSignalSpy& spy) {
            return std::any_of(spy.begin(), spy.end(), [](const QList<QVariant>& args) { return args.first().toBool(); });
        };
        QCOMPARE(switchedOn(mwst), handedBack);
        QCOMPARE(switchedOn(skonto), handedBack);
        // In letter mode the close does not touch the main window's switches at all.
        if (!handedBack)
            QVERIFY(mwst.isEmpty() && skonto.isEmpty());
        // After closing, both panels are disabled, whichever mode was open.
        QVERIFY(!abschl_brief->pn_abschluss->isEnabled() && !abschl_brief->pn_brief->isEnabled());
    }

    // Neither Return in a field nor Escape in the editor may close the window or lose the draft.
    // No button may be default or autoDefault, so Return cannot press one.
    void escapeAndEnterNeitherCloseNorPressButtons()
    {
        Session session;
        session.open("brief");
        abschl_brief->re_edit1->insertText("Entwurf");
        QTest::keyClick(abschl_brief->ed_br_empfang, Qt::Key_Return);
        QTest::keyClick(abschl_brief->re_edit1, Qt::Key_Escape);
        QVERIFY(abschl_brief->isVisible());
        QVERIFY(abschl_brief->re_edit1->document()->body()->toPlainText().contains(QLatin1String("Entwurf")));
        for (QPushButton* b : abschl_brief->findChildren<QPushButton*>())
            QVERIFY(!b->autoDefault() && !b->isDefault());
    }

    void helpButtonsOpenTheirTopics()
    {
        Session session;
        // The help file is copied into the program folder; the last check expects the help system
        // to use this copy.
        QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/kontavo.hlp"), session.folder.file("kontavo.hlp"));
        session.open("brief");
        abschl_brief->btn_help_br->click();
        QCOMPARE(platform::lastHelpTopic(), shared::kHelpBriefverkehr);
        session.open("Abschluss");
        abschl_brief->btn_help_ab->click();
        QCOMPARE(platform::lastHelpTopic(), shared::kHelpSchlussrechnung);
        QCOMPARE(platform::helpFile(), session.folder.file("kontavo.hlp"));
    }

    void addressBlockIsPaintedAtThePixelsOfTheResolution_data()
    {
        QTest::addColumn<int>("res");
        QTest::newRow("screen 96 dpi") << 96;
        QTest::newRow("printer 300 dpi") << 300;
    }
    // The block is painted on its own, without a window, once at screen and once at printer
    // resolution.
    void addressBlockIsPaintedAtThePixelsOfTheResolution()
    {
        QFETCH(int, res);
        AddressBlock block;
        block.sender = "Muster Bau, Bauweg 2";
        block.recipient = "Anna Meier";
        block.street = "Hauptstr. 1";
        block.town = "12345 Berlin";
        block.project = "Dach";
        block.customerNo = "K-9";
        block.invoiceNo = "R-17";
        block.date = "12.12.2026";
        block.phone = "0221 1";
        // Customer number, fax and mobile are switched off and the phone is on; these switches
        // decide which boxes below must stay unpainted.
        block.showCustomerNo = false;
        block.showPhone = true;
        block.showFax = false;
        block.showMobile = false;
        const QImage image = paintedBlock(block, res);
        const QColor grey(128, 128, 128);
        // Turns a rectangle given in centimetres into pixels at the current resolution.
        auto box = [res](double left, double top, double width, double height) {
            return QRect(pixelsCm(left, res), pixelsCm(top, res), pixelsCm(width, res), pixelsCm(height, res));
        };
        // Position and size are in centimetres on the page; painted says whether a white box with
        // text must appear there.
        struct Line { double left, top, width, height; bool painted; };
        const Line lines[] = {
            {1.5, 6.0, 12, 0.2, true},  {1.5, 6.4, 12, 0.4, true},  {1.5, 7.0, 12, 0.4, true},
            {1.5, 7.7, 12, 0.6, true},  {13.5, 5.9, 3, 0.3, true},  {16.5, 5.9, 3, 0.3, true},
            {13.5, 6.4, 3, 0.3, false}, {16.5, 6.4, 3, 0.3, false}, {13.5, 6.9, 3, 0.3, true},
            {13.5, 7.7, 3, 0.3, true},  {13.5, 8.2, 3, 0.3, false}, {13.5, 8.7, 3, 0.3, false},
            {13.5, 9.4, 3, 0.3, true},  {16.5, 9.4, 3, 0.3, true},
        };
        for (const Line& line : lines) {
            const QRect r = box(line.left, line.top, line.width, line.height);
            const QString where = QStringLiteral("%1/%2").arg(line.left).arg(line.top);
            // The white box starts exactly at its pixel; left of it and above it the page is untouched.
            QCOMPARE(QColor(image.pixel(r.right() - 1, r.top())) == QColor(Qt::white), line.painted);
            // The pixel just left of a box, at half its height, must still be grey.
            if (line.left == 1.5) // the reference boxes touch their neighbours on the left
                QCOMPARE(QColor(image.pixel(r.left() - 1, r.top() + r.height() / 2)), grey);
            // The search area is stretched downward by the box's own height, because adjusted adds
            // it to the bottom edge. This catches text that reaches below its box.
            QVERIFY2(hasInk(image, r.adjusted(0, 0, 0, r.height())) == line.painted, qPrintable(where));
        }
        // The row just above the box is grey, so the box starts exactly on its computed pixel row.
        QCOMPARE(QColor(image.pixel(box(1.5, 6.4, 12, 0.4).left(), box(1.5, 6.4, 12, 0.4).top() - 1)), grey);
        // Page 2 gets nothing.
        const QImage second = paintedBlock(block, res, 1);
        QCOMPARE(QColor(second.pixel(box(1.5, 6.4, 12, 0.4).center())), grey);
    }

    void editorsPaintTheirOwnModesBlockBehindPageOne()
    {
        Session session;
        session.open("brief");
        abschl_brief->ed_br_empfang->setText("Empfänger Eins");
        // Page 0 rendered at 96 dpi shows ink in the recipient area, 1.5 cm from the left and 6.4
        // cm from the top. A 300 x 20 pixel strip at 11 cm stays blank.
        const QImage page = abschl_brief->re_edit1->renderPage(0, 96);
        QVERIFY(hasInk(page, QRect(pixelsCm(1.5, 96), pixelsCm(6.4, 96), pixelsCm(12, 96), pixelsCm(0.8, 96))));
        QVERIFY(!hasInk(abschl_brief->re_edit1->renderPage(0, 96).copy(0, pixelsCm(11, 96), 300, 20), QRect(0, 0, 300, 20)));
        // The block reads the letter's own date.
        abschl_brief->ed_br_datum->setText("01.02.2020");
        QCOMPARE(abschl_brief->letterAddressBlock().date, QStringLiteral("01.02.2020"));
        abschl_brief->ed_ab_datum->setText("03.04.2021");
        QCOMPARE(abschl_brief->closingAddressBlock().date, QStringLiteral("03.04.2021"));
    }

    void printingPutsLetterHeadAndAddressBlockOnPaper()
    {
        // The printed PDF is checked through its extracted text, so the test is skipped when
        // pdftotext is missing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        Session session;
        session.open("brief");
        abschl_brief->re_edit1->insertText("Brieftext");
        PrintDialog::clear();
        // The scripted answer makes the next print dialog accept and write to this file.
        PrintDialog::scriptAnswer(session.folder.file("brief.pdf"));
        abschl_brief->btn_br_drucken->click();
        QProcess text;
        // -layout keeps the page layout in the text, and "-" sends it to standard output; the loop
        // then checks for address block fields, the body text and footer values.
        text.start("pdftotext", {"-layout", session.folder.file("brief.pdf"), "-"});
        // The wait for the text extraction is limited to 20000 ms.
        QVERIFY(text.waitForFinished(20000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        for (const char* expected : {"Hauptstr. 1", "Projekt:", "Dach", "Rechnungs-Nr.:", "R-17", "Brieftext", "Bank :",
                                     "Sparkasse", "Kto-Inhaber:", "DE123"})
            QVERIFY2(out.contains(QString::fromUtf8(expected)), expected);
        // Cancelled: nothing printed.
        PrintDialog::scriptAnswer(std::nullopt);
        abschl_brief->btn_br_drucken->click();
        // Two scripted answers mean the dialog was shown for both clicks, the cancelled one
        // included.
        QCOMPARE(PrintDialog::asked().size(), size_t(2));
    }

    void mergeFieldsAnswerFromTheModesFields()
    {
        Session session;
        session.open("brief");
        RichTextEditor* editor = abschl_brief->re_edit1;
        // The fields are inserted one after another, separated by " | ". The lowercase "absender"
        // has no match, so it stays as the literal «absender».
        for (const char* name : {"Absender", "Empfänger", "Adresse", "Plz_Ort", "absender"}) {
            editor->insertMergeField(QString::fromUtf8(name));
            editor->insertText(" | ");
        }
        abschl_brief->ed_br_absender->setText("Muster Bau");
        abschl_brief->ed_br_str->setText("Weg 3");
        // Typing into the recipient merges at once.
        abschl_brief->ed_br_empfang->setText("Frau Neu");
        const QString text = blockLines(editor->document()->body()).join('\n');
        QVERIFY2(text.contains(QStringLiteral("Muster Bau | Frau Neu | Weg 3 | 12345") + kNbsp + "Berlin | «absender» | "), qPrintable(text));
        // The address block answers "Empfänger" with the closing panel's recipient; for "Datum" it
        // gives an empty optional.
        QCOMPARE(addressMergeText(abschl_brief->closingAddressBlock(), "Empfänger"), std::optional<QString>(abschl_brief->ed_ab_empfang->text()));
        QVERIFY(!addressMergeText(abschl_brief->letterAddressBlock(), "Datum"));
    }
};

// Creates the application object and runs every private slot of the class as a test, using each
// _data slot for its rows.
QTEST_MAIN(TestLetterWindow)
#include "tst_abschlus.moc"
