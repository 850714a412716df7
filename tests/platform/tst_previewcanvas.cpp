// The preview canvas: zoom steps and limits, recorded drawing, and painting at any scale.
#include "platform/previewcanvas.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Left and right end of the dark pixels of an image; -1, -1 when there are none.
QPair<int, int> inkSpan(const QImage& image)
{
    // Scans column by column, so left is set once at the first column holding a pixel darker than
    // mid grey and right moves to each later such column; the break leaves a column as soon as one
    // dark pixel is found.
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

QImage render(const platform::PreviewCanvas& canvas, double dotsPerMm)
{
    // The image covers 120 x 30 mm of the page, so at 8 dots per millimetre it is 960 x 240
    // pixels, and its dots per metre (8000) match that scale.
    QImage image(int(120 * dotsPerMm), int(30 * dotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dotsPerMm * 1000));
    image.setDotsPerMeterY(int(dotsPerMm * 1000));
    // Starting from white means every dark pixel that inkSpan finds was drawn by the canvas.
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::PaintContext context;
    context.dotsPerMm = dotsPerMm;
    canvas.paintPage(0, painter, context);
    return image;
}

} // namespace

class TestPreviewCanvas : public QObject {
    Q_OBJECT

private slots:
    void zoomSteps_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("in");
        QTest::addColumn<double>("expected");
        // A zoom between two steps moves to the next step in the chosen direction, so 65 goes in
        // to 80 and out to 60; 5 and 400 are the ends of the range.
        QTest::newRow("in 60") << 60.0 << true << 80.0;
        QTest::newRow("out 60") << 60.0 << false << 45.0;
        QTest::newRow("in 350 held at 400") << 350.0 << true << 400.0;
        QTest::newRow("in 400 stays") << 400.0 << true << 400.0;
        QTest::newRow("out 400") << 400.0 << false << 350.0;
        QTest::newRow("in between steps") << 65.0 << true << 80.0;
        QTest::newRow("out between steps") << 65.0 << false << 60.0;
        QTest::newRow("out 7 to the lowest") << 7.0 << false << 7.0;
        QTest::newRow("out 5 stays") << 5.0 << false << 5.0;
        QTest::newRow("in 5") << 5.0 << true << 7.0;
    }
    void zoomSteps()
    {
        QFETCH(double, from);
        QFETCH(bool, in);
        QFETCH(double, expected);
        platform::PreviewCanvas canvas;
        canvas.setZoom(from);
        in ? canvas.zoomIn() : canvas.zoomOut();
        QCOMPARE(canvas.zoom(), expected);
    }

    void zoomHeldInRange()
    {
        platform::PreviewCanvas canvas;
        QSignalSpy spy(&canvas, &platform::PreviewCanvas::zoomChanged);
        // Values outside the range are held at its ends, 600 to 400 and 1 to 5; setting 5 again
        // changes nothing, so the spy counts only the two changes.
        canvas.setZoom(600);
        QCOMPARE(canvas.zoom(), 400.0);
        canvas.setZoom(1);
        QCOMPARE(canvas.zoom(), 5.0);
        canvas.setZoom(5);
        QCOMPARE(spy.count(), 2);
    }

    void recordsPagesWithTheCurrentState()
    {
        platform::PreviewCanvas canvas;
        canvas.setFont(QStringLiteral("Arial"), platform::FontStyleFlag::Bold, 7);
        canvas.setPenWidth(2);
        canvas.beginUpdate();
        // Each command records the font and pen state current when it is drawn, so the line has
        // pen width 2, the first text size 7 and bold, and the text after setFontSize(11) has size
        // 11.
        canvas.line(10, 276, 206, 276);
        canvas.textOut(16, 278, QStringLiteral("Bank:"));
        canvas.setFontSize(11);
        canvas.textOutRight(200, 284, QStringLiteral("Ende"));
        canvas.newPage();
        canvas.textOut(1, 2, QStringLiteral("zwei"));
        canvas.endUpdate();
        QCOMPARE(canvas.pageCount(), 2);
        const auto& first = canvas.page(0).commands;
        QCOMPARE(int(first.size()), 3);
        QCOMPARE(first[0].penWidth, 2.0);
        QCOMPARE(first[1].fontSize, 7.0);
        QCOMPARE(first[1].fontStyle, platform::FontStyle(platform::FontStyleFlag::Bold));
        QVERIFY(!first[1].rightEdge);
        QCOMPARE(first[2].fontSize, 11.0);
        QVERIFY(first[2].rightEdge);
        // Clearing leaves one empty page, not none.
        canvas.clear();
        QCOMPARE(canvas.pageCount(), 1);
        QVERIFY(canvas.page(0).commands.empty());
    }

    // Text keeps its size relative to the page at every scale (no rounding of font sizes to whole
    // millimetres), and text placed by its right edge ends there.
    void paintsTrueToScale()
    {
        platform::PreviewCanvas canvas;
        canvas.setFont(QStringLiteral("Liberation Sans"), platform::FontStyle(), 10);
        canvas.textOut(10, 5, QStringLiteral("Rechnungssumme 12.345,67"));
        canvas.textOutRight(110, 15, QStringLiteral("Rechnungssumme 12.345,67"));
        // Keeping only the top 10 mm of the page measures the left-placed text at 5 mm alone, not
        // the right-placed one at 15 mm: 240 x 20 pixels at 2 dots, 960 x 80 at 8.
        const auto [left2, right2] = inkSpan(render(canvas, 2).copy(0, 0, 240, 20));
        const auto [left8, right8] = inkSpan(render(canvas, 8).copy(0, 0, 960, 80));
        // Dividing pixels by dots per millimetre gives widths in millimetres, which must agree
        // within 3 % between the two scales.
        const double width2 = (right2 - left2) / 2.0; // mm
        const double width8 = (right8 - left8) / 8.0;
        QVERIFY2(qAbs(width2 - width8) < 0.03 * width8, qPrintable(QStringLiteral("%1 %2").arg(width2).arg(width8)));
        // A 10-point text of 24 characters in Arial is roughly 45 mm wide.
        QVERIFY2(width8 > 38 && width8 < 52, qPrintable(QString::number(width8)));
        const QImage image = render(canvas, 8);
        // The band from 15 to 25 mm holds only the right-placed text, whose last dark column
        // should fall at 110 mm.
        const auto [rightLeft, rightEnd] = inkSpan(image.copy(0, 15 * 8, image.width(), 10 * 8));
        QVERIFY2(qAbs(rightEnd / 8.0 - 110) < 0.5, qPrintable(QString::number(rightEnd / 8.0)));
        QVERIFY(qAbs(left8 / 8.0 - 10) < 0.5);
    }
};

QTEST_MAIN(TestPreviewCanvas)
#include "tst_previewcanvas.moc"
