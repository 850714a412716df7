// Forms the user designs, over several days: laid out in the form designer, saved, the program
// ended and started again (every window destroyed and made anew in the same program folder), and
// used again in the designer, in the invoice preview and in its PDF file.
#include "designer/blddtp.h"
#include "designer/dtpfrm.h"
#include "designer/infoeig1.h"
#include "designer/pageitems.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/inifile.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pageview.h"
#include "platform/page/shapes.h"
#include "platform/page/textfont.h"
#include "preview/vorschau.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>

namespace {

using platform::PageShape;

// A program folder with the shipped files and the company data of a user who prints every line.
struct Program {
    testsupport::ProgramFolder folder;
    Program()
    {
        for (const char* name : {"lbl.dat", "stlogo.bmp", "cbx.dat"})
            QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/") + QLatin1String(name), folder.file(QLatin1String(name)));
        folder.writeLines(QStringLiteral("benutzer.ini"),
                          {"[Benutzerdaten]", "Name=Putz & Co", "[Bankdaten]", "Bank=Sparkasse Musterstadt",
                           "Kontoinhaber=Max Mustermann", "[Standard]", "Skonto=2", "Mwst=19", "Waehrung=Euro",
                           "[Checkboxen]", "Telefon=1", "Fax=1", "Handy=1", "Email=1", "Inhaber=1", "Steuer=1",
                           "Handel=1", "Web=1", "Bankinhaber=1", "Bank=1", "BLZ=1", "Kto=1", "Ustid=1"});
        start();
    }
    ~Program() { workbench::destroyWindows(); }

    void start()
    {
        workbench::createWindows();
        kontavo->inidatei_laden(); // as the main window's first show does
        frmdtp->makeControls();
        invoice(QStringLiteral("2,00"));
    }
    void restart()
    {
        workbench::destroyWindows();
        start();
    }
    // An invoice whose amounts show every amount item; the cash discount as given.
    static void invoice(const QString& skonto)
    {
        kontavo->ed_netto->setText(QStringLiteral("100,00"));
        kontavo->ed_skonto->setText(skonto);
        kontavo->ed_mwst->setText(QStringLiteral("19,00"));
        kontavo->ed_brutto->setText(QStringLiteral("117,00"));
        kontavo->ed_azsumme->setText(QStringLiteral("50,00"));
        kontavo->ed_endsumme->setText(QStringLiteral("67,00"));
    }
};

// What the page shows of one shape: its kind, box and (for texts) its text and font size.
struct Seen {
    QString kind;
    QRectF box;
    QString text;
    float fontSize = 0;
    bool picture = false;
    bool operator==(const Seen& o) const
    {
        return kind == o.kind && box == o.box && text == o.text && fontSize == o.fontSize && picture == o.picture;
    }
};

QString describe(const Seen& s)
{
    return QStringLiteral("%1 (%2, %3, %4 x %5) \"%6\" %7pt%8")
        .arg(s.kind)
        .arg(s.box.left())
        .arg(s.box.top())
        .arg(s.box.width())
        .arg(s.box.height())
        .arg(s.text)
        .arg(s.fontSize)
        .arg(s.picture ? QStringLiteral(" with picture") : QString());
}

Seen seen(const PageShape& shape)
{
    Seen s;
    s.kind = shape.kind();
    s.box = shape.docRect();
    if (auto* text = dynamic_cast<const platform::TextShape*>(&shape)) {
        s.text = text->text();
        s.fontSize = text->fontSize();
        if (text->autoSize())
            s.box.setSize(QSizeF()); // follows the text
    }
    if (auto* picture = dynamic_cast<const platform::BitmapShape*>(&shape))
        s.picture = !picture->picture().isNull();
    return s;
}

// The designer's page items by number, and the shapes drawn besides them in page order.
struct PageSeen {
    QMap<int, Seen> items;
    QVector<Seen> drawn;
};

PageSeen designerPage()
{
    PageSeen page;
    const platform::PageDocument& doc = *frmdtp->dtp_1;
    for (int n = 0; n < doc.shapeCount(); ++n) {
        const int item = frmdtp->pageItemOf(doc.shape(n));
        if (item >= 0)
            page.items.insert(item, seen(*doc.shape(n)));
        else
            page.drawn.append(seen(*doc.shape(n)));
    }
    return page;
}

// The shapes of a page from a given page index on.
QVector<Seen> shapesFrom(const platform::PageDocument& doc, int first)
{
    QVector<Seen> result;
    for (int n = first; n < doc.shapeCount(); ++n)
        result.append(seen(*doc.shape(n)));
    return result;
}

void compareDrawn(const QVector<Seen>& actual, const QVector<Seen>& expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(actual[i] == expected[i], qPrintable(describe(actual[i]) + " / " + describe(expected[i])));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Drags a rectangle on the designer's page, as the insertion tools want it.
void drag(const QPointF& fromMm, const QPointF& toMm)
{
    platform::PageView* view = frmdtp->dtp_1View;
    QTest::mousePress(view, Qt::LeftButton, {}, view->toPixel(fromMm).toPoint());
    QTest::mouseMove(view, view->toPixel((fromMm + toMm) / 2).toPoint());
    QTest::mouseMove(view, view->toPixel(toMm).toPoint());
    QTest::mouseRelease(view, Qt::LeftButton, {}, view->toPixel(toMm).toPoint());
}

// A picture of three coloured bars, for a picture shape.
void writePicture(const QString& path)
{
    QImage picture(60, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 20; ++y)
            picture.setPixelColor(x, y, x < 20 ? Qt::red : x < 40 ? Qt::green : Qt::blue);
    QVERIFY(picture.save(path, "BMP"));
}

} // namespace

class TestDesignedForms : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        platform::MessageBox::clear();
        platform::FileDialog::clear();
    }

    // "Standard  Formular", "Speichern als Formular", a restart, "Weiteres Formular öffnen": every
    // item comes back where it was. A logo that is not there or cannot be read leaves only the
    // picture out, and the user is told which file it was.
    void furtherFormOpensWhole_data()
    {
        QTest::addColumn<QString>("logo"); // what "Logo" of item 53 names; "-" as the program wrote it
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("told");
        QTest::newRow("as saved") << "-" << true << false;
        QTest::newRow("empty, as older versions wrote it") << "" << false << false;
        QTest::newRow("no such file") << "fehlt.bmp" << false << true;
        QTest::newRow("no picture") << "kaputt.bmp" << false << true;
        QTest::newRow("a folder") << "." << false << true;
    }
    void furtherFormOpensWhole()
    {
        QFETCH(QString, logo);
        QFETCH(bool, picture);
        QFETCH(bool, told);
        Program program;
        frmdtp->StandardFormular1Click();
        frmdtp->dtp_1View->resize(frmdtp->dtp_1View->sizeHint());
        frmdtp->bt_kreisClick();
        drag(QPointF(20, 190), QPointF(60, 200));
        const PageSeen before = designerPage();
        QCOMPARE(before.items.size(), designer::kPageItemCount);
        QCOMPARE(before.drawn.size(), 1);
        const QString form = program.folder.file("meinformular.for");
        platform::FileDialog::scriptAnswer(form);
        frmdtp->m_save->trigger();
        QCOMPARE(platform::IniFile(form).ReadString("AText53", "Logo", QString()), program.folder.file("stlogo.bmp"));
        writeFile(program.folder.file("kaputt.bmp"), "BM kein Bild");
        QString named;
        if (logo != "-") {
            named = logo.isEmpty() ? QString() : program.folder.file(logo);
            platform::IniFile(form).WriteString("AText53", "Logo", named);
        }

        program.restart();
        platform::FileDialog::scriptAnswer(form);
        platform::runHandler([] { frmdtp->WeiteresFormularffnen1Click(); });
        const PageSeen after = designerPage();
        for (int n : before.items.keys())
            QVERIFY2(after.items.contains(n), qPrintable(QString::number(n)));
        for (int n = 0; n < designer::kPageItemCount; ++n) {
            Seen expected = before.items[n];
            Seen actual = after.items[n];
            if (designer::pageItem(n).group != designer::ItemGroup::Caption)
                expected.text = actual.text = QString(); // values are the invoice's of the day
            if (n >= 47 && n <= 52)
                expected.box.setSize(actual.box.size()); // further forms keep no amount box
            if (n == 53)
                expected.picture = picture;
            QVERIFY2(actual == expected, qPrintable(QString::number(n) + ": " + describe(actual) + " / " + describe(expected)));
        }
        compareDrawn(after.drawn, before.drawn);
        if (told) {
            QCOMPARE(int(platform::MessageBox::asked().size()), 1);
            const QString message = platform::MessageBox::lastText();
            QVERIFY2(message.contains("\"" + named + "\"") && message.contains(QStringLiteral("kann nicht gelesen werden")),
                     qPrintable(message));
        } else {
            QVERIFY2(platform::MessageBox::asked().empty(), qPrintable(platform::MessageBox::lastText()));
        }
    }

    // Shapes drawn with the designer's tools come back after a restart in the designer, in the
    // invoice preview and in the preview's PDF file, and again after a second save and restart.
    void drawnShapesComeBack()
    {
        Program program;
        frmdtp->StandardFormular1Click();
        platform::PageView* view = frmdtp->dtp_1View;
        view->resize(view->sizeHint());
        frmdtp->bt_rectClick();
        drag(QPointF(20, 190), QPointF(80, 210));
        frmdtp->bt_lineClick();
        drag(QPointF(20, 215), QPointF(120, 215));
        frmdtp->bt_kreisClick();
        drag(QPointF(130, 190), QPointF(160, 210));
        frmdtp->bt_textClick();
        QTest::mouseClick(view, Qt::LeftButton, {}, view->toPixel(QPointF(30, 120)).toPoint());
        auto* drawnText = dynamic_cast<platform::TextShape*>(frmdtp->dtp_1->shape(frmdtp->dtp_1->shapeCount() - 1));
        QVERIFY(drawnText);
        drawnText->setText(QStringLiteral("Zahlbar ohne Abzug"));
        drawnText->setFontSize(14);
        const QString bars = program.folder.file("balken.bmp");
        writePicture(bars);
        platform::FileDialog::scriptAnswer(bars);
        frmdtp->bt_bild->click();
        drag(QPointF(160, 120), QPointF(190, 130));
        const PageSeen designed = designerPage();
        QCOMPARE(designed.drawn.size(), 5);
        frmdtp->m_saveStandard->trigger();
        QCOMPARE(platform::IniFile(program.folder.file("mstand.ini")).ReadInteger("Shapecount", "ShapeCount", 0), 70);

        for (int day = 0; day < 2; ++day) {
            program.restart();
            frmdtp->FormShow(); // what showing the designer does
            QVERIFY2(platform::MessageBox::asked().empty(), qPrintable(platform::MessageBox::lastText()));
            const PageSeen reopened = designerPage();
            compareDrawn(reopened.drawn, designed.drawn);
            QCOMPARE(reopened.items.keys(), designed.items.keys());
            auto* picture = dynamic_cast<platform::BitmapShape*>(frmdtp->dtp_1->shape(69));
            QVERIFY(picture);
            QCOMPARE(picture->picture().pixelColor(30, 10), QColor(Qt::green));
            // The shape list offers them again (pictures have no entry), each finding its shape.
            QStringList entries;
            for (int i = 0; i < frmdtp->lb_shape->count(); ++i) {
                if (frmdtp->lb_shape->item(i)->isHidden())
                    continue;
                entries << frmdtp->lb_shape->item(i)->text();
                QVERIFY(frmdtp->shapeOfEntry(frmdtp->lb_shape->item(i)));
            }
            QCOMPARE(entries, QStringList({"Rechteck_65", "Linie_66", "Kreis_67", "Text_68"}));

            // The invoice page of the preview carries them behind its items.
            printvorschau->FormShow();
            const platform::PageDocument& page = *printvorschau->dtp_2;
            compareDrawn(shapesFrom(page, page.shapeCount() - 5), designed.drawn);
            frmdtp->m_saveStandard->trigger(); // and saving the reopened form keeps them
        }

        // The PDF of the preview's page shows the drawn text.
        if (testsupport::runProgram("pdftotext", {"-v"}).isNull() && QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        platform::PrintDialog::scriptPrinters({}, QString());
        const QString pdf = program.folder.file("rechnung.pdf");
        platform::MessageBox::scriptConfirm(true);
        platform::FileDialog::scriptAnswer(pdf);
        printvorschau->btn_printClick();
        const QString text = testsupport::runProgram("pdftotext", {"-layout", pdf, "-"});
        QVERIFY2(text.contains(QStringLiteral("Zahlbar ohne Abzug")), qPrintable(text));
    }

    // The standard form as saved can be changed after a restart and saved again as the standard
    // form; items that the invoice of the day leaves out (a cash discount below "0,00") keep what
    // was saved for them.
    void standardFormIsChangedAndSavedAgain()
    {
        Program program;
        frmdtp->StandardFormular1Click();
        frmdtp->dtp_1->shape(48)->setDocLeft(140); // the cash-discount amount
        frmdtp->m_saveStandard->trigger();

        program.restart();
        Program::invoice(QStringLiteral("-1,00")); // a cash discount below "0,00" on this invoice
        frmdtp->FormShow();
        frmdtp->AktuellesFormular1Click();
        QVERIFY(!frmdtp->dtp_1->isReadOnly());
        QCOMPARE(frmdtp->dtp_1->viewMode(), platform::PageDocument::ViewMode::Edit);
        QVERIFY(frmdtp->m_saveStandard->isEnabled());
        const PageSeen loaded = designerPage();
        QVERIFY(!loaded.items.contains(48) && !loaded.items.contains(19));
        // The user moves the invoice number with the mouse and saves.
        platform::PageView* view = frmdtp->dtp_1View;
        view->resize(view->sizeHint());
        PageShape* rechnr = nullptr;
        for (int n = 0; n < frmdtp->dtp_1->shapeCount(); ++n)
            if (frmdtp->pageItemOf(frmdtp->dtp_1->shape(n)) == 26)
                rechnr = frmdtp->dtp_1->shape(n);
        QVERIFY(rechnr);
        const QPointF grip = rechnr->docRect().center();
        drag(grip, grip + QPointF(-20, 4));
        QCOMPARE(rechnr->docLeft(), 138.0f); // the corner snapped to the 2 mm grid
        frmdtp->m_saveStandard->trigger();

        program.restart();
        frmdtp->FormShow();
        const PageSeen again = designerPage();
        QCOMPARE(again.items.size(), designer::kPageItemCount);
        QCOMPARE(again.items[26].box.left(), 138.0);
        QCOMPARE(again.items[48].box.left(), 140.0);
        QCOMPARE(again.items[19].kind, QStringLiteral("text"));
    }

    // "Bild Qualität" in the form designer, the logo designer and the invoice preview: at "50" the
    // page is rendered coarser than the screen (blocks of two by two equal pixels at the views'
    // 96 dpi), at "600" finer than the screen and shown smoothed.
    void renderQualityInEveryWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("Formular") << "frmdtp";
        QTest::newRow("Logo") << "logo";
        QTest::newRow("Vorschau") << "printvorschau";
    }
    void renderQualityInEveryWindow()
    {
        QFETCH(QString, window);
        Program program;
        QComboBox* quality = nullptr;
        platform::PageView* view = nullptr;
        frmdtp->StandardFormular1Click();
        if (window == "frmdtp") {
            quality = frmdtp->cb_zoom_render;
            view = frmdtp->dtp_1View;
        } else if (window == "logo") {
            logo->makeControls();
            auto* text = logo->dtp_bild->addShape(std::make_unique<platform::TextShape>());
            text->setText(QStringLiteral("Putz & Co"));
            text->setFontSize(40);
            quality = logo->cb_zoom_render;
            view = logo->dtp_bildView;
        } else {
            frmdtp->m_saveStandard->trigger();
            printvorschau->FormShow();
            quality = printvorschau->cb_zoom_render;
            view = printvorschau->dtp_2View;
        }
        view->resize(view->sizeHint());
        const auto shownAt = [&](const QString& entry) {
            quality->setCurrentIndex(quality->findText(entry));
            emit quality->activated(quality->currentIndex());
            return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage coarse = shownAt(QStringLiteral("50"));
        const QImage fine = shownAt(QStringLiteral("600"));
        QVERIFY(coarse != fine);
        // The page without its shapes: grid and margins, drawn at the screen's own resolution.
        const platform::Page& shapes = *view->document()->currentPage();
        for (int n = 0; n < shapes.shapeCount(); ++n)
            shapes.shape(n)->setVisible(false);
        const QImage ground = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Pixels on the diagonal of one rendered pixel at "50", where the ground is alike, and those
        // that differ.
        const QRect page = view->pageRect().toAlignedRect().adjusted(0, 0, -2, -2);
        int coarseSplit = 0, fineSplit = 0;
        for (int y = page.top(); y < page.bottom(); y += 2) {
            for (int x = page.left(); x < page.right(); x += 2) {
                if (ground.pixel(x, y) != ground.pixel(x + 1, y + 1))
                    continue;
                coarseSplit += coarse.pixel(x, y) != coarse.pixel(x + 1, y + 1);
                fineSplit += fine.pixel(x, y) != fine.pixel(x + 1, y + 1);
            }
        }
        QCOMPARE(coarseSplit, 0);
        QVERIFY(fineSplit > 50);
    }

    // The default form's footer: three columns of captions and values, each value clear of its
    // caption and of the next column, for company data of ordinary length.
    void defaultFooterCaptionsAndValuesSideBySide()
    {
        Program program;
        const QStringList sample = {"0170 1234567", "0170 1234567", "0170 1234567", "info@mustermann-bau.de",
                                    "www.mustermann-bau.de", "123/456/78901", "HRB 12345 Musterstadt",
                                    "Max Mustermann", "Max Mustermann", "Sparkasse Musterstadt", "370 501 98",
                                    "DE12 3705 0198 0012 3456 78"};
        // Footer rows: caption item, value item, the left edge of the next column (or the page's
        // right margin).
        struct Pair {
            int caption, value;
            float limit;
        };
        const Pair pairs[] = {{14, 37, 76}, {15, 38, 76}, {16, 39, 76}, {17, 40, 76}, {11, 34, 142},
                              {12, 35, 142}, {13, 36, 142}, {9, 32, 200}, {10, 33, 200}, {63, 64, 200}};
        for (const Pair& p : pairs) {
            const designer::PageItem& caption = designer::pageItem(p.caption);
            const designer::PageItem& value = designer::pageItem(p.value);
            QCOMPARE(caption.top, value.top);
            const QSizeF captionSize = platform::measureText(QString::fromUtf8(caption.caption), QStringLiteral("arial"),
                                                             caption.fontSize * 25.4f / 72, platform::FontStyleFlag::Bold);
            QVERIFY2(caption.left + captionSize.width() + 1 < value.left,
                     qPrintable(QString::fromUtf8(caption.caption) + " reaches " + QString::number(caption.left + captionSize.width())));
            const QString text = p.value == 64 ? QStringLiteral("DE123456789") : sample[p.value - 29];
            const QSizeF valueSize = platform::measureText(text, QStringLiteral("arial"), value.fontSize * 25.4f / 72,
                                                           platform::FontStyleFlag::Bold);
            QVERIFY2(value.left + valueSize.width() < p.limit, qPrintable(text));
        }
    }
};

QTEST_MAIN(TestDesignedForms)
#include "tst_designedforms.moc"
