/*
 * Checks the page document and its shapes: which class each shape kind belongs to, sizes kept as
 * single-precision millimetres, conversion between QColor and Windows colour values, stacking
 * order on pages, the selection and its selectionChanged signal, and painting. Pictures come from
 * renderPage() at a given number of dots per millimetre, so a point in millimetres becomes a pixel
 * by multiplying. The helpers find the box of dark pixels or compare colours within a tolerance,
 * so antialiased edges do not break exact checks. Text measurements depend on the pinned font that
 * initTestCase() checks before anything else runs.
 */
#include "platform/errors.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"
#include "platform/page/pageview.h"
#include "platform/page/shapes.h"
#include "platform/page/wincolor.h"

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// Every text check uses this family; the measured widths, heights and ink boxes hold only for its
// metrics.
const QString kFont = QStringLiteral("Liberation Sans");

// Any kind not listed yields a group shape.
std::unique_ptr<PageShape> makeShape(const QString& kind)
{
    if (kind == QLatin1String("text"))
        return std::make_unique<TextShape>();
    if (kind == QLatin1String("rectangle"))
        return std::make_unique<RectangleShape>();
    if (kind == QLatin1String("ellipse"))
        return std::make_unique<EllipseShape>();
    if (kind == QLatin1String("roundrect"))
        return std::make_unique<RoundRectShape>();
    if (kind == QLatin1String("line"))
        return std::make_unique<LineShape>();
    if (kind == QLatin1String("bitmap"))
        return std::make_unique<BitmapShape>();
    return std::make_unique<GroupShape>();
}

// Appends n rectangles named "r0", "r1", ... to the current page.
QList<PageShape*> addRectangles(PageDocument& doc, int n)
{
    QList<PageShape*> shapes;
    for (int i = 0; i < n; ++i) {
        auto* r = doc.addShape(std::make_unique<RectangleShape>());
        r->setName(QStringLiteral("r%1").arg(i));
        shapes << r;
    }
    return shapes;
}

// A pixel is ink when its grey value is below half of 255.
bool isInk(QRgb pixel) { return qGray(pixel) < 128; }

// The bounding box of dark pixels inside an area of the picture.
QRect inkBox(const QImage& image, const QRect& area)
{
    // Starts as a null rectangle and grows by each dark pixel found, so it stays null when the
    // area holds no ink.
    QRect box;
    // Clipping to the image keeps pixel() from being asked for a point outside it.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (isInk(image.pixel(x, y)))
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

// Distance of two pixel colours (largest channel difference).
int colourDistance(QRgb a, QRgb b)
{
    // Alpha is ignored; e.g. (255,0,0) against (250,3,0) gives 5.
    return std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                     qAbs(qBlue(a) - qBlue(b))});
}

TextShape* addText(PageDocument& doc, const QString& text, float left, float top, double points)
{
    // Auto size is on for a new text shape, so its box follows the text set below.
    auto* t = doc.addShape(std::make_unique<TextShape>());
    t->setFontName(kFont);
    t->setFontSize(points);
    t->setText(text);
    t->setDocLeft(left);
    t->setDocTop(top);
    return t;
}

} // namespace

class TestPageDocument : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Text measurements below assume the pinned font is installed.
        QVERIFY2(QFontInfo(QFont(kFont)).family() == kFont, "Liberation Sans is not installed");
    }

    // ---- shapes --------------------------------------------------------------------------------

    void classTree_data()
    {
        // Each bool column says whether dynamic_cast to that class succeeds, so each row describes
        // where the kind sits in the class tree.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("polygon");
        QTest::addColumn<bool>("rectangle");
        QTest::addColumn<bool>("line");
        QTest::addColumn<bool>("bitmap");
        QTest::addColumn<bool>("group");
        QTest::newRow("text") << "text" << true << false << false << false << false << false;
        QTest::newRow("rectangle") << "rectangle" << false << true << true << false << false << false;
        QTest::newRow("ellipse") << "ellipse" << false << true << false << false << false << false;
        // A rounded rectangle is a PolygonShape but not a RectangleShape.
        QTest::newRow("rounded rectangle is no rectangle")
            << "roundrect" << false << true << false << false << false << false;
        QTest::newRow("line is a polygon") << "line" << false << true << false << true << false << false;
        QTest::newRow("bitmap") << "bitmap" << false << false << false << false << true << false;
        QTest::newRow("group") << "group" << false << false << false << false << false << true;
    }
    void classTree()
    {
        QFETCH(QString, kind);
        QFETCH(bool, text);
        QFETCH(bool, polygon);
        QFETCH(bool, rectangle);
        QFETCH(bool, line);
        QFETCH(bool, bitmap);
        QFETCH(bool, group);
        const std::unique_ptr<PageShape> shape = makeShape(kind);
        QCOMPARE(dynamic_cast<TextShape*>(shape.get()) != nullptr, text);
        QCOMPARE(dynamic_cast<PolygonShape*>(shape.get()) != nullptr, polygon);
        QCOMPARE(dynamic_cast<RectangleShape*>(shape.get()) != nullptr, rectangle);
        QCOMPARE(dynamic_cast<LineShape*>(shape.get()) != nullptr, line);
        QCOMPARE(dynamic_cast<BitmapShape*>(shape.get()) != nullptr, bitmap);
        QCOMPARE(dynamic_cast<GroupShape*>(shape.get()) != nullptr, group);
        // A new shape of any kind is visible and not turned.
        QVERIFY(shape->isVisible());
        QCOMPARE(shape->docAngle(), 0.0f);
    }

    void fontSizeGoesThroughMillimetres_data()
    {
        QTest::addColumn<double>("points");
        // "%.15g" shows the float's rounding error, which the expected strings include.
        QTest::addColumn<QString>("readBack"); // "%.15g" of the size read back
        QTest::newRow("6") << 6.0 << "5.99999952316284";
        QTest::newRow("7") << 7.0 << "7";
        QTest::newRow("10.5") << 10.5 << "10.5";
        QTest::newRow("11") << 11.0 << "11";
        QTest::newRow("12") << 12.0 << "11.9999990463257";
        QTest::newRow("24") << 24.0 << "23.9999980926514";
        QTest::newRow("48") << 48.0 << "47.9999961853027";
        QTest::newRow("72") << 72.0 << "72";
    }
    void fontSizeGoesThroughMillimetres()
    {
        QFETCH(double, points);
        QFETCH(QString, readBack);
        TextShape text;
        text.setFontSize(points);
        // The size is kept as a float height in millimetres, points × 25.4 / 72; 12 pt becomes
        // 4.2333 mm.
        QCOMPARE(text.fontHeight(), float(points * 25.4 / 72));
        // Converting the float millimetres back gives 11.9999990463257 for 12 pt, while 7, 10.5,
        // 11 and 72 come back exact.
        QCOMPARE(QString::asprintf("%.15g", double(text.fontSize())), readBack);
    }

    void positionsAreSinglePrecision()
    {
        RectangleShape r;
        // 12.4 has no exact float value, so the nearest one prints as 12.3999996185303.
        r.setDocLeft(12.4f);
        r.setOutlineWidth(0.1f);
        // What callers print with 15 digits carries the float's rounding error.
        QCOMPARE(QString::asprintf("%.15g", double(r.docLeft())), QStringLiteral("12.3999996185303"));
        QCOMPARE(QString::asprintf("%.15g", double(r.outlineWidth())),
                 QStringLiteral("0.100000001490116"));
    }

    void winColours_data()
    {
        QTest::addColumn<QColor>("colour");
        // A Windows colour value keeps red in the low byte, then green, then blue: (253,213,138)
        // gives 0x8AD5FD.
        QTest::addColumn<int>("value");
        QTest::newRow("black") << QColor(0, 0, 0) << 0;
        QTest::newRow("red") << QColor(255, 0, 0) << 255;
        QTest::newRow("yellow") << QColor(255, 255, 0) << 65535;
        QTest::newRow("blue") << QColor(0, 0, 255) << 0xFF0000;
        QTest::newRow("white") << QColor(255, 255, 255) << 16777215;
        QTest::newRow("orange") << QColor(253, 213, 138) << 0x8AD5FD;
    }
    void winColours()
    {
        QFETCH(QColor, colour);
        QFETCH(int, value);
        // The conversion works both ways, and winRgb() builds the same value from three channels.
        QCOMPARE(toWinColor(colour), value);
        QCOMPARE(fromWinColor(value), colour);
        QCOMPARE(winRgb(colour.red(), colour.green(), colour.blue()), value);
    }

    void systemColoursResolve()
    {
        // With the top byte 0xFF, the low byte is read as an index into the system colours instead
        // of as RGB; an index with no colour gives black.
        QCOMPARE(fromWinColor(int(0xFF00000Fu)), QColor(0xF0, 0xF0, 0xF0)); // button face
        QCOMPARE(fromWinColor(int(0xFF000005u)), QColor(Qt::white));        // window
        QCOMPARE(fromWinColor(int(0xFF0000FEu)), QColor(Qt::black));        // unknown index
    }

    void autoSizeFollowsTheText()
    {
        TextShape text;
        text.setFontName(kFont);
        text.setFontSize(12);
        text.setText(QStringLiteral("Rechnung:"));
        // Arial metrics: 4.836 em wide, 1.149 em high; one em of 12 pt is 4.2333 mm.
        QVERIFY2(qAbs(text.docWidth() - 20.47f) < 0.2f, qPrintable(QString::number(text.docWidth())));
        QVERIFY2(qAbs(text.docHeight() - 4.86f) < 0.3f, qPrintable(QString::number(text.docHeight())));

        const float oneLine = text.docHeight();
        const float width = text.docWidth();
        text.setFontStyle(FontStyleFlag::Bold);
        QVERIFY(text.docWidth() > width);
        // CR LF starts a second line, so the height nearly doubles.
        text.setText(QStringLiteral("Rechnung:\r\nzwei"));
        QVERIFY(text.docHeight() > 1.9f * oneLine);
        // While auto size is on, a width set by hand is replaced by the measured one, here under
        // 30 mm.
        text.setDocWidth(100);
        QVERIFY(text.docWidth() < 30);

        // With auto size off, the box keeps the size it was given whatever the text.
        text.setAutoSize(false);
        text.setDocWidth(45);
        text.setDocHeight(7);
        text.setText(QStringLiteral("a much longer text than before"));
        QCOMPARE(text.docWidth(), 45.0f);
        QCOMPARE(text.docHeight(), 7.0f);
    }

    void bitmapLoadsFromFile()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("logo.png"));
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(good));
        // A file named .bmp whose bytes are no bitmap, to make decoding fail.
        const QString damaged = dir.filePath(QStringLiteral("damaged.bmp"));
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BM this is no bitmap");
        file.close();

        BitmapShape shape;
        shape.loadFromFile(good);
        QCOMPARE(shape.picture().size(), QSize(30, 20));
        // fileName() keeps the path the picture was loaded from.
        QCOMPARE(shape.fileName(), good);

        const QString missing = dir.filePath(QStringLiteral("stlogo.bmp"));
        try {
            shape.loadFromFile(missing);
            QFAIL("a missing file loaded");
        } catch (const KontavoError& e) {
            // The message names the full missing path after a fixed English prefix.
            QCOMPARE(e.message(), QStringLiteral("File does not exist: ") + missing);
        }
        // A damaged file and a directory throw the same error type as a missing file.
        QVERIFY_THROWS_EXCEPTION(KontavoError, shape.loadFromFile(damaged));
        QVERIFY_THROWS_EXCEPTION(KontavoError, shape.loadFromFile(dir.path()));
        // A failed load keeps the picture the shape had.
        QCOMPARE(shape.picture().size(), QSize(30, 20));
        QCOMPARE(shape.fileName(), good);
    }

    void groupHoldsItsChildren()
    {
        PageDocument doc;
        auto* group = doc.addShape(std::make_unique<GroupShape>());
        auto* a = group->addChild(std::make_unique<RectangleShape>());
        a->setDocLeft(10);
        a->setDocTop(20);
        auto* b = group->addChild(std::make_unique<EllipseShape>());
        b->setDocLeft(60);
        b->setDocTop(40);
        // The group's rect is the union of its children: a, 40 × 30 mm by default, spans 10..50 ×
        // 20..50 and b spans 60..100 × 40..70, giving (10,20) and 90 × 50.
        QCOMPARE(group->docRect(), QRectF(10, 20, 90, 50));

        QSignalSpy changed(&doc, &PageDocument::changed);
        // Moving the group shifts each child by the same 10 mm to the left, and the document
        // reports a change.
        group->setDocLeft(0);
        QCOMPARE(a->docLeft(), 0.0f);
        QCOMPARE(b->docLeft(), 50.0f);
        QCOMPARE(group->docRect(), QRectF(0, 20, 90, 50));
        QVERIFY(!changed.isEmpty());

        // Children are not shapes of the page and cannot be selected on their own.
        QCOMPARE(doc.shapeCount(), 1);
        QSignalSpy selection(&doc, &PageDocument::selectionChanged);
        // select() of a child is ignored and emits no signal.
        doc.select(a);
        QVERIFY(!a->isSelected());
        QCOMPARE(selection.count(), 0);

        // takeChild() hands ownership to the caller and clears its parent; the group's rect
        // shrinks to that of a alone.
        std::unique_ptr<PageShape> taken = group->takeChild(1);
        QCOMPARE(taken.get(), static_cast<PageShape*>(b));
        QCOMPARE(taken->parentGroup(), nullptr);
        QCOMPARE(group->docRect(), QRectF(0, 20, 40, 30));
    }

    // ---- pages ---------------------------------------------------------------------------------

    void shapesAreAppendedBehind()
    {
        PageDocument doc;
        // A new document has one A4 page, 210 × 297 mm.
        QCOMPARE(doc.pageWidth(), 210.0f);
        QCOMPARE(doc.pageHeight(), 297.0f);
        QCOMPARE(doc.pageCount(), 1);
        const QList<PageShape*> shapes = addRectangles(doc, 4);
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(doc.shape(k), shapes[k]);
            // A shape's index on the page is its place in the stacking order.
            QCOMPARE(doc.currentPage()->indexOf(shapes[k]), k);
            QCOMPARE(doc.currentPage()->shapeById(shapes[k]->id()), shapes[k]);
            QCOMPARE(shapes[k]->page(), doc.currentPage());
        }
        QCOMPARE(doc.shape(-1), nullptr);
        QCOMPARE(doc.shape(4), nullptr);
        QVERIFY(shapes[0]->id() != shapes[1]->id());

        // moveShape(0, 3) takes r0 out and puts it at the end: r1, r2, r3, r0.
        doc.currentPage()->moveShape(0, 3);
        QCOMPARE(doc.shape(3), shapes[0]);
        QCOMPARE(doc.shape(0), shapes[1]);
        // Removing index 1 drops r2, leaving r1, r3, r0.
        doc.removeShape(1);
        QCOMPARE(doc.shapeCount(), 3);
        QCOMPARE(doc.shape(1), shapes[3]);
        doc.removeShape(7); // outside: nothing
        QCOMPARE(doc.shapeCount(), 3);

        // A second page: adding goes to the current page only.
        Page* second = doc.addPage();
        // addPage() leaves the current page as it was.
        QCOMPARE(doc.currentPageIndex(), 0);
        doc.setCurrentPageIndex(1);
        QCOMPARE(doc.currentPage(), second);
        addRectangles(doc, 1);
        QCOMPARE(doc.shapeCount(), 1);
        // clearPage() empties only the current page; page 0 keeps its three shapes.
        doc.clearPage();
        QCOMPARE(doc.shapeCount(), 0);
        QCOMPARE(doc.page(0)->shapeCount(), 3);
    }

    // ---- selection -----------------------------------------------------------------------------

    void selectionSignalsEveryChangeAtOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("signalCount");
        QTest::addColumn<QString>("selectedAfter"); // names in page order
        // Every row starts with r3 selected; a change emits selectionChanged once, and a call that
        // changes nothing emits none.
        QTest::newRow("select") << "select r1" << 1 << "r1,r3";
        QTest::newRow("select a selected shape") << "select r3" << 0 << "r3";
        QTest::newRow("deselect") << "deselect r3" << 1 << "";
        QTest::newRow("deselect an unselected shape") << "deselect r0" << 0 << "r3";
        QTest::newRow("select all") << "all" << 1 << "r0,r1,r2,r3";
        QTest::newRow("clear selection") << "clear" << 1 << "";
        QTest::newRow("remove the selected shape") << "remove r3" << 1 << "";
        QTest::newRow("remove another shape") << "remove r0" << 0 << "r3";
        QTest::newRow("clear the page") << "clearpage" << 1 << "";
    }
    void selectionSignalsEveryChangeAtOnce()
    {
        QFETCH(QString, action);
        QFETCH(int, signalCount);
        QFETCH(QString, selectedAfter);
        PageDocument doc;
        const QList<PageShape*> shapes = addRectangles(doc, 4);
        doc.select(shapes[3]);

        // The handler runs inside the call and sees the new selection.
        QStringList seen;
        // The handler reads the selection while the signal is emitted, so the selection must
        // already be updated when it goes out.
        connect(&doc, &PageDocument::selectionChanged, this, [&] {
            QStringList names;
            for (const PageShape* s : doc.selectedShapes())
                names << s->name();
            seen << names.join(QLatin1Char(','));
        });
        // "select r1" splits into "select" and "r1"; mid(1) drops the "r", giving index 1. For
        // one-word actions the second part is empty, toInt() gives 0 and target is r0, which those
        // branches do not use.
        const QString what = action.section(QLatin1Char(' '), 0, 0);
        PageShape* target = shapes.value(action.section(QLatin1Char(' '), 1).mid(1).toInt());
        if (what == QLatin1String("select"))
            doc.select(target);
        else if (what == QLatin1String("deselect"))
            doc.deselect(target);
        else if (what == QLatin1String("all"))
            doc.selectAll();
        else if (what == QLatin1String("clear"))
            doc.clearSelection();
        else if (what == QLatin1String("remove"))
            doc.removeShape(doc.currentPage()->indexOf(target));
        else
            doc.clearPage();

        QCOMPARE(seen.size(), signalCount);
        if (signalCount)
            QCOMPARE(seen.last(), selectedAfter);
        QStringList now;
        for (const PageShape* s : doc.selectedShapes())
            now << s->name();
        QCOMPARE(now.join(QLatin1Char(',')), selectedAfter);
    }

    void lastSelectedIsLastInPageOrder()
    {
        PageDocument doc;
        QCOMPARE(doc.lastSelectedShape(), nullptr);
        const QList<PageShape*> shapes = addRectangles(doc, 4);
        doc.select(shapes[2]);
        doc.select(shapes[0]); // selected later, but earlier on the page
        // The last selected shape is the selected one highest in stacking order, not the one
        // picked last, so r2 wins over r0.
        QCOMPARE(doc.lastSelectedShape(), shapes[2]);
        QCOMPARE(doc.selectedCount(), 2);
        // selectedShape(i) counts within the selection in page order; index 2 lies past its two
        // shapes.
        QCOMPARE(doc.selectedShape(0), shapes[0]);
        QCOMPARE(doc.selectedShape(2), nullptr);

        // Stacking order decides, not the order of selecting.
        doc.currentPage()->moveShape(0, 3);
        // After moveShape(0, 3), r0 sits on top of the stack.
        QCOMPARE(doc.lastSelectedShape(), shapes[0]);

        // Only the current page counts; its selection changes with the page.
        doc.addPage();
        QSignalSpy spy(&doc, &PageDocument::selectionChanged);
        // Switching pages changes the selection that is seen and emits once; page 0 keeps its own
        // selection for when it is current again.
        doc.setCurrentPageIndex(1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(doc.lastSelectedShape(), nullptr);
        doc.setCurrentPageIndex(0);
        QCOMPARE(doc.lastSelectedShape(), shapes[0]);

        // A shape of another document is left alone.
        PageDocument other;
        auto* foreign = other.addShape(std::make_unique<RectangleShape>());
        spy.clear();
        doc.select(foreign);
        QVERIFY(!foreign->isSelected());
        QCOMPARE(spy.count(), 0);
    }

    void takenShapeLeavesTheSelection()
    {
        PageDocument doc;
        const QList<PageShape*> shapes = addRectangles(doc, 2);
        doc.select(shapes[1]);
        // takeShape() clears the shape's selection and page before handing it over.
        std::unique_ptr<PageShape> taken = doc.currentPage()->takeShape(1);
        QVERIFY(!taken->isSelected());
        QCOMPARE(taken->page(), nullptr);
        QCOMPARE(doc.lastSelectedShape(), nullptr);
        // Back on a page, it starts unselected and can be selected again.
        PageShape* back = doc.addShape(std::move(taken));
        QVERIFY(!back->isSelected());
        doc.select(back);
        QCOMPARE(doc.lastSelectedShape(), back);
    }

    // ---- painting ------------------------------------------------------------------------------

    void rendersShapes()
    {
        PageDocument doc;
        auto* rect = doc.addShape(std::make_unique<RectangleShape>());
        rect->setDocLeft(20);
        rect->setDocTop(20);
        rect->setDocWidth(40);
        rect->setDocHeight(30);
        // Colours are Windows colour values, so winRgb() builds them.
        rect->setFillColor(winRgb(255, 255, 0));
        rect->setOutlineColor(winRgb(0, 0, 255));
        rect->setOutlineWidth(1);

        auto* line = doc.addShape(std::make_unique<LineShape>());
        line->setDocLeft(100);
        line->setDocTop(30);
        line->setDocWidth(50);
        line->setLineWidth(1);
        line->setFillColor(winRgb(255, 0, 0));

        auto* ellipse = doc.addShape(std::make_unique<EllipseShape>());
        ellipse->setDocLeft(100);
        ellipse->setDocTop(60);
        ellipse->setDocWidth(40);
        ellipse->setDocHeight(30);
        ellipse->setFillColor(winRgb(0, 128, 0));

        auto* hidden = doc.addShape(std::make_unique<RectangleShape>());
        hidden->setDocLeft(20);
        hidden->setDocTop(120);
        // 0 is black as a Windows colour value, which would show if the hidden shape were painted.
        hidden->setFillColor(0);
        hidden->setVisible(false);

        // Turned by 90 degrees: 20 x 10 mm becomes 10 x 20 mm about the same centre.
        auto* turned = doc.addShape(std::make_unique<RectangleShape>());
        turned->setDocLeft(150);
        turned->setDocTop(150);
        turned->setDocWidth(20);
        turned->setDocHeight(10);
        turned->setOutlineWidth(0);
        turned->setFillColor(winRgb(0, 0, 255));
        // The 20 × 10 mm box at (150,150) has its centre at (160,155); turned, it covers x
        // 155..165 and y 145..165.
        turned->setDocAngle(90);

        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("page.png"));
        // At 10 dots per mm an A4 page is 2100 × 2970 pixels; the picture is saved and read back
        // as PNG.
        QVERIFY(renderPage(doc, 0, 10).save(png));
        const QImage image(png);
        QCOMPARE(image.size(), QSize(2100, 2970));
        // Turns millimetres into pixel indexes at 10 dots per mm, truncating.
        auto at = [&](double xMm, double yMm) { return image.pixel(int(xMm * 10), int(yMm * 10)); };
        // Up to 8 per channel is accepted, for antialiased edges.
        auto close = [](QRgb pixel, QRgb expected) { return colourDistance(pixel, expected) <= 8; };

        QVERIFY(close(at(40, 35), qRgb(255, 255, 0)));  // rectangle fill
        QVERIFY(close(at(20, 35), qRgb(0, 0, 255)));    // its outline on the left edge
        QVERIFY(close(at(18, 35), qRgb(255, 255, 255))); // outside
        QVERIFY(close(at(125, 30), qRgb(255, 0, 0)));   // line
        QVERIFY(close(at(125, 30.4), qRgb(255, 0, 0)));  // 1 mm wide
        QVERIFY(close(at(125, 31), qRgb(255, 255, 255)));
        QVERIFY(close(at(151, 30), qRgb(255, 255, 255))); // flat end
        QVERIFY(close(at(120, 75), qRgb(0, 128, 0)));   // ellipse centre
        // (102,62) lies inside the ellipse's box 100..140 × 60..90 but outside the ellipse itself.
        QVERIFY(close(at(102, 62), qRgb(255, 255, 255))); // its box corner lies outside
        QVERIFY(close(at(30, 130), qRgb(255, 255, 255))); // hidden shape
        // y 146 lies above the unturned top at 150 but inside 145..165; x 152 lies inside the old
        // 150..170 but left of the turned 155.
        QVERIFY(close(at(160, 146), qRgb(0, 0, 255)));  // turned: now reaches 10 mm up
        QVERIFY(close(at(152, 155), qRgb(255, 255, 255))); // and no longer 10 mm sideways
    }

    void textInkHeight_data()
    {
        QTest::addColumn<double>("dpm");
        // Several resolutions, so the ink must scale with the dots per mm.
        QTest::newRow("4 dots/mm") << 4.0;
        QTest::newRow("10 dots/mm") << 10.0;
        QTest::newRow("23.6 dots/mm") << 600 / 25.4;
    }
    void textInkHeight()
    {
        QFETCH(double, dpm);
        PageDocument doc;
        addText(doc, QStringLiteral("HHHH"), 20, 20, 12);
        const QImage image = renderPage(doc, 0, dpm);
        // The search area covers 80 × 40 mm from the page's top-left corner, around the text at
        // (20,20).
        const QRect ink = inkBox(image, QRect(0, 0, int(80 * dpm), int(40 * dpm)));
        QVERIFY(!ink.isNull());
        // The capital height of Arial metrics is 0.716 em: 3.03 mm at 12 pt.
        const double expected = 0.716 * 12 * 25.4 / 72 * dpm;
        QVERIFY2(qAbs(ink.height() - expected) <= expected * 0.04 + 1.5,
                 qPrintable(QStringLiteral("ink %1 px, expected %2").arg(ink.height()).arg(expected)));
        // The left side bearing of "H" is 0.077 em (0.33 mm).
        QVERIFY2(qAbs(ink.left() - 20.33 * dpm) <= 0.1 * dpm + 1, qPrintable(QString::number(ink.left())));
    }

    void textAlignsInItsBox_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("inkLeftMm");  // -1: not checked
        QTest::addColumn<double>("inkRightMm"); // -1: not checked
        QTest::newRow("left") << int(TextAlignment::Left) << 150.0 << -1.0;
        QTest::newRow("right") << int(TextAlignment::Right) << -1.0 << 195.0;
        QTest::newRow("centre") << int(TextAlignment::Center) << -1.0 << -1.0;
    }
    void textAlignsInItsBox()
    {
        QFETCH(int, alignment);
        QFETCH(double, inkLeftMm);
        QFETCH(double, inkRightMm);
        PageDocument doc;
        // With auto size off below, the box runs 150..195 mm across and 138..145 mm down.
        TextShape* amount = addText(doc, QStringLiteral("1.234,56"), 150, 138, 11);
        amount->setAutoSize(false);
        amount->setDocWidth(45);
        amount->setDocHeight(7);
        amount->setAlignment(TextAlignment(alignment));
        amount->setFontColor(winRgb(255, 0, 0));
        const double dpm = 10;
        const QImage image = renderPage(doc, 0, dpm);
        // At 10 dots per mm the search covers 140..200 mm across and 135..147 mm down, around the
        // box.
        const QRect ink = inkBox(image, QRect(1400, 1350, 600, 120));
        QVERIFY(!ink.isNull());
        if (inkLeftMm >= 0)
            QVERIFY2(qAbs(ink.left() - inkLeftMm * dpm) <= 8, qPrintable(QString::number(ink.left())));
        if (inkRightMm >= 0)
            QVERIFY2(qAbs(ink.right() - inkRightMm * dpm) <= 8, qPrintable(QString::number(ink.right())));
        // Centred text has its ink midpoint at 150 + 45 / 2 = 172.5 mm, within 8 pixels, i.e. 0.8
        // mm.
        if (inkLeftMm < 0 && inkRightMm < 0)
            QVERIFY(qAbs((ink.left() + ink.right()) / 2.0 - 172.5 * dpm) <= 8);
        // Red text: the font colour is a Windows colour value.
        const QPoint centre = ink.center();
        bool red = false;
        // Looks along the row through the ink's centre for one pixel near pure red; antialiasing
        // calls for the wider tolerance of 40.
        for (int x = ink.left(); x <= ink.right() && !red; ++x)
            red = colourDistance(image.pixel(x, centre.y()), qRgb(255, 0, 0)) < 40;
        QVERIFY(red);
    }

    void fontStyleShowsInThePicture()
    {
        PageDocument doc;
        TextShape* plain = addText(doc, QStringLiteral("Summe"), 20, 20, 11);
        TextShape* bold = addText(doc, QStringLiteral("Summe"), 20, 40, 11);
        bold->setFontStyle(FontStyleFlag::Bold);
        TextShape* underlined = addText(doc, QStringLiteral("Summe"), 20, 60, 11);
        underlined->setFontStyle(FontStyleFlag::Underline);
        const QImage image = renderPage(doc, 0, 10);
        auto inkPixels = [&](const TextShape* t) {
            int n = 0;
            // Counts dark pixels inside each shape's own box, scaled to 10 dots per mm.
            const QRect box = QRectF(t->docLeft() * 10, t->docTop() * 10, t->docWidth() * 10,
                                     t->docHeight() * 10).toAlignedRect();
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    n += isInk(image.pixel(x, y));
            return n;
        };
        // Bold must add more than a fifth to the dark pixels.
        QVERIFY(inkPixels(bold) > inkPixels(plain) * 1.2);
        // The underline reaches below the letters' baseline.
        const QRect plainInk = inkBox(image, QRect(190, 190, 400, 100));
        // Both areas are 40 × 10 mm from 19 mm in; the underlined text lies 40 mm, 400 pixels,
        // lower, so subtracting 400 compares the two bottoms.
        const QRect underlinedInk = inkBox(image, QRect(190, 590, 400, 100));
        QVERIFY(underlinedInk.bottom() - 400 > plainInk.bottom());
    }

    void bitmapIsStretchedIntoItsBox()
    {
        PageDocument doc;
        auto* bitmap = doc.addShape(std::make_unique<BitmapShape>());
        QImage picture(4, 2, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255));
        bitmap->setPicture(picture);
        bitmap->setDocLeft(10);
        bitmap->setDocTop(10);
        // The 4 × 2 picture is stretched over the whole box, ending at 201 mm across and 40 mm
        // down.
        bitmap->setDocWidth(191);
        bitmap->setDocHeight(30);
        const QImage image = renderPage(doc, 0, 5);
        // At 5 dots per mm, (11,11) and (200,39) mm lie inside the box, while 202 mm lies past its
        // right edge.
        QCOMPARE(image.pixel(int(11 * 5), int(11 * 5)), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(int(200 * 5), int(39 * 5)), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(int(202 * 5), int(39 * 5)), qRgb(255, 255, 255));
        // A page index that does not exist gives a null image.
        QCOMPARE(renderPage(doc, 3, 5), QImage());
    }

    void viewShowsTheCurrentPageAtItsScale()
    {
        PageDocument doc;
        auto* rect = doc.addShape(std::make_unique<RectangleShape>());
        rect->setDocLeft(10);
        rect->setDocTop(10);
        rect->setFillColor(winRgb(255, 0, 0));
        PageView view;
        view.setDocument(&doc);
        view.setScreenDpm(2);
        // At 2 screen pixels per mm the page is 420 × 594 pixels, plus a margin on each side.
        QCOMPARE(view.sizeHint(), QSize(420 + 2 * PageView::kMargin, 594 + 2 * PageView::kMargin));
        view.setZoomPercent(200);
        // 200 % on 2 pixels per mm gives a scale of 4.
        QCOMPARE(view.scale(), 4.0);
        view.zoomOut();
        // 181.818 % is 200 % divided by 1.1.
        QVERIFY(qAbs(view.zoomPercent() - 181.818) < 0.01);
        view.setZoomPercent(100);
        view.resize(view.sizeHint());

        QImage shot = view.grab().toImage();
        // (30,25) mm lies inside the default 40 × 30 mm rectangle at (10,10); at scale 2 that is
        // 60 and 50 pixels past the margin.
        const QPoint inside(PageView::kMargin + 30 * 2, PageView::kMargin + 25 * 2);
        QVERIFY(colourDistance(shot.pixel(inside), qRgb(255, 0, 0)) <= 8);
        // 100 pixels past the margin is 50 mm, to the right of the rectangle.
        QVERIFY(colourDistance(shot.pixel(PageView::kMargin + 100, PageView::kMargin + 100),
                               qRgb(255, 255, 255)) <= 8);

        // Another page made current shows that page.
        doc.addPage();
        doc.setCurrentPageIndex(1);
        // The view follows the current page without being told again.
        shot = view.grab().toImage();
        QVERIFY(colourDistance(shot.pixel(inside), qRgb(255, 255, 255)) <= 8);
    }
};

QTEST_MAIN(TestPageDocument)
#include "tst_pagedocument.moc"
