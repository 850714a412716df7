#include "designer/konst.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"
#include "platform/page/pageview.h"
#include "platform/page/shapekinds.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QtTest>

using namespace platform;

namespace {

// Paints a shape whose box maps to the pixel box (L, T, R, B) at 1 dot per millimetre onto white
// and returns the picture.
QImage paintAt(const TmyCustomShape& shape, int L, int T, int R, int B, QSize size = QSize(40, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing); // the own shapes switch it off themselves
    PaintContext context;
    shape.paint(painter, QRectF(QPointF(L, T), QPointF(R, B)), context);
    return image;
}

// The pixels of a row in the pen's colour (black), as x positions.
QList<int> inkInRow(const QImage& image, int y)
{
    QList<int> xs;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == qRgb(0, 0, 0))
            xs << x;
    }
    return xs;
}

QList<int> inkRows(const QImage& image)
{
    QList<int> ys;
    for (int y = 0; y < image.height(); ++y) {
        if (!inkInRow(image, y).isEmpty())
            ys << y;
    }
    return ys;
}

} // namespace

class TestOwnShapes : public QObject {
    Q_OBJECT

private slots:
    void defaults()
    {
        TmyTriangleShape shape;
        QCOMPARE(shape.PenWidth, 1);
        QCOMPARE(shape.PenColor, 0);
        QCOMPARE(shape.BrushColor, 0x00FFFF);
        QCOMPARE(int(shape.BrushStyle), 0);
        QCOMPARE(int(shape.PenStyle), 0);
    }

    void curbsGrowWithThePen_data()
    {
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<double>("margin");
        QTest::newRow("default pen") << 1 << 4.0;
        QTest::newRow("pen 4") << 4 << 10.0;
        QTest::newRow("pen 0") << 0 << 2.0;
    }
    void curbsGrowWithThePen()
    {
        QFETCH(int, penWidth);
        QFETCH(double, margin);
        TmyPentagonShape shape;
        shape.PenWidth = penWidth;
        QCOMPARE(shape.ComputeCurbs(), QMarginsF(margin, margin, margin, margin));
    }

    // Moving an own shape with a thick pen in a page view repaints its box widened by its curbs,
    // before and after: what the screen shows is what a whole repaint draws, with no trace left.
    void movedWithAThickPenLeavesNoTrace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("triangle") << "mytriangle";
        QTest::newRow("pentagon") << "mypentagon";
        QTest::newRow("line") << "myline";
    }
    void movedWithAThickPenLeavesNoTrace()
    {
        QFETCH(QString, kind);
        registerOwnShapeKinds();
        PageDocument doc;
        doc.setPageSize(210, 40);
        doc.setRenderDpm(150 / 25.4);
        PageView view;
        view.setDocument(&doc);
        view.resize(view.sizeHint());
        std::unique_ptr<PageShape> created = createShape(kind);
        auto* shape = dynamic_cast<TmyCustomShape*>(created.get());
        QVERIFY(shape);
        shape->PenWidth = 40;
        shape->setDocLeft(20);
        shape->setDocTop(8);
        shape->setDocWidth(30);
        shape->setDocHeight(20);
        doc.addShape(std::move(created));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int step = 0; step < 4; ++step) {
            shape->setDocLeft(shape->docLeft() + 9);
            QTest::qWait(20);
        }
        const QImage onScreen = view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(onScreen == whole);
    }

    void pointsAsGiven_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("box"); // L, T and W, H
        QTest::addColumn<QPolygon>("points");
        QTest::newRow("triangle 10 x 10")
            << "triangle" << QRect(0, 0, 10, 10) << QPolygon({QPoint(0, 9), QPoint(9, 9), QPoint(5, 0)});
        QTest::newRow("triangle one pixel high: base and apex on one row")
            << "triangle" << QRect(3, 7, 10, 1) << QPolygon({QPoint(3, 7), QPoint(12, 7), QPoint(8, 7)});
        QTest::newRow("triangle odd width: apex rounds toward zero")
            << "triangle" << QRect(0, 0, 9, 4) << QPolygon({QPoint(0, 3), QPoint(8, 3), QPoint(4, 0)});
        QTest::newRow("pentagon 10 x 10: shoulders at Round(4.5) = 4")
            << "pentagon" << QRect(0, 0, 10, 10)
            << QPolygon({QPoint(2, 9), QPoint(8, 9), QPoint(9, 4), QPoint(5, 0), QPoint(0, 4)});
        QTest::newRow("pentagon W 25: base from Round(5.5) = 6 to Round(19.5) = 20")
            << "pentagon" << QRect(10, 0, 25, 20)
            << QPolygon({QPoint(16, 19), QPoint(30, 19), QPoint(34, 9), QPoint(22, 0), QPoint(10, 9)});
    }
    void pointsAsGiven()
    {
        QFETCH(QString, kind);
        QFETCH(QRect, box);
        QFETCH(QPolygon, points);
        const int L = box.x(), T = box.y(), R = L + box.width(), B = T + box.height();
        const QPolygon got = kind == QLatin1String("triangle") ? TmyTriangleShape::points(L, T, R, B)
                                                               : TmyPentagonShape::points(L, T, R, B);
        QCOMPARE(got, points);
    }

    // What the painter makes of the points: the outline passes through every corner pixel and
    // not one pixel beyond the box; the inside is filled in the brush colour, nothing outside.
    void triangleOnThePixels()
    {
        TmyTriangleShape shape;
        const QImage image = paintAt(shape, 0, 0, 10, 10);
        QCOMPARE(inkRows(image), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(inkInRow(image, 0), QList<int>({5}));
        QCOMPARE(inkInRow(image, 9), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(image.pixel(0, 9), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(9, 9), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 0)); // the yellow brush inside
        QCOMPARE(image.pixel(1, 1), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(5, 10), qRgb(255, 255, 255));
    }

    void pentagonOnThePixels()
    {
        TmyPentagonShape shape;
        const QImage image = paintAt(shape, 0, 0, 10, 10);
        QCOMPARE(inkRows(image).constFirst(), 0);
        QCOMPARE(inkRows(image).constLast(), 9);
        QCOMPARE(inkInRow(image, 0), QList<int>({5}));
        QCOMPARE(inkInRow(image, 4), QList<int>({0, 9})); // the shoulders
        QCOMPARE(inkInRow(image, 9), QList<int>({2, 3, 4, 5, 6, 7, 8}));        // base 2 .. 8
    }

    void lineLeavesOutItsEndPoint_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("last");
        QTest::addColumn<int>("pixels");
        QTest::newRow("diagonal") << QRect(2, 3, 10, 10) << QPoint(2, 3) << QPoint(11, 12) << 10;
        QTest::newRow("horizontal") << QRect(0, 5, 8, 0) << QPoint(0, 5) << QPoint(7, 5) << 8;
        QTest::newRow("steep") << QRect(1, 1, 3, 12) << QPoint(1, 1) << QPoint(4, 12) << 12;
    }
    void lineLeavesOutItsEndPoint()
    {
        QFETCH(QRect, box);
        QFETCH(QPoint, first);
        QFETCH(QPoint, last);
        QFETCH(int, pixels);
        TmyLineShape shape;
        const QImage image = paintAt(shape, box.x(), box.y(), box.x() + box.width(), box.y() + box.height());
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += int(inkInRow(image, y).size());
        QCOMPARE(count, pixels);
        QCOMPARE(image.pixel(first), qRgb(0, 0, 0));
        QVERIFY(image.pixel(box.x() + box.width(), box.y() + box.height()) == qRgb(255, 255, 255));
        if (last.y() - first.y() >= last.x() - first.x()) // steep: the last row drawn is B - 1
            QCOMPARE(inkRows(image).constLast(), last.y());
        else
            QCOMPARE(inkInRow(image, last.y()).constLast(), last.x());
    }

    // On a page the own shapes render like every other shape: the box in millimetres at the
    // render scale gives the pixel box.
    void onARenderedPage()
    {
        PageDocument doc;
        doc.setPageSize(20, 10);
        auto* triangle = doc.addShape(std::make_unique<TmyTriangleShape>());
        triangle->setDocLeft(2);
        triangle->setDocTop(1);
        triangle->setDocWidth(2);
        triangle->setDocHeight(2);
        const QImage image = renderPage(doc, 0, 5.0);
        QCOMPARE(image.size(), QSize(100, 50));
        // L 10, T 5, R 20, B 15: base on row 14 from 10 to 19, apex (15, 5)
        QCOMPARE(inkRows(image).constFirst(), 5);
        QCOMPARE(inkRows(image).constLast(), 14);
        QCOMPARE(inkInRow(image, 5), QList<int>({15}));
        QCOMPARE(inkInRow(image, 14).constFirst(), 10);
        QCOMPARE(inkInRow(image, 14).constLast(), 19);
    }
};

QTEST_MAIN(TestOwnShapes)
#include "tst_konst.moc"
