/*
 * Tests for the logo designer window Tlogo, driven the way a user would drive it: buttons are
 * clicked, combo box and colour selector signals are emitted, and mouse events are sent to the
 * page view. The dialogs are scripted, so each test queues answers and then reads back which
 * questions were asked. Every test builds a Fixture, which holds a fresh program folder and a new
 * window. The test then checks the window's page document through its shapes, their serialized
 * properties, the undo count and the exact file bytes. The later tests save and load design files,
 * picture files and the standard logo inside that folder.
 */
#include "designer/blddtp.h"
#include "designer/formbuild.h"
#include "designer/konst.h"
#include "designer/designertables.h"
#include "designer/dtpfrm.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/help.h"
#include "platform/page/documentfile.h"
#include "platform/page/pageclipboard.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pageview.h"
#include "platform/page/polygontext.h"
#include "platform/page/shapes.h"
#include "platform/page/wincolor.h"
#include "platform/toolselector.h"
#include "testsupport.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include "platform/controls.h"
#include <QFrame>
#include <QImageReader>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using namespace platform;

namespace {

// Colour values used as scripted colour-dialog answers and as a selector's preset colour; the
// tests only compare them for equality, so it shows which shape property received which value.
constexpr int kRed = 0x0000FF;
constexpr int kGreen = 0x00FF00;
// Font name given to every text-based shape that Fixture::add creates.
const QString kFont = QStringLiteral("Liberation Sans");

// A fresh window on a fresh program folder with scripted dialogs.
struct Fixture {
    // Declared before window, so the program folder exists before the window is constructed and is
    // removed only after the window is destroyed, because members are built in declaration order
    // and destroyed in reverse.
    testsupport::ProgramFolder folder;
    Tlogo window;
    // The window's page document; every shape the tests add or inspect lives here.
    PageDocument& page() { return *window.dtp_bild; }

    // Builds the window's controls, then resets the four scripted dialogs; tests that count
    // asked() entries or read lastText() depend on this reset happening per fixture.
    Fixture()
    {
        window.makeControls();
        FileDialog::clear();
        ColorDialog::clear();
        TextDialog::clear();
        MessageBox::clear();
    }

    // Adds a default shape of type T to the page, which takes ownership through the unique_ptr,
    // and returns a raw pointer valid while the page keeps the shape. The shape is placed at
    // left/top in millimetres, 10 and 5 by default. add itself does not select it, so tests call
    // select when a command needs a target.
    template <class T>
    T* add(float left = 10, float top = 5)
    {
        auto* shape = page().addShape(std::make_unique<T>());
        shape->setDocLeft(left);
        shape->setDocTop(top);
        // Compile-time branch: setFontName and setText exist only on TextBaseShape descendants, so
        // any other T must not compile these calls.
        if constexpr (std::is_base_of_v<TextBaseShape, T>) {
            shape->setFontName(kFont);
            shape->setText(QStringLiteral("Logo"));
        }
        return shape;
    }
    // Replaces the selection with the given shapes in list order; order matters because window
    // commands act on either the first or the last selected shape.
    void select(std::initializer_list<PageShape*> shapes)
    {
        page().clearSelection();
        for (PageShape* s : shapes)
            page().select(s);
    }
    // Millimetre point to view pixel through the view's own mapping, so clicks follow the current
    // zoom; toPoint rounds to the nearest whole pixel.
    QPoint pixel(double xMm, double yMm) { return window.dtp_bildView->toPixel(QPointF(xMm, yMm)).toPoint(); }
    // A click on the page at a point in millimetres.
    void clickAt(double xMm, double yMm) { QTest::mouseClick(window.dtp_bildView, Qt::LeftButton, {}, pixel(xMm, yMm)); }
    // A drag on the page from one point to another.
    void dragOn(QPointF from, QPointF to)
    {
        QWidget* view = window.dtp_bildView;
        QTest::mousePress(view, Qt::LeftButton, {}, pixel(from.x(), from.y()));
        QTest::mouseMove(view, pixel((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        QTest::mouseMove(view, pixel(to.x(), to.y()));
        QTest::mouseRelease(view, Qt::LeftButton, {}, pixel(to.x(), to.y()));
    }
    // QComboBox::setCurrentIndex does not emit activated, which Qt sends only for user choices, so
    // the signal is emitted by hand to run the window's handler; choosing the entry already
    // current still emits it.
    void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
};

// Chooses an entry of a colour selector as the user does.
void pick(designer::ColourSelector* selector, int entry)
{
    // As in Fixture::choose, setting the index alone would not reach the window's handler, so
    // activated is emitted explicitly with the same entry.
    selector->setCurrentIndex(entry);
    emit selector->activated(entry);
}

// Reads only the image header through QImageReader; gives an invalid QSize when the file is
// missing or not a readable image.
QSize bitmapSize(const QString& path) { return QImageReader(path).size(); }

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies rows to the slot of
// the same name, which then runs once per row.
class TestLogo : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the shape kinds registered here are available to every
    // test.
    void initTestCase() { registerOwnShapeKinds(); }
    // Runs after every test and empties the shape clipboard, so a copy or cut made in one test
    // cannot be pasted in another.
    void cleanup() { clearShapeClipboard(); }

    // State right after construction: a 210 x 40 mm page rendered at 150 dots per inch, which is
    // 150 / 25.4 ≈ 5.906 dots per millimetre, shown at 100 % zoom.
    void startValues()
    {
        Fixture f;
        Tlogo& w = f.window;
        QCOMPARE(w.objectName(), QStringLiteral("logo"));
        QCOMPARE(w.windowTitle(), QStringLiteral("FirmenLogo - Einstellung oder Erstellen"));
        QCOMPARE(w.size(), QSize(561, 412));
        QCOMPARE(f.page().pageWidth(), 210.0f);
        QCOMPARE(f.page().pageHeight(), 40.0f);
        QCOMPARE(f.page().renderDpm(), 150 / 25.4);
        QCOMPARE(w.dtp_bildView->zoomPercent(), 100.0);
        // These five combo boxes start with no entry chosen, index -1.
        for (QComboBox* box : {w.cb_fontsize, w.cb_zoom, w.cb_zoom_render, w.cb_bildgroesse, w.cb_grad})
            QCOMPARE(box->currentIndex(), -1);
        // Entry 1 of the 14 pen widths is the half-point entry listed in penWidthEntries_data.
        QCOMPARE(w.cb_penbreite->currentIndex(), 1);
        QCOMPARE(w.cb_penbreite->count(), 14);
        QCOMPARE(w.brStyle->currentText(), QStringLiteral("volles"));
        QCOMPARE(w.trb_alpha->value(), 255);
        QCOMPARE(w.fullfarbe->color, winRgb(0, 255, 0));
        QCOMPARE(w.linecolor->color, 0);
        QCOMPARE(w.textColor2->color, 0);
        QCOMPARE(w.sp_grad->minimum(), -360);
        QCOMPARE(w.sp_grad->maximum(), 360);
        QCOMPARE(w.sp_pen->value(), 1);
        QCOMPARE(w.ed_shapetext->text(), QStringLiteral("Text eingeben"));
        QCOMPARE(w.sp_kurve->value(), 10);
        QCOMPARE(w.sp_wavy_L->value(), 20);
        QCOMPARE(w.sp_wavy_am->value(), 2);
        QCOMPARE(w.sp_width->value(), 4);
        QCOMPARE(w.sp_height->value(), 5);
        // Both effect panels start hidden and disabled; panelsFollowTheFirstSelected checks when
        // they change.
        for (QWidget* panel : {static_cast<QWidget*>(w.pn_shape), static_cast<QWidget*>(w.pn_shape2)})
            QVERIFY(panel->isHidden() && !panel->isEnabled());
        // The three own-shape tools stay hidden and disabled, yet their handlers still place
        // shapes, as toolsMakeTheirShapes checks for the pentagon.
        for (QToolButton* own : {w.bt_drei, w.bt_pentagon, w.bt_line2})
            QVERIFY(own->isHidden() && !own->isEnabled());
        QCOMPARE(w.buttonGroup().size(), 17);
        // The edit menu has 15 entries, matching the indices 0 to 14 passed to btn_editSelect in
        // editMenu and stackingEntries.
        QCOMPARE(w.btn_edit->items().size(), 15);
        QCOMPARE(w.bt_sptext->items(),
                 QStringList({QStringLiteral("Kurven Text"), QStringLiteral("Projekt Text"), QStringLiteral("Wellen Text")}));
        // Both selectors shown here end in a more-colours entry at index 41, each with its own
        // caption.
        QCOMPARE(w.textColor2->count(), 42);
        QCOMPARE(w.textColor2->itemText(41), QStringLiteral("Andere Farben"));
        QCOMPARE(w.fullfarbe->itemText(41), QStringLiteral("More Colors..."));
    }

    // Checking one tool button unchecks the one checked before, a second click on the checked
    // button releases it, and bt_sptextClick leaves no button of the group checked.
    void buttonGroupSetsTheOthersUp()
    {
        Fixture f;
        Tlogo& w = f.window;
        w.bt_rect->click();
        QVERIFY(w.bt_rect->isChecked());
        w.btn_fett->click();
        QVERIFY(w.btn_fett->isChecked());
        QVERIFY(!w.bt_rect->isChecked());
        w.btn_fett->click(); // up again by its own click
        QVERIFY(!w.btn_fett->isChecked());
        w.bt_kreis->click();
        w.bt_sptextClick();
        for (QToolButton* b : w.buttonGroup())
            QVERIFY(!b->isChecked());
    }

    // The eight entries of cb_bildgroesse and the page size each sets, width by height in
    // millimetres.
    void pageSizes_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QSizeF>("size"); // width x height
        const QSizeF sizes[] = {{210, 40}, {105, 40}, {40, 40}, {210, 30}, {105, 30}, {30, 30}, {210, 25}, {210, 20}};
        for (int i = 0; i < 8; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i << sizes[i];
    }
    void pageSizes()
    {
        QFETCH(int, item);
        QFETCH(QSizeF, size);
        Fixture f;
        // Entry 2 comes first so the page is no longer at its start size of 210 x 40; without it,
        // row 0 would pass even if choosing did nothing. Row 2 chooses the same entry twice.
        f.choose(f.window.cb_bildgroesse, 2); // something else first
        f.choose(f.window.cb_bildgroesse, item);
        QCOMPARE(QSizeF(f.page().pageWidth(), f.page().pageHeight()), size);
    }

    void zoomAndRenderResolution()
    {
        Fixture f;
        Tlogo& w = f.window;
        // Entry 3 is the 300 entry: 300 / 25.4 = 11.8110236... dots per millimetre, stored as
        // float, hence the float round trip and the six-decimal text 11.811024.
        f.choose(w.cb_zoom, 3);
        QCOMPARE(w.dtp_bildView->screenDpm(), double(float(300 / 25.4)));
        QCOMPARE(QString::number(w.dtp_bildView->screenDpm(), 'f', 6), QStringLiteral("11.811024"));
        // Entry 0 sets the page's render resolution, 50 / 25.4 ≈ 1.9685 per millimetre as float,
        // apart from the screen zoom.
        f.choose(w.cb_zoom_render, 0);
        QCOMPARE(f.page().renderDpm(), double(float(50 / 25.4)));
        // Each minus click divides the zoom by 1.1: 100 / 1.1 = 90.909..., shown as 90.91.
        w.bt_zom_min->click();
        QCOMPARE(QString::number(w.dtp_bildView->zoomPercent(), 'f', 2), QStringLiteral("90.91"));
        QCOMPARE(w.cb_zoom->currentText(), QString()); // no entry names the zoom shown
        // Second step: 90.909 / 1.1 = 82.645, shown as 82.64.
        w.bt_zom_min->click();
        QCOMPARE(QString::number(w.dtp_bildView->zoomPercent(), 'f', 2), QStringLiteral("82.64"));
        // Plus multiplies by 1.1, so one click gives 90.91 again and a second returns to 100 %,
        // where the combo box once more shows its 300 entry.
        w.bt_zom_pl->click();
        QCOMPARE(QString::number(w.dtp_bildView->zoomPercent(), 'f', 2), QStringLiteral("90.91"));
        w.bt_zom_pl->click();
        QCOMPARE(w.cb_zoom->currentText(), QStringLiteral("300"));
    }

    // Each tool hands its shape to the page: a click places it with its own size, a drag gives
    // it the dragged rectangle (snapped to the 2 mm grid).
    void toolsMakeTheirShapes()
    {
        Fixture f;
        Tlogo& w = f.window;
        // Clicking a tool only arms an insertion; nothing is on the page until the click at 20,
        // 10.
        w.bt_text->click();
        QCOMPARE(f.page().shapeCount(), 0);
        // A plain click puts the text's top-left corner at the clicked point and makes it the only
        // selected shape.
        f.clickAt(20, 10);
        auto* text = dynamic_cast<TextShape*>(f.page().shape(0));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Doppelklick"));
        QCOMPARE(text->docLeft(), 20.0f);
        QCOMPARE(text->docTop(), 10.0f);
        QCOMPARE(f.page().selectedShapes(), QList<PageShape*>({text}));
        w.bt_line->click();
        // The drag corners are even millimetres, so the 2 mm grid keeps them: width 70 - 30 = 40,
        // height 30 - 4 = 26.
        f.dragOn(QPointF(30, 4), QPointF(70, 30));
        auto* line = dynamic_cast<LineShape*>(f.page().shape(1));
        QVERIFY(line);
        QCOMPARE(line->docRect(), QRectF(30, 4, 40, 26));
        QCOMPARE(line->lineWidth(), 1.0f);
        QCOMPARE(line->fillColor(), 0xFF0000);
        w.bt_r_rect->click();
        f.dragOn(QPointF(80, 4), QPointF(120, 30));
        auto* round = dynamic_cast<RoundRectShape*>(f.page().shape(2));
        // A rounded rectangle from its tool starts unfilled, with a 10 x 10 corner.
        QVERIFY(round && !round->useFill());
        QCOMPARE(round->cornerWidth(), 10.0f);
        QCOMPARE(round->cornerHeight(), 10.0f);
        // Entry 0 of the special-text menu is curved text; choosing it shows and enables the
        // effect panel before anything is placed.
        w.bt_sptext->choose(0);
        QVERIFY(w.pn_shape->isEnabled() && !w.pn_shape->isHidden());
        f.clickAt(130, 4);
        auto* curved = dynamic_cast<CurvedText*>(f.page().shape(3));
        QVERIFY(curved);
        // Curved text takes its text from ed_shapetext and its angle from sp_kurve, which still
        // hold their start values.
        QCOMPARE(curved->text(), QStringLiteral("Text eingeben"));
        QCOMPARE(curved->curveAngle(), 10.0f);
        w.bt_sptext->choose(2);
        f.clickAt(130, 20);
        auto* wavy = dynamic_cast<WavyText*>(f.page().shape(4));
        QVERIFY(wavy);
        // Wavy text takes sp_wavy_L and sp_wavy_am, 20 and 2, as its X wave.
        QCOMPARE(wavy->waveX().waveLength, 20.0f);
        QCOMPARE(wavy->waveX().amplitude, 2.0f);
        // Projective text is armed but not placed, so the next tool click can be checked to
        // replace it.
        w.bt_sptext->choose(1);
        w.bt_kreis->click(); // a new hand-over gives up the pending special text
        f.dragOn(QPointF(170, 4), QPointF(200, 30));
        QVERIFY(dynamic_cast<EllipseShape*>(f.page().shape(5)));
        w.bt_sptext->choose(1);
        // Projective text is armed again and placed; shapes 0 to 6 are the seven insertions in
        // order.
        f.clickAt(2, 30);
        QVERIFY(dynamic_cast<ProjectiveText*>(f.page().shape(6)));
        // Each insertion is one step of the history.
        QCOMPARE(f.page().undoCount(), 7);
        // A cancelled picture dialog inserts nothing; a picture that does not read leaves the page.
        FileDialog::scriptAnswer(std::nullopt);
        w.bt_bild->click();
        QFile junk(f.folder.file("kaputt.png"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // Bytes that are no image under a .png name, so only reading the picture can reject it.
        junk.write("kein Bild");
        junk.close();
        FileDialog::scriptAnswer(junk.fileName());
        w.bt_bild->click();
        // After the failed read no insertion is armed and the page still holds seven shapes.
        QVERIFY(!w.dtp_bildView->insertionPending());
        QCOMPARE(f.page().shapeCount(), 7);
        QVERIFY(MessageBox::lastText().contains(QStringLiteral("kann nicht gelesen werden")));
        // asked() records every dialog shown; back() is the latest, here the second picture
        // dialog.
        QCOMPARE(FileDialog::asked().back().title, QStringLiteral("Bild Öffnen"));
        // A picture that reads is placed where the user drags.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(f.folder.file("bild.png")));
        FileDialog::scriptAnswer(f.folder.file("bild.png"));
        w.bt_bild->click();
        // The drag sets the picture's box, 170 - 150 = 20 by 38 - 30 = 8 mm, regardless of the
        // file's 20 x 10 pixels.
        f.dragOn(QPointF(150, 30), QPointF(170, 38));
        auto* bitmap = dynamic_cast<BitmapShape*>(f.page().shape(7));
        QVERIFY(bitmap);
        QCOMPARE(bitmap->docRect(), QRectF(150, 30, 20, 8));
        // The hidden own-shape tools keep their handlers.
        w.bt_pentagonClick();
        f.dragOn(QPointF(100, 30), QPointF(110, 38));
        auto* pentagon = dynamic_cast<TmyPentagonShape*>(f.page().shape(8));
        QVERIFY(pentagon);
        QCOMPARE(pentagon->docRect(), QRectF(100, 30, 10, 8));
        QCOMPARE(pentagon->BrushColor, winRgb(255, 255, 0));
    }

    // Which shape each command acts on: the first or the last selected one, and only when it is
    // of the command's kind. The selection is a rectangle first and a text last.
    void firstOrLastSelected_data()
    {
        // Each row names a command and whether it should change the text, selected last, and the
        // rectangle, selected first. A text command aimed at the first selected changes nothing,
        // because that shape is the rectangle. Rows where both values are false also expect no
        // undo step.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("textChanged");
        QTest::addColumn<bool>("rectChanged");
        QTest::newRow("font name: first") << "font" << false << false;
        QTest::newRow("font size: first") << "size" << false << false;
        QTest::newRow("text colour: first") << "textcolor" << false << false;
        QTest::newRow("bold: first") << "bold" << false << false;
        QTest::newRow("italic: first") << "italic" << false << false;
        QTest::newRow("underline: last") << "underline" << true << false;
        QTest::newRow("centre: last") << "centre" << true << false;
        QTest::newRow("fill colour: first") << "fill" << false << true;
        QTest::newRow("line colour: first polygon") << "linecolor" << false << true;
        QTest::newRow("alpha: first") << "alpha" << false << true;
        QTest::newRow("pen width entry: first") << "penwidth" << false << true;
        QTest::newRow("pen spin: first") << "pen" << false << true;
        QTest::newRow("angle spin: last") << "angle" << true << false;
        QTest::newRow("angle entry: last") << "grad" << true << false;
        // Pen style and fill pattern leave both shapes unchanged.
        QTest::newRow("pen style: nothing") << "penstyle" << false << false;
        QTest::newRow("pattern: nothing") << "pattern" << false << false;
    }
    void firstOrLastSelected()
    {
        QFETCH(QString, command);
        QFETCH(bool, textChanged);
        QFETCH(bool, rectChanged);
        Fixture f;
        Tlogo& w = f.window;
        auto* rect = f.add<RectangleShape>();
        auto* text = f.add<TextShape>(50);
        f.select({rect, text});
        // Snapshots of every written property; comparing the JSON before and after catches any
        // change without naming the property.
        QJsonObject textBefore, rectBefore;
        text->writeProperties(textBefore);
        rect->writeProperties(rectBefore);

        if (command == "font") {
            // Setting the font box is followed by an explicit FontboxSelect call, which applies
            // the font.
            w.Fontbox->setCurrentFont(QFont(QStringLiteral("Liberation Serif")));
            w.FontboxSelect();
        } else if (command == "size") {
            f.choose(w.cb_fontsize, 12);
        } else if (command == "textcolor") {
            pick(w.textColor2, 17);
        } else if (command == "bold") {
            w.btn_fett->click();
        } else if (command == "italic") {
            w.btn_kursiv->click();
        } else if (command == "underline") {
            w.btn_underline->click();
        } else if (command == "centre") {
            w.btn_textmitte->click();
        } else if (command == "fill") {
            pick(w.fullfarbe, 17);
        } else if (command == "linecolor") {
            pick(w.linecolor, 17);
        } else if (command == "alpha") {
            w.trb_alpha->setValue(100);
        } else if (command == "penwidth") {
            f.choose(w.cb_penbreite, 6);
        } else if (command == "pen") {
            w.sp_pen->setValue(7);
        } else if (command == "angle") {
            w.sp_grad->setValue(45);
        } else if (command == "grad") {
            f.choose(w.cb_grad, 0);
        } else if (command == "penstyle") {
            f.choose(w.cb_penstyle, 2);
        } else if (command == "pattern") {
            f.choose(w.brStyle, 3);
        }
        QJsonObject textAfter, rectAfter;
        text->writeProperties(textAfter);
        rect->writeProperties(rectAfter);
        QCOMPARE(textAfter != textBefore, textChanged);
        QCOMPARE(rectAfter != rectBefore, rectChanged);
        // One undo step whenever a shape changed, none otherwise.
        QCOMPARE(f.page().undoCount(), textChanged || rectChanged ? 1 : 0);
    }

    // No shape is selected, so every command below has no target.
    void nothingSelectedChangesNothing()
    {
        Fixture f;
        Tlogo& w = f.window;
        f.add<TextShape>();
        f.add<RectangleShape>();
        f.add<WavyText>();
        f.add<RoundRectShape>();
        // The whole document as file bytes, compared after all commands so that any change at all
        // fails the test.
        const QByteArray before = documentFileBytes(f.page());
        w.FontboxSelect();
        f.choose(w.cb_fontsize, 3);
        // The more-colours entries, which would open the colour dialog if there were a target.
        pick(w.textColor2, designer::kMoreColours);
        pick(w.fullfarbe, designer::kMoreColours);
        pick(w.linecolor, designer::kMoreColours);
        for (QToolButton* b : {w.btn_fett, w.btn_kursiv, w.btn_underline, w.btn_textlinks, w.btn_textmitte, w.btn_textrechts})
            b->click();
        w.trb_alpha->setValue(3);
        f.choose(w.cb_penbreite, 4);
        w.sp_pen->setValue(9);
        w.sp_grad->setValue(-360);
        f.choose(w.cb_grad, 4);
        w.ed_shapetext->setText(QStringLiteral("neu"));
        w.ed_shapetextExit();
        w.sp_kurve->setValue(99);
        w.sp_wavy_L->setValue(9);
        w.sp_wavy_am->setValue(9);
        w.sp_width->setValue(9);
        w.sp_height->setValue(9);
        w.btn_editSelect(5);  // Löschen
        w.btn_editSelect(13); // Alle Löschen
        QCOMPARE(documentFileBytes(f.page()), before);
        QCOMPARE(f.page().undoCount(), 0);
        QVERIFY(ColorDialog::asked().empty()); // no target, no dialog
    }

    // Font commands on a projective text that is the only selected shape, so it is both first and
    // last.
    void fontCommandsOnSpecialTexts()
    {
        Fixture f;
        Tlogo& w = f.window;
        auto* projective = f.add<ProjectiveText>();
        f.select({projective});
        ColorDialog::scriptAnswer(kRed);
        pick(w.textColor2, designer::kMoreColours);
        QCOMPARE(ColorDialog::asked().size(), size_t(1)); // one choice, one dialog
        QCOMPARE(projective->fontColor(), kRed);
        // The chosen colour also becomes the selector's own colour.
        QCOMPARE(w.textColor2->color, kRed);
        // Entry 15 is 72 pt, and 72 * 25.4 / 72 = 25.4 mm of font height.
        f.choose(w.cb_fontsize, 15); // "72"
        QCOMPARE(projective->fontHeight(), float(72 * 25.4 / 72));
        w.btn_kursiv->click();
        w.btn_fett->click(); // bold after italic: bold alone
        QCOMPARE(projective->fontStyle(), FontStyle(FontStyleFlag::Bold));
        w.btn_underline->click(); // special texts are not underlined
        QCOMPARE(projective->fontStyle(), FontStyle(FontStyleFlag::Bold));
    }

    // The new text says "Doppelklick": a double click on it asks for its text, one undo step.
    void doubleClickEditsTheText()
    {
        Fixture f;
        Tlogo& w = f.window;
        w.bt_text->click();
        f.clickAt(20, 10);
        auto* text = static_cast<TextShape*>(f.page().shape(0));
        TextDialog::scriptAnswer(QStringLiteral("Müller Bau\nMeisterbetrieb"));
        // 21, 11 lies 1 mm inside the text placed at 20, 10, so the double click hits it.
        QTest::mouseDClick(w.dtp_bildView, Qt::LeftButton, {}, f.pixel(21, 11));
        QCOMPARE(TextDialog::asked().size(), size_t(1));
        // The dialog opens holding the shape's current text.
        QCOMPARE(TextDialog::asked().front().text, QStringLiteral("Doppelklick"));
        QCOMPARE(text->text(), QStringLiteral("Müller Bau\nMeisterbetrieb"));
        // The text change is a single undo step back to Doppelklick.
        f.page().undo();
        QCOMPARE(text->text(), QStringLiteral("Doppelklick"));
        TextDialog::scriptAnswer(std::nullopt); // cancelled: unchanged
        // A cancelled dialog still counts as asked, which brings the count to 2 before the
        // rectangle.
        QTest::mouseDClick(w.dtp_bildView, Qt::LeftButton, {}, f.pixel(21, 11));
        QCOMPARE(text->text(), QStringLiteral("Doppelklick"));
        // On a rectangle nothing is asked.
        auto* rect = f.add<RectangleShape>(100, 5);
        f.select({rect});
        // 110, 10 lies inside the rectangle at 100, 5; the count staying at 2 shows that no dialog
        // opened for it.
        QTest::mouseDClick(w.dtp_bildView, Qt::LeftButton, {}, f.pixel(110, 10));
        QCOMPARE(TextDialog::asked().size(), size_t(2));
    }

    // A right alignment switches automatic sizing off, and a later left alignment is applied too.
    void alignmentSwitchesAutoSizeOff()
    {
        Fixture f;
        auto* text = f.add<TextShape>();
        f.select({text});
        f.window.btn_textrechts->click();
        QVERIFY(!text->autoSize());
        QCOMPARE(text->alignment(), TextAlignment::Right);
        f.window.btn_textlinks->click();
        QCOMPARE(text->alignment(), TextAlignment::Left);
    }

    // One choice of "more colours" opens the colour dialog once, whichever shapes it colours; a
    // line takes the colour as its line colour too, so that the choice shows.
    void moreColoursAskOnce_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<std::optional<int>>("answer");
        // outline and fill are the line's expected colours afterwards; a cancelled dialog applies
        // the colour the selector already held, kGreen.
        QTest::addColumn<int>("outline");
        QTest::addColumn<int>("fill");
        QTest::newRow("line colour OK") << "line" << std::optional<int>(kRed) << kRed << kRed;
        QTest::newRow("line colour cancelled: the colour held") << "line" << std::optional<int>() << kGreen << kGreen;
        QTest::newRow("fill colour OK") << "fill" << std::optional<int>(kRed) << kRed << kRed;
        QTest::newRow("fill colour cancelled") << "fill" << std::optional<int>() << kGreen << kGreen;
    }
    void moreColoursAskOnce()
    {
        QFETCH(QString, selector);
        QFETCH(std::optional<int>, answer);
        QFETCH(int, outline);
        QFETCH(int, fill);
        Fixture f;
        Tlogo& w = f.window;
        designer::ColourSelector* chooser = selector == "line" ? w.linecolor : w.fullfarbe;
        // Preset colour of the chosen selector, which the dialog must open with and which a cancel
        // keeps.
        chooser->color = kGreen;
        auto* line = f.add<LineShape>();
        // The line starts unfilled, so useFill afterwards shows whether the fill selector was
        // used.
        line->setUseFill(false);
        f.select({line});
        ColorDialog::scriptAnswer(answer);
        pick(chooser, designer::kMoreColours);
        QCOMPARE(ColorDialog::asked().size(), size_t(1));
        QCOMPARE(ColorDialog::asked().front().color, kGreen);
        QCOMPARE(line->outlineColor(), outline);
        QCOMPARE(line->fillColor(), fill);
        QCOMPARE(line->useFill(), selector == "fill");
        // One undo step even when the dialog was cancelled, since the held colour is still
        // applied.
        QCOMPARE(f.page().undoCount(), 1);
    }

    // A fill colour turns filling on for a polygon and keeps its outline colour; the alpha slider
    // sets the fill alpha.
    void fillAndAlphaOnPolygons()
    {
        Fixture f;
        Tlogo& w = f.window;
        auto* ellipse = f.add<EllipseShape>();
        ellipse->setUseFill(false);
        f.select({ellipse});
        pick(w.fullfarbe, 27); // yellow
        QVERIFY(ellipse->useFill());
        QCOMPARE(ellipse->fillColor(), winRgb(255, 255, 0));
        QCOMPARE(ellipse->outlineColor(), 0);
        // Alpha goes from its start value 255 to 0, and undo restores 255.
        w.trb_alpha->setValue(0);
        QCOMPARE(ellipse->fillAlpha(), 0);
        f.page().undo();
        QCOMPARE(ellipse->fillAlpha(), 255);
        // Dragging the slider is one step, however many values it passes.
        const int steps = f.page().undoCount();
        // setSliderDown(true) marks the slider as pressed during a drag; the three values and the
        // release together make one undo step.
        w.trb_alpha->setSliderDown(true); // pressed
        for (int value : {200, 150, 90})
            w.trb_alpha->setValue(value);
        w.trb_alpha->setSliderDown(false); // released
        QCOMPARE(ellipse->fillAlpha(), 90);
        QCOMPARE(f.page().undoCount(), steps + 1);
        f.page().undo();
        QCOMPARE(ellipse->fillAlpha(), 255);
    }

    // The pen-width entries set the width their caption states, points in millimetres.
    void penWidthEntries_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<double>("points"); // -1: the entry sets nothing
        // Row 11 is a second entry with 4 1/2 pt; entry 13, More Lines, sets no width.
        QTest::newRow("1/4 pt") << 0 << 0.25;
        QTest::newRow("1/2 pt") << 1 << 0.5;
        QTest::newRow("1 pt") << 3 << 1.0;
        QTest::newRow("2 1/4 pt") << 5 << 2.25;
        QTest::newRow("6 pt") << 8 << 6.0;
        QTest::newRow("second 4 1/2 pt") << 11 << 4.5;
        QTest::newRow("More Lines") << 13 << -1.0;
    }
    void penWidthEntries()
    {
        QFETCH(int, entry);
        QFETCH(double, points);
        Fixture f;
        auto* rect = f.add<RectangleShape>();
        auto* line = f.add<LineShape>();
        f.select({rect, line}); // rectangle first, line last
        f.choose(f.window.cb_penbreite, entry);
        if (points < 0) {
            // Both shapes keep their start width of 0.5, and no undo step is made.
            QCOMPARE(rect->outlineWidth(), 0.5f);
            QCOMPARE(line->lineWidth(), 0.5f);
            QCOMPARE(f.page().undoCount(), 0);
            return;
        }
        // Points to millimetres is points * 25.4 / 72, for example 2.25 pt = 0.79375 mm; the float
        // cast matches the shapes' float widths.
        const float mm = float(points * 25.4 / 72);
        QCOMPARE(rect->outlineWidth(), mm);
        QCOMPARE(line->lineWidth(), mm);
        QCOMPARE(line->outlineWidth(), 0.5f); // the line is not the first selected
        QCOMPARE(f.page().undoCount(), 1);    // both in one step
    }

    // The six cb_grad entries and the absolute angle each sets: positive for links, negative for
    // rechts.
    void rotation_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<float>("angle");
        QTest::newRow("90 links") << 0 << 90.0f;
        QTest::newRow("180 links") << 1 << 180.0f;
        QTest::newRow("270 links") << 2 << 270.0f;
        QTest::newRow("90 rechts") << 3 << -90.0f;
        QTest::newRow("180 rechts") << 4 << -180.0f;
        QTest::newRow("270 rechts") << 5 << -270.0f;
    }
    void rotation()
    {
        QFETCH(int, entry);
        QFETCH(float, angle);
        Fixture f;
        auto* rect = f.add<RectangleShape>();
        f.select({rect});
        f.choose(f.window.cb_grad, 0); // 90 links first: the entries set, they do not add
        f.choose(f.window.cb_grad, entry);
        // For row 0 the angle is 90, not 180, which shows that the entries set the angle rather
        // than add to it.
        QCOMPARE(rect->docAngle(), angle);
        // Each choice is its own undo step, so two undos return the angle to 0.
        f.page().undo();
        f.page().undo();
        QCOMPARE(rect->docAngle(), 0.0f);
        // The spin box's minimum, -360, is applied unchanged.
        f.window.sp_grad->setValue(-360);
        QCOMPARE(rect->docAngle(), -360.0f);
    }

    // For pn_shape and pn_shape2, the row says whether selecting its shape first shows, hides or
    // keeps each panel.
    void panelsFollowTheFirstSelected_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("effects"); // 1 shown, 0 hidden, -1 kept
        QTest::addColumn<int>("corners");
        QTest::newRow("curved") << "curved" << 1 << 0;
        QTest::newRow("wavy") << "wavy" << 1 << 0;
        QTest::newRow("projective") << "projective" << 1 << 0;
        QTest::newRow("round rectangle") << "round" << 0 << 1;
        QTest::newRow("rectangle") << "rect" << 0 << 0;
        QTest::newRow("ellipse") << "ellipse" << 0 << 0;
        QTest::newRow("text") << "text" << 0 << 0;
        QTest::newRow("line") << "line" << 0 << 0;
        QTest::newRow("bitmap") << "bitmap" << 0 << 0;
        QTest::newRow("own shape keeps") << "triangle" << -1 << -1;
        QTest::newRow("group keeps") << "group" << -1 << -1;
    }
    void panelsFollowTheFirstSelected()
    {
        QFETCH(QString, kind);
        QFETCH(int, effects);
        QFETCH(int, corners);
        Fixture f;
        Tlogo& w = f.window;
        PageShape* shape = nullptr;
        if (kind == "curved") shape = f.add<CurvedText>();
        else if (kind == "wavy") shape = f.add<WavyText>();
        else if (kind == "projective") shape = f.add<ProjectiveText>();
        else if (kind == "round") shape = f.add<RoundRectShape>();
        else if (kind == "rect") shape = f.add<RectangleShape>();
        else if (kind == "ellipse") shape = f.add<EllipseShape>();
        else if (kind == "text") shape = f.add<TextShape>();
        else if (kind == "line") shape = f.add<LineShape>();
        else if (kind == "bitmap") shape = f.add<BitmapShape>();
        else if (kind == "triangle") shape = f.add<TmyTriangleShape>();
        else shape = f.page().addShape(std::make_unique<GroupShape>());
        auto* other = f.add<RoundRectShape>(100); // last: never decides
        // Running from both start states separates kept from shown or hidden: with -1 the panels
        // must equal start, which differs between the two passes.
        for (bool start : {false, true}) {
            // Both panels in one state, then select: shown, hidden or kept.
            w.pn_shape->setVisible(start);
            w.pn_shape->setEnabled(start);
            w.pn_shape2->setVisible(start);
            w.pn_shape2->setEnabled(start);
            f.select({shape, other});
            // Maps a row value to the expected state: -1 gives start, 1 gives true, 0 gives false.
            const auto expect = [start](int want) { return want < 0 ? start : want == 1; };
            QCOMPARE(!w.pn_shape->isHidden(), expect(effects));
            QCOMPARE(w.pn_shape->isEnabled(), expect(effects));
            QCOMPARE(!w.pn_shape2->isHidden(), expect(corners));
            QCOMPARE(w.pn_shape2->isEnabled(), expect(corners));
        }
    }

    // Text, curve and wave commands act on the first selected shape; the corner spin boxes act on
    // a selected rounded rectangle.
    void textEffectAndCornerCommands()
    {
        Fixture f;
        Tlogo& w = f.window;
        auto* wavy = f.add<WavyText>();
        auto* curved = f.add<CurvedText>(50);
        f.select({wavy, curved});
        w.ed_shapetext->setText(QStringLiteral("Meisterbetrieb"));
        // ed_shapetextExit applies the edited text; setText alone is followed by this explicit
        // call.
        w.ed_shapetextExit();
        QCOMPARE(wavy->text(), QStringLiteral("Meisterbetrieb"));
        QCOMPARE(curved->text(), QStringLiteral("Logo")); // first selected only
        w.sp_kurve->setValue(45); // the first is no curved text
        QCOMPARE(curved->curveAngle(), 0.0f);
        w.sp_wavy_L->setValue(30);
        w.sp_wavy_am->setValue(3);
        QCOMPARE(wavy->waveX().waveLength, 30.0f);
        QCOMPARE(wavy->waveX().amplitude, 3.0f);
        // With both boxes checked, the wave spin boxes set the Y wave while the X wave keeps 30.
        w.chk_wl->setChecked(true);
        w.chk_wa->setChecked(true);
        w.sp_wavy_L->setValue(-12);
        w.sp_wavy_am->setValue(1);
        QCOMPARE(wavy->waveY().waveLength, -12.0f);
        QCOMPARE(wavy->waveY().amplitude, 1.0f);
        QCOMPARE(wavy->waveX().waveLength, 30.0f);
        f.select({curved});
        // Box of the unbent text, compared after bending and again after undo.
        const QRectF straightBox = curved->docRect();
        w.sp_kurve->setValue(-90);
        QCOMPARE(curved->curveAngle(), -90.0f);
        QVERIFY(curved->docRect() != straightBox); // the box follows the bent text
        // One undo restores both the angle and the box.
        f.page().undo();
        QCOMPARE(curved->curveAngle(), 0.0f);
        QCOMPARE(curved->docRect(), straightBox);

        auto* round = f.add<RoundRectShape>();
        f.select({round});
        w.sp_width->setValue(12);
        w.sp_height->setValue(3);
        QCOMPARE(round->cornerWidth(), 12.0f);
        QCOMPARE(round->cornerHeight(), 3.0f);
    }

    void editMenu()
    {
        Fixture f;
        Tlogo& w = f.window;
        w.btn_editSelect(12); // Alle Markieren on an empty page
        QCOMPARE(f.page().selectedCount(), 0);
        auto* a = f.add<RectangleShape>(10, 5);
        auto* b = f.add<CurvedText>(60, 5);
        b->setCurveAngle(33);
        w.btn_editSelect(12);
        QCOMPARE(f.page().selectedCount(), 2);
        w.btn_editSelect(3); // Kopieren
        w.btn_editSelect(4); // Einfügen: copies 5 mm further, selected alone
        QCOMPARE(f.page().shapeCount(), 4);
        // The two pasted copies are shapes 2 and 3 and form the whole selection; the copy of a
        // sits at 10 + 5 = 15, and the curved copy keeps its angle of 33.
        QCOMPARE(f.page().selectedShapes(), QList<PageShape*>({f.page().shape(2), f.page().shape(3)}));
        QCOMPARE(f.page().shape(2)->docLeft(), 15.0f);
        QCOMPARE(static_cast<CurvedText*>(f.page().shape(3))->curveAngle(), 33.0f);
        w.btn_editSelect(0); // Rückgängig: the paste as a whole
        QCOMPARE(f.page().shapeCount(), 2);
        w.btn_editSelect(1); // Wiederrufen
        QCOMPARE(f.page().shapeCount(), 4);
        // Cutting a alone removes it from the page; pasting brings it back at 15, 5 mm right of
        // where it was.
        f.select({a});
        w.btn_editSelect(2); // Ausshneiden
        QCOMPARE(f.page().shapeCount(), 3);
        QCOMPARE(f.page().currentPage()->indexOf(a), -1);
        w.btn_editSelect(4);
        QCOMPARE(f.page().shapeCount(), 4);
        QCOMPARE(f.page().shape(3)->docLeft(), 15.0f);
        // Select all, then group: four shapes become one group, and ungrouping gives four again.
        w.btn_editSelect(12);
        w.btn_editSelect(6); // Gruppieren
        QCOMPARE(f.page().shapeCount(), 1);
        w.btn_editSelect(7); // Gruppe aufheben
        QCOMPARE(f.page().shapeCount(), 4);
        w.btn_editSelect(14); // the empty item
        w.btn_editSelect(13); // Alle Löschen: the selected shapes
        QCOMPARE(f.page().shapeCount(), 0);
        // Undoing the delete brings all four back.
        w.btn_editSelect(0);
        QCOMPARE(f.page().shapeCount(), 4);
    }

    void stackingEntries()
    {
        // a starts at index 0 of three; the four entries move it to the top, one step down, to the
        // bottom and one step up.
        Fixture f;
        auto* a = f.add<RectangleShape>();
        auto* b = f.add<EllipseShape>();
        auto* c = f.add<TextShape>();
        f.select({a});
        f.window.btn_editSelect(8); // In den Vordergrund
        QCOMPARE(f.page().currentPage()->indexOf(a), 2);
        f.window.btn_editSelect(11); // Ein Schritt zurück
        QCOMPARE(f.page().currentPage()->indexOf(a), 1);
        f.window.btn_editSelect(9); // In den Hintergrund
        QCOMPARE(f.page().currentPage()->indexOf(a), 0);
        f.window.btn_editSelect(10); // Ein Schritt vor
        QCOMPARE(f.page().currentPage()->indexOf(a), 1);
        Q_UNUSED(b);
        Q_UNUSED(c);
    }

    void helpTopic()
    {
        Fixture f;
        // A help file in the program folder with a topic line; the help button must ask for topic
        // 10018 and use this file.
        f.folder.writeLines(QStringLiteral("kontavo.hlp"), {"Kontavo-Hilfe", "#10018 Logo-Designer", "Text"});
        f.window.btn_help_l->click();
        QCOMPARE(lastHelpTopic(), 10018);
        QCOMPARE(helpFile(), f.folder.file(QStringLiteral("kontavo.hlp")));
    }

    // ---- files -------------------------------------------------------------------------------

    void designRoundTrip()
    {
        // A page holding each special shape, with non-default properties, is saved through the
        // save menu, cleared and resized, then loaded again. The load must restore it byte for
        // byte.
        Fixture f;
        Tlogo& w = f.window;
        auto* curved = f.add<CurvedText>();
        curved->setCurveAngle(25);
        auto* wavy = f.add<WavyText>(40);
        wavy->setWaveY({8, 1});
        f.add<ProjectiveText>(80);
        auto* round = f.add<RoundRectShape>(120);
        round->setCornerWidth(3);
        round->setFillAlpha(128);
        f.add<TmyTriangleShape>(150)->PenWidth = 3;
        f.add<TmyPentagonShape>(160);
        f.add<TmyLineShape>(170);
        f.add<TextShape>(180)->setFontStyle(FontStyleFlag::Italic);
        // Entry 6 makes the page 210 x 25 mm; the height check after loading shows that the page
        // size travels with the file.
        f.choose(w.cb_bildgroesse, 6);
        const QByteArray saved = documentFileBytes(f.page());

        const QString name = QDir(f.folder.path()).filePath(QStringLiteral("firmenlogo")); // typed without extension
        FileDialog::scriptAnswer(name);
        w.btn_save->choose(0);
        QCOMPARE(FileDialog::asked().back().title, QStringLiteral("Logo speichern"));
        QCOMPARE(FileDialog::asked().back().filter, QStringLiteral("Logodatei (*.bld)|*.bld"));
        // A name typed without an extension is saved with .bld appended.
        QVERIFY(QFile::exists(name + QStringLiteral(".bld")));

        // Clearing the page and going back to 210 x 40 forces the load to restore both the shapes
        // and the size.
        f.page().clearPage();
        f.choose(w.cb_bildgroesse, 0);
        FileDialog::scriptAnswer(name + QStringLiteral(".bld"));
        w.btn_load->choose(0);
        QCOMPARE(FileDialog::asked().back().title, QStringLiteral("Logo laden"));
        QCOMPARE(documentFileBytes(f.page()), saved);
        // Shape 4 is the triangle, after the curved, wavy, projective and round shapes; its
        // PenWidth of 3 survives the round trip.
        QCOMPARE(static_cast<TmyTriangleShape*>(f.page().shape(4))->PenWidth, 3);
        QCOMPARE(f.page().pageHeight(), 25.0f);
    }

    void badDesignFilesLeaveThePage_data()
    {
        // message is a fragment of the expected message box text, with %1 replaced by the path.
        QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "Cannot find file \"%1\"";
        QTest::newRow("another program's file") << QByteArray("BM\x00\x00garbage", 11) << "beschädigt";
        QTest::newRow("cut off") << QByteArray("{\"format\":\"Kontavo-Seitendokument\",\"version\":1,\"pag") << "beschädigt";
    }
    void badDesignFilesLeaveThePage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        Fixture f;
        f.add<CurvedText>();
        const QByteArray before = documentFileBytes(f.page());
        const QString path = f.folder.file("logo.bld");
        // Only non-empty content is written, so the missing row really has no file; the QFile
        // closes when the block ends, before the load.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        FileDialog::scriptAnswer(path);
        f.window.btn_load->choose(0);
        // The path is substituted only where the message has a %1; QVERIFY2 prints the actual text
        // on failure.
        QVERIFY2(MessageBox::lastText().contains(message.contains("%1") ? message.arg(path) : message),
                 qPrintable(MessageBox::lastText()));
        // The page keeps exactly what it held before the failed load.
        QCOMPARE(documentFileBytes(f.page()), before);
    }

    void pictures_data()
    {
        // name is the file the dialog returns; format is what Qt reads from the written bytes,
        // empty where saving is refused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format"); // empty: refused
        QTest::newRow("JPEG by .JPEG") << "logo.JPEG" << "jpeg";
        QTest::newRow("bitmap by .dib") << "logo.dib" << "bmp";
        QTest::newRow(".jpg") << "logo.jpg" << "jpeg";
        QTest::newRow(".gif refused") << "logo.gif" << "";
    }
    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        Fixture f;
        f.add<CurvedText>();
        const QString path = f.folder.file(name);
        FileDialog::scriptAnswer(path);
        // Save menu entry 1 saves the page as a picture.
        f.window.btn_save->choose(1);
        const AskedFileDialog& asked = FileDialog::asked().back();
        QCOMPARE(asked.title, QStringLiteral("Speichern als Bild-Logo"));
        QCOMPARE(asked.filter, QStringLiteral("JPG image (*.jpg)|*.jpg|GIF image (*.gif)|*.gif|Windows bitmap (*.bmp)|*.bmp"));
        QCOMPARE(asked.defaultExt, QStringLiteral(".jpg"));
        // No override cursor remains, including after a refused save.
        QVERIFY(!QApplication::overrideCursor());
        if (format.isEmpty()) {
            QCOMPARE(MessageBox::lastText(), QStringLiteral("Cannot save format \".gif\""));
            // No file with logo in its name was written, hidden files included.
            QCOMPARE(QDir(f.folder.path()).entryList({QStringLiteral("*logo*")}, QDir::Files | QDir::Hidden), QStringList());
            return;
        }
        QImageReader reader(path);
        // The format is decided from the content, not the extension.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(QString::fromLatin1(reader.format()), format);
        // The 210 x 40 mm page at 5 pixels per millimetre gives 1050 x 200.
        QCOMPARE(reader.size(), QSize(1050, 200));
    }

    // The standard logo goes into the program folder at 5 pixels per millimetre of the page,
    // and the next form built shows it.
    void standardLogo()
    {
        Fixture f;
        Tlogo& w = f.window;
        // 30 x 30 mm gives 150 x 150 pixels at 5 per millimetre.
        f.choose(w.cb_bildgroesse, 5); // 30 x 30 mm
        // A blue rectangle over the left half, 15 of 30 mm, that is pixels 0 to 74, drawn with no
        // outline.
        auto* rect = f.add<RectangleShape>(0, 0);
        rect->setDocWidth(15);
        rect->setDocHeight(30);
        rect->setFillColor(winRgb(0, 0, 255));
        rect->setOutlineWidth(0);
        // A dialog went elsewhere before: the standard logo still goes into the program folder.
        QTemporaryDir elsewhere;
        FileDialog::scriptAnswer(QDir(elsewhere.path()).filePath(QStringLiteral("x.bmp")));
        // The picture save goes to the other folder first; entry 2 then writes the standard logo.
        w.btn_save->choose(1);
        w.btn_save->choose(2);
        const QString stlogo = f.folder.file("stlogo.bmp");
        QCOMPARE(bitmapSize(stlogo), QSize(150, 150));
        QFile file(stlogo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // In a BMP file, bytes 28 and 29 hold the bits per pixel, little-endian; the logo is
        // written with 32.
        QCOMPARE(qFromLittleEndian<quint16>(file.read(30).constData() + 28), quint16(32));
        const QImage image(stlogo);
        // Pixel column 10 lies in the blue half; column 140 lies in the uncovered right half,
        // which is white.
        QCOMPARE(image.pixelColor(10, 75), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(140, 75), QColor(Qt::white));

        PageDocument invoice;
        // A default form built afterwards holds a bitmap shape whose picture is the 150 x 150
        // logo.
        designer::buildDefaultForm(invoice, designer::FormValues());
        BitmapShape* logoShape = nullptr;
        for (int i = 0; i < invoice.shapeCount() && !logoShape; ++i)
            logoShape = dynamic_cast<BitmapShape*>(invoice.shape(i));
        QVERIFY(logoShape);
        QCOMPARE(logoShape->picture().size(), QSize(150, 150));

        // A new one replaces it without a question.
        f.choose(w.cb_bildgroesse, 7);
        w.btn_save->choose(2);
        // 210 x 20 mm gives 1050 x 100 pixels.
        QCOMPARE(bitmapSize(stlogo), QSize(1050, 100));
        QVERIFY(MessageBox::asked().empty());
    }

    // "&Logo einstellen" shows the window modally; its page stays between showings.
    void mainWindowShowsItModallyAndItKeepsItsPage()
    {
        // Uses the program's global windows instead of a Fixture; they are destroyed at the end.
        testsupport::ProgramFolder folder;
        workbench::createWindows();
        auto* rect = logo->dtp_bild->addShape(std::make_unique<RectangleShape>());
        logo->dtp_bild->select(rect);
        for (int showing = 0; showing < 2; ++showing) {
            bool modal = false;
            // The callback runs when the next modal window opens; it records whether that window
            // is the logo window shown modally, then closes it so the trigger returns.
            testsupport::onNextModal([&](QWidget* w) {
                modal = w == static_cast<QWidget*>(logo) && logo->isModal();
                w->close();
            });
            kontavo->m_logo_einstellen->trigger();
            QVERIFY(modal);
            // The shape and the selection made before the first showing are still there after each
            // showing.
            QCOMPARE(logo->dtp_bild->shapeCount(), 1);
            QCOMPARE(logo->dtp_bild->selectedCount(), 1);
        }
        workbench::destroyWindows();
    }

    void loadedPageOfItsOwnSizeRendersItsSize()
    {
        Fixture f;
        // A width of 210.3 mm gives 210.3 * 5 = 1051.5, rounded to 1052 pixels; the height of 40
        // gives 200.
        f.page().currentPage()->setSize(210.3f, 40);
        FileDialog::scriptAnswer(f.folder.file("breit.bmp"));
        f.window.btn_save->choose(1);
        QCOMPARE(bitmapSize(f.folder.file("breit.bmp")), QSize(1052, 200));
    }
};

// Creates the Qt application and runs every test slot of TestLogo.
QTEST_MAIN(TestLogo)
#include "tst_logo.moc"
