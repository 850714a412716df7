// The invoice preview: the invoice page composed from the standard form, the progress-payment
// overview drawn on the preview canvas, and the window's views, zoom and close.
#include "designer/formbuild.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/floatedit.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pageview.h"
#include "platform/previewcanvas.h"
#include "platform/stringgrid.h"
#include "preview/azdruck.h"
#include "preview/vorschau.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// No-break space, U+00A0; the expected texts join amount and currency, and some labels and their
// values, with it, so an ordinary space in its place would fail the comparisons.
const QChar nbsp(0x00A0);

using Windows = testsupport::ProgramWindows;

// Writes a 40 by 8 pixel picture of one colour as BMP, so the logo file exists and can be read as
// a picture. QVERIFY fails the test but returns only from this helper, so the caller runs on.
void writeLogo(const QString& path)
{
    QImage logo(40, 8, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    QVERIFY(logo.save(path, "BMP"));
}

// Finds the shape the loader recorded under a section number by scanning the shapes in page order;
// a shape missing from items yields -1 and so never matches the non-negative numbers asked for.
// Returns the first match, or nullptr when no shape carries the number.
platform::PageShape* item(const platform::PageDocument& doc, const designer::PageItemMap& items, int index)
{
    for (int n = 0; n < doc.shapeCount(); ++n)
        if (items.value(doc.shape(n)->id(), -1) == index)
            return doc.shape(n);
    return nullptr;
}

// The text commands of a canvas page.
QVector<platform::PreviewCommand> texts(const platform::PreviewCanvas& canvas)
{
    // Keeps only the Text commands of page 0, in drawing order; commands of any other page are not
    // looked at.
    QVector<platform::PreviewCommand> result;
    for (const platform::PreviewCommand& c : canvas.page(0).commands)
        if (c.kind == platform::PreviewCommand::Text)
            result << c;
    return result;
}

// Returns the first text whose start point matches x and y, or nullptr. The pointer points into
// list, so it stays valid only while that list lives unchanged.
const platform::PreviewCommand* textAt(const QVector<platform::PreviewCommand>& list, double x, double y)
{
    for (const platform::PreviewCommand& c : list)
        if (qFuzzyCompare(c.from.x(), x) && qFuzzyCompare(c.from.y(), y))
            return &c;
    return nullptr;
}

// Payments are numbered from 1, and each amount is its number followed by "000,00": payment 3 gets
// "3000,00". The total stays 6000,00 for any count; with three payments it equals 1000 + 2000 +
// 3000.
preview::OverviewValues overview(int payments)
{
    preview::OverviewValues v;
    for (int n = 1; n <= payments; ++n)
        v.payments.push_back({QString::number(n), QString::number(n) + QStringLiteral("000,00")});
    v.azsumme = QStringLiteral("6000,00");
    v.rechnr = QStringLiteral("2024-017");
    v.rechdatum = QStringLiteral("15.03.2024");
    v.bank = QStringLiteral("Sparkasse");
    v.blz = QStringLiteral("10050000");
    v.kto = QStringLiteral("4711");
    v.inhkto = QStringLiteral("M. Muster");
    v.inh = QStringLiteral("Max Muster");
    v.steuer = QStringLiteral("27/123/45678");
    v.handel = QStringLiteral("HRB 1234");
    v.email = QStringLiteral("info@muster.de");
    v.web = QStringLiteral("www.muster.de");
    v.ust = QStringLiteral("DE123456789");
    v.waehrung = QStringLiteral("Euro");
    return v;
}

} // namespace

// Each slot is one test; a slot ending in _data supplies the rows for the slot of the same name,
// which reads them with QFETCH.
class TestPreview : public QObject {
    Q_OBJECT

private slots:
    // The invoice page reads the standard form by the designer's rules but for the footer line's
    // condition and colour and the order in which the logo is named.
    void invoicePageDiffersFromTheDesignerLoader_data()
    {
        // blz and steuer are the bank-code and tax-number switches of the form values;
        // designerLine and pageLine say whether item 59 is placed by the designer's rules and by
        // the invoice-page rules.
        QTest::addColumn<bool>("blz");
        QTest::addColumn<bool>("steuer");
        QTest::addColumn<bool>("designerLine");
        QTest::addColumn<bool>("pageLine");
        // With the bank code both loaders place the line, with the tax number alone only the
        // designer does, and with neither switch no loader places it.
        QTest::newRow("bank code printed") << true << false << true << true;
        QTest::newRow("tax number only") << false << true << true << false;
        QTest::newRow("neither") << false << false << false << false;
    }
    void invoicePageDiffersFromTheDesignerLoader()
    {
        QFETCH(bool, blz);
        QFETCH(bool, steuer);
        QFETCH(bool, designerLine);
        QFETCH(bool, pageLine);
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        // AText59 is the footer line: zero height and colour value 255. AText58 and AText60 set
        // only their tops, so the items around the line can be checked.
        folder.writeLines("mstand.ini", {"[AText58]", "Top=152", "[AText59]", "Left=10", "Top=276", "Width=190",
                                         "Height=0", "Linecolor=255", "Linewidth=0,3", "Visible=1",
                                         "ShapeName=linie", "[AText60]", "Top=242"});
        designer::FormValues v;
        // Every amount field gets the same text, so none of them is empty.
        v.netto = v.skonto = v.mwst = v.brutto = v.azsumme = v.endsumme = QStringLiteral("10,00");
        v.chkBlz = blz;
        v.chkSteuer = steuer;
        // Trade register and e-mail are switched off, so only blz and steuer decide whether item
        // 59 appears.
        v.chkHandel = v.chkEmail = false;

        platform::PageDocument designerPage, invoicePage;
        designer::PageItemMap designerItems, pageItems;
        // The same file and values are loaded twice, once with the default rules and once with the
        // invoice-page rules. Each load records its own item numbers.
        designer::loadStandardForm(designerPage, folder.file("mstand.ini"), v, &designerItems);
        designer::loadStandardForm(invoicePage, folder.file("mstand.ini"), v, &pageItems,
                                   designer::LoaderRules::invoicePage());
        QCOMPARE(item(designerPage, designerItems, 59) != nullptr, designerLine);
        auto* line = dynamic_cast<platform::LineShape*>(item(invoicePage, pageItems, 59));
        QCOMPARE(line != nullptr, pageLine);
        if (line) {
            // On the invoice page the fill colour is taken from Linecolor.
            QCOMPARE(line->fillColor(), 255);
            QCOMPARE(line->outlineColor(), 255); // "Linecolor" read a second time
        }
        // The designer's line keeps outline 0 whatever Linecolor says; it is checked only in the
        // rows where that line exists.
        if (auto* designerLineShape = dynamic_cast<platform::LineShape*>(item(designerPage, designerItems, 59)))
            QCOMPARE(designerLineShape->outlineColor(), 0);
        // Later items land where their own sections say, whether or not the line exists.
        QCOMPARE(item(invoicePage, pageItems, 60)->docTop(), 242.0f);
        // Only the "tax number only" row loses a shape: designerLine true and pageLine false gives
        // a count one lower. In the other rows the counts are equal.
        QCOMPARE(invoicePage.shapeCount(), designerPage.shapeCount() - (designerLine && !pageLine ? 1 : 0));
    }

    void missingLogoLeavesAPartialPage()
    {
        testsupport::ProgramFolder folder;
        // Item 53 is named as the logo, and no stlogo.bmp is written, so the invoice-page load
        // throws when it reaches that item.
        folder.writeLines("mstand.ini", {"[AText52]", "Top=225", "[AText53]", "ShapeName=Logo", "Left=10"});
        designer::FormValues v;
        v.netto = v.endsumme = QStringLiteral("12,50");
        platform::PageDocument doc;
        designer::PageItemMap items;
        // Passes only if exactly this exception type leaves the call.
        QVERIFY_THROWS_EXCEPTION(platform::KontavoError,
                                 designer::loadStandardForm(doc, folder.file("mstand.ini"), v, &items,
                                                            designer::LoaderRules::invoicePage()));
        // The items before the logo stay; the logo and everything after it are not placed.
        QVERIFY(item(doc, items, 52));
        QCOMPARE(item(doc, items, 52)->docTop(), 225.0f);
        // Item 52 being the last shape shows that nothing was placed after the failure.
        QCOMPARE(doc.shape(doc.shapeCount() - 1), item(doc, items, 52));
    }

    // The window composes anew at every show, from the values of the moment; a missing logo gives
    // the message and the partial page.
    void showComposesTheLiveInvoice()
    {
        Windows w;
        // Only item 47 is given, at top 138; netText finds it by that top and the currency.
        w.folder.writeLines("mstand.ini", {"[AText47]", "Left=150", "Top=138", "Width=45"});
        writeLogo(w.folder.file("stlogo.bmp"));
        kontavo->ed_netto->setText(QStringLiteral("12,50"));
        benutzer->ben_cb_waehrung->setCurrentText(QStringLiteral("Euro"));
        printvorschau->FormShow();
        const int count = printvorschau->dtp_2->shapeCount();
        // Looks for a text shape at top 138 that contains the currency; it yields an empty string
        // when there is none.
        const auto netText = [] {
            for (int n = 0; n < printvorschau->dtp_2->shapeCount(); ++n)
                if (auto* t = dynamic_cast<platform::TextShape*>(printvorschau->dtp_2->shape(n)))
                    if (t->text().contains(QStringLiteral("Euro")) && t->docTop() == 138.0f)
                        return t->text();
            return QString();
        };
        // Seven leading spaces bring the amount part to 12 characters, and two no-break spaces
        // come before the currency.
        QCOMPARE(netText(), QStringLiteral("       12,50") + nbsp + nbsp + QStringLiteral("Euro"));

        kontavo->ed_netto->setText(QStringLiteral("80,00"));
        printvorschau->FormShow();
        // The count is unchanged after a second show, so the page is composed anew and not added
        // to.
        QCOMPARE(printvorschau->dtp_2->shapeCount(), count);
        QCOMPARE(netText(), QStringLiteral("       80,00") + nbsp + nbsp + QStringLiteral("Euro"));
        // Up to this point no message box has been shown.
        QVERIFY(platform::MessageBox::asked().empty());

        QFile::remove(w.folder.file("stlogo.bmp"));
        bool shown = false;
        // The callback runs when the next modal window opens. It notes whether that window is the
        // preview and closes it, so that showModal returns.
        testsupport::onNextModal([&](QWidget* modal) {
            shown = modal == printvorschau;
            modal->close();
        });
        printvorschau->showModal();
        QVERIFY(shown);
        QVERIFY(platform::MessageBox::lastText().startsWith(QStringLiteral("File does not exist: ")));
        // The page is partial: it has some shapes, but fewer than the complete page had.
        QVERIFY(printvorschau->dtp_2->shapeCount() > 0);
        QVERIFY(printvorschau->dtp_2->shapeCount() < count);
    }

    // A broken "mstand.ini" and a "stlogo.bmp" that is no picture: messages and partial pages, and
    // no PDF of a page that could not be composed.
    void brokenFiles()
    {
        Windows w;
        QFile ini(w.folder.file("mstand.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The byte count 40 is given explicitly, so the embedded zero bytes are written too; the
        // const char* form alone would stop at the first zero.
        ini.write(QByteArray("\x00\xff[AText0\nLeft=abc\n\x01\x02=\n[AText47]\nWidth=\xfe\xfe\n", 40));
        ini.close();
        // The file exists but holds a line of text, so it cannot be read as a picture.
        w.folder.writeLines("stlogo.bmp", {"kein Bild"});
        kontavo->ed_netto->setText(QStringLiteral("12,50"));
        // Pressing the overview button while the window is modal draws the overview, which meets
        // the same bad logo.
        testsupport::onNextModal([](QWidget* modal) {
            printvorschau->btn_az->click(); // the overview stops at the logo as well
            modal->close();
        });
        printvorschau->showModal();
        const auto& asked = platform::MessageBox::asked();
        // One message comes from composing the invoice page at show, the other from drawing the
        // overview.
        QCOMPARE(int(asked.size()), 2);
        QVERIFY(asked[0].text.contains(QStringLiteral("stlogo.bmp")));
        QCOMPARE(asked[1].text, asked[0].text); // the one picture reader's message
        QVERIFY(asked[1].text.contains(QStringLiteral("kann nicht gelesen werden")));
        QVERIFY(printvorschau->dtp_2->shapeCount() > 40); // the items before the logo
        // The failed overview leaves its canvas page with no commands.
        QVERIFY(printvorschau->gm2->page(0).commands.empty());

        const QString pdf = w.folder.file("rechnung.pdf");
        // The next file dialog answers with this path.
        platform::FileDialog::scriptAnswer(pdf);
        kontavo->m_pdf_rechnung->trigger();
        // The export adds a third message instead of writing the file.
        QCOMPARE(int(platform::MessageBox::asked().size()), 3);
        QVERIFY(!QFile::exists(pdf));
    }

    void overviewPositionsAndTexts_data()
    {
        // The total line sits one row step below the last payment row, at 100 + 6 × (payments +
        // 1): 106 with none, 124 with three.
        QTest::addColumn<int>("payments");
        QTest::addColumn<double>("totalY");
        QTest::newRow("none") << 0 << 106.0;
        QTest::newRow("three") << 3 << 124.0;
    }
    void overviewPositionsAndTexts()
    {
        QFETCH(int, payments);
        QFETCH(double, totalY);
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        platform::PreviewCanvas canvas;
        preview::drawOverview(canvas, overview(payments), folder.file("stlogo.bmp"));
        QCOMPARE(canvas.pageCount(), 1);
        const auto& commands = canvas.page(0).commands;
        // The logo bitmap is drawn first, at (7, 7) with size 201 × 28. The footer line comes
        // second, at y 276 from x 10 to x 206, with pen width 1.
        QCOMPARE(commands.front().kind, platform::PreviewCommand::Bitmap);
        QCOMPARE(commands.front().rect, QRectF(7, 7, 201, 28));
        QCOMPARE(commands.at(1).kind, platform::PreviewCommand::Line);
        QCOMPARE(commands.at(1).from, QPointF(10, 276));
        QCOMPARE(commands.at(1).to, QPointF(206, 276));
        QCOMPARE(commands.at(1).penWidth, 1.0);

        const auto list = texts(canvas);
        const auto* heading = textAt(list, 20, 80);
        QVERIFY(heading);
        QCOMPARE(heading->text, QStringLiteral("Übersicht der bisher gestellten bzw. gezahlten") + nbsp
                                    + QStringLiteral("Abschlagszahlungen :"));
        QCOMPARE(heading->fontSize, 11.0);
        QVERIFY(!heading->fontStyle);
        for (int n = 0; n < payments; ++n) {
            // Payment rows start at y 100 and are 6 apart. Number and amount are anchored at their
            // right ends, x 120 and x 160.
            const double y = 100 + 6 * n;
            const auto* number = textAt(list, 120, y);
            const auto* amount = textAt(list, 160, y);
            QVERIFY(number && amount);
            QVERIFY(number->rightEdge && amount->rightEdge);
            // The number is right-aligned in three characters after the dash: "1" gives "-  1.AZ".
            QCOMPARE(number->text, QStringLiteral("-  %1.AZ").arg(n + 1));
            // The amount is padded to ten characters here: "   1000,00".
            QCOMPARE(amount->text, QStringLiteral("   ") + QString::number(n + 1) + QStringLiteral("000,00") + nbsp + nbsp
                                      + QStringLiteral("Euro"));
        }
        const auto* label = textAt(list, 120, totalY);
        const auto* total = textAt(list, 160, totalY);
        QVERIFY(label && total);
        QCOMPARE(label->text, QStringLiteral("AZ-Gesamt:"));
        QCOMPARE(label->fontStyle, platform::FontStyle(platform::FontStyleFlag::Bold));
        QCOMPARE(total->text, QStringLiteral("   6000,00") + nbsp + nbsp + QStringLiteral("Euro"));
        QCOMPARE(total->fontStyle, platform::FontStyleFlag::Bold | platform::FontStyleFlag::Underline);
        // The invoice number sits at (170, 50), and the date label and date at (130, 56) and (170,
        // 56).
        QCOMPARE(textAt(list, 170, 50)->text, QStringLiteral("2024-017"));
        QCOMPARE(textAt(list, 130, 56)->text, QStringLiteral("Rechnungsdatum.:"));
        QCOMPARE(textAt(list, 170, 56)->text, QStringLiteral("15.03.2024"));
        // The footer: bold 7 pt, the e-mail line ending at x 200.
        const auto* email = textAt(list, 200, 278);
        QVERIFY(email && email->rightEdge);
        QCOMPARE(email->text, QStringLiteral("EMail:") + nbsp + QStringLiteral("info@muster.de"));
        QCOMPARE(email->fontSize, 7.0);
        QCOMPARE(email->fontStyle, platform::FontStyle(platform::FontStyleFlag::Bold));
        // The footer's left labels sit at x 80; the account holder's value starts at x 35.
        QCOMPARE(textAt(list, 80, 287)->text, QStringLiteral("Geschäftsführer:"));
        QCOMPARE(textAt(list, 80, 278)->text, QStringLiteral("Handelsregister:") + nbsp);
        QCOMPARE(textAt(list, 35, 287)->text, QStringLiteral("M. Muster"));
    }

    void overviewEdgeCases()
    {
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        platform::PreviewCanvas canvas;

        // A long number is written whole; all switches off: the line, but no footer text.
        preview::OverviewValues v = overview(1);
        // A four-digit number fills more than the three-character field and is written whole:
        // "-1234.AZ" has no spaces.
        v.payments[0].number = QStringLiteral("1234");
        // All footer switches are off except e-mail. With an empty address only the "EMail:" label
        // and its no-break space remain.
        v.chkBank = v.chkInh = v.chkSteuer = v.chkHandel = v.chkWeb = v.chkUst = false;
        v.email.clear();
        preview::drawOverview(canvas, v, folder.file("stlogo.bmp"));
        auto list = texts(canvas);
        QCOMPARE(textAt(list, 120, 100)->text, QStringLiteral("-1234.AZ"));
        QCOMPARE(textAt(list, 200, 278)->text, QStringLiteral("EMail:") + nbsp);
        // Below y 270 only the right-anchored e-mail text at x 200 may remain.
        for (const auto& c : list)
            QVERIFY2(c.from.y() < 270 || c.from.x() == 200, qPrintable(c.text));
        // With e-mail switched off as well, no text is left in the footer.
        v.chkEmail = false;
        preview::drawOverview(canvas, v, folder.file("stlogo.bmp"));
        list = texts(canvas);
        QVERIFY(std::none_of(list.begin(), list.end(), [](const auto& c) { return c.from.y() > 270; }));
        // The footer line is drawn whatever the switches say.
        QCOMPARE(canvas.page(0).commands.at(1).kind, platform::PreviewCommand::Line);

        // A missing logo ends the drawing: the canvas shows one empty page and is not left frozen.
        QVERIFY_THROWS_EXCEPTION(platform::FileOpenError,
                                 preview::drawOverview(canvas, v, folder.file("fehlt.bmp")));
        QCOMPARE(canvas.pageCount(), 1);
        QVERIFY(canvas.page(0).commands.empty());
        QVERIFY(!canvas.updating());
    }

    // The overview lists the grid's rows between header and footer and leaves the grid alone.
    void overviewReadsTheGridUnchanged()
    {
        Windows w;
        // Row 0 of the grid is the header and the last row is the footer; only the rows between
        // them count as payments.
        platform::StringGrid* grid = kontavo->az_grid;
        QCOMPARE(preview::OverviewValues::fromWindows().payments.size(), 0); // header and footer only
        grid->setRowCount(4);
        grid->setCell(0, 1, "1");
        grid->setCell(1, 1, "1000,00");
        grid->setCell(0, 2, "2");
        grid->setCell(1, 2, "2500,00");
        grid->setCell(1, 3, "3500,00");
        // With 4 rows, rows 1 and 2 are payments and row 3 is the footer, so its 3500,00 is not
        // listed. That gives two payments, the second one 2500,00.
        const auto v = preview::OverviewValues::fromWindows();
        QCOMPARE(v.payments.size(), 2);
        QCOMPARE(v.payments[1].amount, QStringLiteral("2500,00"));
        // With the header row alone nothing is listed, and fromWindows leaves the row count as it
        // was.
        grid->setRowCount(1);
        QCOMPARE(preview::OverviewValues::fromWindows().payments.size(), 0);
        QCOMPARE(grid->rowCount(), 1);
    }

    void toggleZoomAndClose()
    {
        Windows w;
        writeLogo(w.folder.file("stlogo.bmp"));
        Tprintvorschau& p = *printvorschau;
        // The overview canvas starts at zoom 60.
        QCOMPARE(p.gm2->zoom(), 60.0);
        // The first click switches to the overview: the button reads "Zurück" and the overview
        // panel replaces the invoice panel.
        p.btn_azClick();
        QVERIFY(p.overviewShown());
        QCOMPARE(p.btn_az->text(), QStringLiteral("Zurück"));
        QVERIFY(p.pn_az->isVisibleTo(&p) && !p.pn_rechnung->isVisibleTo(&p));
        QCOMPARE(p.gm2->pageCount(), 1);
        QVERIFY(!p.gm2->page(0).commands.empty());

        // Zoom steps on the overview: 60 -> 45; 350 -> 400 -> 400; "600" gives 400.
        p.bt_zom_minClick();
        QCOMPARE(p.gm2->zoom(), 45.0);
        // Item 3 sets the overview zoom to 300 and leaves the page view's screen resolution
        // untouched.
        p.cb_zoom->setCurrentIndex(3);
        const double screen = p.dtp_2View->screenDpm();
        p.cb_zoomChange();
        QCOMPARE(p.gm2->zoom(), 300.0);
        QCOMPARE(p.dtp_2View->screenDpm(), screen);
        p.bt_zom_plClick();
        QCOMPARE(p.gm2->zoom(), 350.0);
        p.bt_zom_plClick();
        QCOMPARE(p.gm2->zoom(), 400.0);
        p.bt_zom_plClick();
        QCOMPARE(p.gm2->zoom(), 400.0);
        // Item 4 is "600"; the overview zoom stays at its limit of 400.
        p.cb_zoom->setCurrentIndex(4);
        p.cb_zoomChange();
        QCOMPARE(p.gm2->zoom(), 400.0);
        // Render quality rests while the overview is shown.
        p.cb_zoom_render->setCurrentIndex(2);
        p.cb_zoom_renderChange();
        QVERIFY(!p.cb_zoom_render->isEnabled());

        // Back on the invoice page the same zoom item scales the page view.
        p.btn_azClick();
        QVERIFY(!p.overviewShown());
        QVERIFY(p.cb_zoom_render->isEnabled());
        p.cb_zoom->setCurrentIndex(3);
        p.cb_zoomChange();
        // Back on the invoice page, item 3 sets the screen resolution to 300 dots per inch in dots
        // per mm, rounded through float. The overview keeps 400.
        QCOMPARE(p.dtp_2View->screenDpm(), double(float(300 / 25.4)));
        QCOMPARE(p.gm2->zoom(), 400.0);
        p.cb_zoom_render->setCurrentIndex(1);
        p.cb_zoom_renderChange();
        // Render item 1 gives 100 dots per inch in dots per mm.
        QCOMPARE(p.dtp_2->renderDpm(), double(float(100 / 25.4)));
        const double zoom = p.dtp_2View->zoomPercent();
        p.bt_zom_plClick();
        // "+" on the page view multiplies its zoom percent by 1.1.
        QCOMPARE(p.dtp_2View->zoomPercent(), zoom * 1.1);
        // The zoom box names the zoom shown: "600" and "-" leave it empty, "+" brings "600" back.
        p.cb_zoom->setCurrentIndex(4);
        p.cb_zoomChange();
        p.dtp_2View->setZoomPercent(100);
        p.bt_zom_minClick();
        QCOMPARE(p.cb_zoom->currentText(), QString());
        p.bt_zom_plClick();
        QCOMPARE(p.cb_zoom->currentText(), QStringLiteral("600"));

        // Closing on the overview: the next show starts with the invoice page.
        kontavo->ed_netto->setText(QStringLiteral("25,00"));
        // While modal, the window switches to the overview and closes; the next show must start on
        // the invoice page again.
        testsupport::onNextModal([&](QWidget*) {
            p.btn_azClick();
            p.btn_printcloseClick();
        });
        p.showModal();
        QCOMPARE(p.btn_az->text(), QStringLiteral("AZ-Vorschau"));
        QVERIFY(p.pn_rechnung->isVisibleTo(&p) && !p.pn_az->isVisibleTo(&p));

        // The window closes by itself while "Drucken" is disabled.
        testsupport::onNextModal([&](QWidget*) { p.btn_print->setEnabled(false); });
        p.showModal();
        QVERIFY(!p.isVisible());
        p.btn_print->setEnabled(true);
    }

    // The printer box: the print system's printers, preset with its default printer, read when the
    // preview is first shown (not at start-up); a name chosen later stays as it is.
    void printerBox()
    {
        testsupport::ProgramFolder folder;
        // The print system offers "PDF" and "Buero", with "Buero" as its default.
        platform::PrintDialog::scriptPrinters({"PDF", "Buero"}, "Buero");
        workbench::createWindows();
        // (No form file here: showing reports it, the printer box is filled all the same.)
        const auto showPreview = [] {
            printvorschau->show();
            printvorschau->hide();
        };
        // Right after the windows are created the box is still empty.
        QVERIFY(printvorschau->cb_drucker->items().isEmpty());
        showPreview();
        QCOMPARE(printvorschau->cb_drucker->items(), QStringList({"PDF", "Buero"}));
        QCOMPARE(printvorschau->cb_drucker->text(), QStringLiteral("Buero"));
        // A name chosen by hand survives the next show.
        printvorschau->cb_drucker->setText(QStringLiteral("PDF"));
        showPreview();
        QCOMPARE(printvorschau->cb_drucker->text(), QStringLiteral("PDF"));
        workbench::destroyWindows();
        // With no printers, freshly created windows show an empty box.
        platform::PrintDialog::scriptPrinters({}, QString());
        workbench::createWindows();
        showPreview();
        QCOMPARE(printvorschau->cb_drucker->text(), QString());
        // Printers that appear later (the print service started after the program) are offered at
        // the next show, preset with the default printer.
        platform::PrintDialog::scriptPrinters({"PDF", "Buero"}, "Buero");
        showPreview();
        QCOMPARE(printvorschau->cb_drucker->text(), QStringLiteral("Buero"));
        workbench::destroyWindows();
    }
};

// QTEST_MAIN supplies main(), which runs every slot. The moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
