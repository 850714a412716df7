// The page view as an editor, driven with the mouse as a user drives it.
#include "platform/page/pagedocument.h"
#include "platform/page/pageview.h"
#include "platform/page/shapes.h"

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
