// The page view as an editor, driven with the mouse as a user drives it.
#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"
#include "platform/page/pageview.h"
#include "platform/page/shapes.h"

#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace platform;

namespace {

constexpr double kDpm = 4; // one pixel is a quarter millimetre

struct Fixture {
    PageDocument doc;
    PageView view;
    Fixture()
    {
        doc.setViewMode(PageDocument::ViewMode::Edit);
        view.setDocument(&doc);
        view.setScreenDpm(kDpm);
        view.setSnapToGrid(true);
        view.resize(view.sizeHint());
    }
    QPoint at(double xMm, double yMm) const { return view.toPixel(QPointF(xMm, yMm)).toPoint(); }
    void press(double x, double y, Qt::KeyboardModifiers m = {}) { QTest::mousePress(&view, Qt::LeftButton, m, at(x, y)); }
    void move(double x, double y) { QTest::mouseMove(&view, at(x, y)); }
    void release(double x, double y, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseRelease(&view, Qt::LeftButton, m, at(x, y));
    }
    void drag(double x0, double y0, double x1, double y1)
    {
        press(x0, y0);
        move((x0 + x1) / 2, (y0 + y1) / 2);
        move(x1, y1);
        release(x1, y1);
    }
    void click(double x, double y, Qt::KeyboardModifiers m = {})
    {
        press(x, y, m);
        release(x, y, m);
    }
    RectangleShape* rect(const QString& name, float left, float top, float width, float height)
    {
        auto* r = doc.addShape(std::make_unique<RectangleShape>());
        r->setName(name);
        r->setDocLeft(left);
        r->setDocTop(top);
        r->setDocWidth(width);
        r->setDocHeight(height);
        return r;
    }
};

std::unique_ptr<PageShape> named(std::unique_ptr<PageShape> shape, const QString& name)
{
    shape->setName(name);
    return shape;
}

} // namespace

class TestPageView : public QObject {
    Q_OBJECT

private slots:
    void insertsAtClickWithItsOwnSizeSnapped()
    {
        Fixture f;
        QSignalSpy inserted(&f.view, &PageView::shapeInserted);
        f.view.handOver(named(std::make_unique<EllipseShape>(), "weg"));
        f.view.handOver(named(std::make_unique<RectangleShape>(), "neu")); // gives up the ellipse
        f.click(51.25, 33.25);
        QCOMPARE(f.doc.shapeCount(), 1);
        PageShape* s = f.doc.shape(0);
        QCOMPARE(s->name(), QStringLiteral("neu"));
        QCOMPARE(s->docRect(), QRectF(52, 34, 40, 30));
        QCOMPARE(f.doc.lastSelectedShape(), s);
        QCOMPARE(inserted.count(), 1);
        QVERIFY(!f.view.insertionPending());
        f.doc.undo();
        QCOMPARE(f.doc.shapeCount(), 0);
        f.doc.redo();
        QCOMPARE(f.doc.shape(0)->docRect(), QRectF(52, 34, 40, 30));
    }

    void insertsByDraggingARectangle()
    {
        Fixture f;
        f.view.handOver(std::make_unique<RectangleShape>());
        f.drag(61.25, 41.25, 20.25, 19.75); // dragged up and left
        QCOMPARE(f.doc.shape(0)->docRect(), QRectF(20, 20, 42, 22));
        // A line keeps the direction it was dragged in.
        f.view.handOver(std::make_unique<LineShape>());
        f.drag(10, 50, 30, 40);
        QCOMPARE(f.doc.shape(1)->docRect(), QRectF(10, 50, 20, -10));
    }

    void movesTheSelectionSnappedAsOneUndoStep()
    {
        Fixture f;
        RectangleShape* a = f.rect("a", 10, 10, 20, 20);
        RectangleShape* b = f.rect("b", 41.3f, 12.1f, 5, 5);
        f.click(43, 14);                         // b
        f.click(20, 20, Qt::ShiftModifier);       // and a
        QCOMPARE(f.doc.selectedCount(), 2);
        f.drag(20, 20, 25.25, 20.75);            // a's corner to 15.25, 10.75 -> 16, 10
        QCOMPARE(a->docRect(), QRectF(16, 10, 20, 20));
        QCOMPARE(b->docLeft(), 41.3f + 6);
        QCOMPARE(b->docTop(), 12.1f);
        QCOMPARE(f.doc.undoCount(), 1);
        f.doc.undo();
        QCOMPARE(a->docRect(), QRectF(10, 10, 20, 20));
        QCOMPARE(b->docLeft(), 41.3f);
    }

    void resizesWithAHandle()
    {
        Fixture f;
        RectangleShape* a = f.rect("a", 10, 10, 40, 30);
        f.click(20, 20);
        f.drag(50, 40, 61.25, 47.25); // bottom-right handle
        QCOMPARE(a->docRect(), QRectF(10, 10, 52, 38));
        f.drag(10, 29, 4.25, 35); // left edge handle: only the left edge moves
        QCOMPARE(a->docRect(), QRectF(4, 10, 58, 38));
        f.doc.undo();
        QCOMPARE(a->docRect(), QRectF(10, 10, 52, 38));
        f.doc.undo();
        QCOMPARE(a->docRect(), QRectF(10, 10, 40, 30));
    }

    void rubberBandSelectsWhatLiesInside()
    {
        Fixture f;
        f.rect("inside", 20, 20, 10, 10);
        f.rect("across", 90, 20, 40, 10);
        f.rect("also inside", 50, 40, 10, 10);
        QSignalSpy changed(&f.doc, &PageDocument::selectionChanged);
        f.drag(5, 5, 100, 70);
        QCOMPARE(f.doc.selectedCount(), 2);
        QCOMPARE(f.doc.selectedShape(0)->name(), QStringLiteral("inside"));
        QCOMPARE(f.doc.lastSelectedShape()->name(), QStringLiteral("also inside"));
        QVERIFY(changed.count() >= 2);
        f.click(150, 200); // the empty page clears the selection
        QCOMPARE(f.doc.selectedCount(), 0);
    }

    void clicksTheTopmostAndTogglesWithCtrl()
    {
        Fixture f;
        f.rect("under", 10, 10, 40, 40);
        PageShape* over = f.rect("over", 20, 20, 10, 10);
        f.click(25, 25);
        QCOMPARE(f.doc.lastSelectedShape(), over);
        f.click(25, 25, Qt::ControlModifier);
        QCOMPARE(f.doc.selectedCount(), 0);
    }

    void unfilledFrameIsHitOnItsOutlineOnly()
    {
        Fixture f;
        auto* text = f.doc.addShape(std::make_unique<TextShape>());
        text->setText(QStringLiteral("9.397,44"));
        text->setDocLeft(150);
        text->setDocTop(225);
        RectangleShape* frame = f.rect("rahmen", 148, 223, 49, 9); // above the text, no fill
        frame->setUseFill(false);
        f.click(155, 227);
        QCOMPARE(f.doc.lastSelectedShape(), text);
        f.click(148, 227);
        QCOMPARE(f.doc.lastSelectedShape(), frame);
    }

    void turnedShapesAreHitWhereTheyShow()
    {
        Fixture f;
        RectangleShape* bar = f.rect("bar", 50, 95, 100, 10); // centre (100, 100)
        bar->setDocAngle(90);                                  // now 10 wide, 100 high
        f.click(140, 100);                                     // inside the box, outside the figure
        QCOMPARE(f.doc.selectedCount(), 0);
        f.click(100, 140);
        QCOMPARE(f.doc.lastSelectedShape(), bar);
        // The turned handle of the box's right edge lies at (100, 50); dragging it lengthens the bar.
        f.drag(100, 50, 100, 40);
        QCOMPARE(bar->docWidth(), 110.0f);
        QCOMPARE(bar->docAngle(), 90.0f);
    }

    void readOnlyPageSelectsButDoesNotChange()
    {
        Fixture f;
        f.doc.setReadOnly(true);
        RectangleShape* a = f.rect("a", 10, 10, 20, 20);
        f.view.handOver(std::make_unique<EllipseShape>());
        f.drag(20, 20, 40, 40);
        QCOMPARE(a->docRect(), QRectF(10, 10, 20, 20));
        QCOMPARE(f.doc.shapeCount(), 1);
        QCOMPARE(f.doc.lastSelectedShape(), a);
        QVERIFY(!f.doc.canUndo());
    }

    void reportsClicksAndMouseMovesInMillimetres()
    {
        Fixture f;
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QSignalSpy clicked(&f.view, &PageView::clicked);
        QSignalSpy moved(&f.view, &PageView::mouseMoved);
        QSignalSpy doubled(&f.view, &PageView::doubleClicked);
        f.move(12.5, 7.25);
        QVERIFY(!moved.isEmpty());
        QCOMPARE(moved.last().at(0).toPointF(), QPointF(12.5, 7.25));
        f.click(12.5, 7.25);
        QCOMPARE(clicked.count(), 1);
        QTest::mouseDClick(&f.view, Qt::LeftButton, {}, f.at(12.5, 7.25));
        QCOMPARE(doubled.count(), 1);
    }

    // The shapes are rendered at the document's render resolution and then shown at the view's
    // scale: a coarse resolution shows blocks of equal pixels laid on the page's corner, a fine one
    // smooth edges.
    void rendersAtTheRenderResolution_data()
    {
        QTest::addColumn<double>("renderDpm");
        QTest::addColumn<int>("block"); // screen pixels per rendered pixel; 0: finer than the screen
        QTest::newRow("an eighth of the screen") << 0.5 << 8;
        QTest::newRow("half the screen") << 2.0 << 2;
        QTest::newRow("four times the screen") << 16.0 << 0;
    }
    void rendersAtTheRenderResolution()
    {
        QFETCH(double, renderDpm);
        QFETCH(int, block);
        Fixture f;
        auto* ellipse = f.doc.addShape(std::make_unique<EllipseShape>());
        ellipse->setDocLeft(10.3f);
        ellipse->setDocTop(12.7f);
        ellipse->setDocWidth(30);
        ellipse->setDocHeight(20);
        ellipse->setFillColor(0); // black on the white page
        f.doc.setRenderDpm(renderDpm);
        const QImage shown = f.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect figure = QRectF(f.view.toPixel(QPointF(8, 10)), f.view.toPixel(QPointF(44, 36))).toRect();
        int grey = 0, off = 0;
        for (int y = figure.top(); y <= figure.bottom(); ++y) {
            for (int x = figure.left(); x <= figure.right(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                if (qRed(pixel) > 20 && qRed(pixel) < 235)
                    ++grey;
                // Within one rendered pixel every screen pixel is alike.
                const int bx = (x - PageView::kMargin) / std::max(block, 1), by = (y - PageView::kMargin) / std::max(block, 1);
                if (block > 1 && pixel != shown.pixel(PageView::kMargin + bx * block, PageView::kMargin + by * block))
                    ++off;
            }
        }
        QCOMPARE(off, 0);
        if (block == 0)
            QVERIFY2(grey > 40, qPrintable(QString::number(grey))); // a smooth edge all round
    }

    // Repainting only what a changed shape covered, before and after, leaves the view as a whole
    // repaint draws it: a thick outline leaves no trace where the shape was.
    void changedShapeLeavesNoTrace()
    {
        Fixture f;
        auto* frame = f.rect("dick", 20, 20, 30, 20);
        frame->setOutlineWidth(6);
        frame->setUseFill(false);
        f.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        for (int step = 0; step < 4; ++step) {
            frame->setDocLeft(frame->docLeft() + 7);
            frame->setDocTop(frame->docTop() + 3);
            QTest::qWait(20);
        }
        const QImage onScreen = f.view.screen()->grabWindow(f.view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = f.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen.size(), whole.size());
        QVERIFY(onScreen == whole);
    }

    // A picture shrunk to a fifth shows its thin lines as an even grey, not as some lines kept
    // and others lost; in the view and on a rendered page alike.
    void shrunkPictureKeepsItsLines()
    {
        QImage lines(600, 50, QImage::Format_RGB32);
        lines.fill(Qt::white);
        for (int x = 0; x < lines.width(); x += 5)
            for (int y = 0; y < lines.height(); ++y)
                lines.setPixel(x, y, qRgb(0, 0, 0));
        Fixture f;
        f.doc.setRenderDpm(kDpm);
        auto* picture = f.doc.addShape(std::make_unique<BitmapShape>());
        picture->setPicture(lines);
        picture->setDocLeft(10);
        picture->setDocTop(10);
        picture->setDocWidth(30); // 120 pixels at 4 per millimetre
        picture->setDocHeight(5);
        const QImage shown = f.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage rendered = renderPage(f.doc, 0, kDpm);
        for (const auto& [image, origin] : {std::pair{shown, f.view.toPixel(QPointF(10, 10))}, std::pair{rendered, QPointF(40, 40)}}) {
            for (int x = 2; x < 118; ++x) {
                const int grey = qGray(image.pixel(int(origin.x()) + x, int(origin.y()) + 10));
                QVERIFY2(grey > 170 && grey < 235, qPrintable(QStringLiteral("%1: %2").arg(x).arg(grey)));
            }
        }
    }

    void zoomOutDividesByOnePointOne()
    {
        PageView view;
        QCOMPARE(view.zoomPercent(), 100.0);
        view.zoomOut();
        QVERIFY(qAbs(view.zoomPercent() - 90.909) < 0.001);
        view.zoomOut();
        QVERIFY(qAbs(view.zoomPercent() - 82.645) < 0.001);
    }

    void rulersFollowScrollAndZoom()
    {
        PageDocument doc;
        PageEditorView editor;
        editor.page()->setDocument(&doc);
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QPointF before = editor.pageOrigin();
        editor.verticalScrollBar()->setValue(200);
        QCOMPARE(editor.pageOrigin().y(), before.y() - 200);
        editor.page()->setZoomPercent(300);
        QCOMPARE(editor.page()->size(), editor.page()->sizeHint());
        QCOMPARE(editor.topRuler()->geometry().bottom() + 1, editor.viewport()->geometry().top());
        QCOMPARE(editor.leftRuler()->width(), PageEditorView::kRulerSize);
        // A page of another size (a loaded logo design) resizes the canvas.
        doc.setPageSize(191, 30);
        QCOMPARE(editor.page()->size(), editor.page()->sizeHint());
    }

    // The numbers of a ruler never run into each other, at any zoom, and stay as dense as they can.
    void rulerNumbersStandApart_data()
    {
        QTest::addColumn<double>("pixelsPerMm");
        QTest::addColumn<int>("step");
        QTest::newRow("600 %") << 23.62 << 10;
        QTest::newRow("100 %") << 3.937 << 10;
        QTest::newRow("50 %") << 1.969 << 20;
        QTest::newRow("fit") << 0.9 << 50;
        QTest::newRow("tiny") << 0.2 << 200;
    }
    void rulerNumbersStandApart()
    {
        QFETCH(double, pixelsPerMm);
        QFETCH(int, step);
        const double label = 22; // "-000" in the ruler's font
        QCOMPARE(PageEditorView::rulerLabelStep(pixelsPerMm, label), step);
        QVERIFY(step * pixelsPerMm >= label);
    }
};

QTEST_MAIN(TestPageView)
#include "tst_pageview.moc"
