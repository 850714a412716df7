#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"
#include "platform/page/polygontext.h"
#include "platform/page/wincolor.h"

#include <QFontInfo>
#include <QImage>
#include <QtTest>

using namespace platform;

namespace {

const QString kFont = QStringLiteral("Liberation Sans");

template <class T>
T* addSpecial(PageDocument& doc, const QString& text, double points = 24)
{
    auto* shape = doc.addShape(std::make_unique<T>());
    shape->setFontName(kFont);
    shape->setFontSize(points);
    shape->setText(text);
    shape->setDocLeft(5);
    shape->setDocTop(5);
    return shape;
}

// The bounding box of pixels that are not white.
QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// Rows between the top and the bottom ink in one column (0 for a column without ink).
int inkHeight(const QImage& image, int x)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (qGray(image.pixel(x, y)) < 128) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// The highest ink row within a band of columns.
int topInk(const QImage& image, int fromX, int toX)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x <= toX; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return image.height();
}

} // namespace

class TestPolygonText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFontInfo(QFont(kFont)).family() == kFont, "Liberation Sans is not installed");
    }

    void specialTextsAreNoPlainTexts()
    {
        const std::unique_ptr<PageShape> kinds[] = {std::make_unique<CurvedText>(),
                                                    std::make_unique<WavyText>(),
                                                    std::make_unique<ProjectiveText>()};
        for (const auto& s : kinds) {
            QVERIFY(dynamic_cast<TextBaseShape*>(s.get()));
            QVERIFY(dynamic_cast<PolygonText*>(s.get()));
            QVERIFY(!dynamic_cast<TextShape*>(s.get()));
        }
        TextShape plain;
        QVERIFY(!dynamic_cast<PolygonText*>(static_cast<PageShape*>(&plain)));
    }

    // Outlines scale with the page: at four times the resolution the text covers four times the
    // pixels in each direction, and it is filled in the font colour.
    void outlinesRenderAtAnyScale()
    {
        PageDocument doc;
        doc.setPageSize(120, 40);
        auto* text = addSpecial<CurvedText>(doc, QStringLiteral("Kontavo Logo"));
        text->setCurveAngle(40);
        text->setFontColor(winRgb(255, 0, 0));
        const QRect small = inkBox(renderPage(doc, 0, 2.0));
        const QRect large = inkBox(renderPage(doc, 0, 8.0));
        QVERIFY(!small.isEmpty());
        QVERIFY2(qAbs(large.width() - 4 * small.width()) <= 6, qPrintable(QStringLiteral("%1 %2").arg(small.width()).arg(large.width())));
        QVERIFY(qAbs(large.height() - 4 * small.height()) <= 6);
        const QImage image = renderPage(doc, 0, 8.0);
        const QRect box = inkBox(image);
        // Some pixel inside the letters is pure red.
        bool red = false;
        for (int y = box.top(); y <= box.bottom() && !red; ++y)
            for (int x = box.left(); x <= box.right() && !red; ++x)
                red = image.pixel(x, y) == qRgb(255, 0, 0);
        QVERIFY(red);
        // The box drawn is the shape's box.
        QVERIFY(qAbs(box.left() - 5 * 8) <= 2);
        QVERIFY(qAbs(box.width() - text->docWidth() * 8) <= 3);
    }

    void curveBowsUpOrDown_data()
    {
        QTest::addColumn<float>("angle");
        QTest::addColumn<int>("middleAgainstEnds"); // -1 middle higher, 0 level, 1 middle lower
        QTest::newRow("arch") << 90.0f << -1;
        QTest::newRow("straight") << 0.0f << 0;
        QTest::newRow("bowl") << -90.0f << 1;
    }
    void curveBowsUpOrDown()
    {
        QFETCH(float, angle);
        QFETCH(int, middleAgainstEnds);
        PageDocument doc;
        doc.setPageSize(150, 60);
        auto* text = addSpecial<CurvedText>(doc, QStringLiteral("HHHHHHHHHHHH"));
        text->setCurveAngle(angle);
        const QImage image = renderPage(doc, 0, 4.0);
        const QRect box = inkBox(image);
        const int ends = std::min(topInk(image, box.left(), box.left() + 8), topInk(image, box.right() - 8, box.right()));
        const int middle = topInk(image, box.center().x() - 4, box.center().x() + 4);
        if (middleAgainstEnds < 0)
            QVERIFY(middle + 10 < ends);
        else if (middleAgainstEnds > 0)
            QVERIFY(middle > ends + 10);
        else
            QVERIFY(qAbs(middle - ends) <= 1);
    }

    // With auto-size on, the box follows the bent outline: a wave of amplitude a adds about 2a
    // across the wave, a steeper curve makes the box higher.
    void boxFollowsTheEffect()
    {
        PageDocument doc;
        auto* wavy = addSpecial<WavyText>(doc, QStringLiteral("Wellen Wellen Wellen"), 20);
        const QSizeF plain(wavy->docWidth(), wavy->docHeight());
        wavy->setWaveX({20, 2});
        QVERIFY(qAbs(wavy->docHeight() - (plain.height() + 4)) < 1.0);
        QVERIFY(qAbs(wavy->docWidth() - plain.width()) < 0.5);
        wavy->setWaveY({5, 1.5f});
        QVERIFY(qAbs(wavy->docWidth() - (plain.width() + 3)) < 1.0);
        wavy->setWaveX({0, 2}); // no length: no wave
        QVERIFY(qAbs(wavy->docHeight() - plain.height()) < 0.5);

        auto* curved = addSpecial<CurvedText>(doc, QStringLiteral("Kurven Text"), 20);
        const float straight = curved->docHeight();
        curved->setCurveAngle(10);
        const float little = curved->docHeight();
        curved->setCurveAngle(180);
        QVERIFY(straight < little);
        QVERIFY(little < curved->docHeight());
        curved->setCurveAngle(360); // a full circle still draws
        QVERIFY(curved->docWidth() > 0 && curved->docHeight() > 0);
    }

    // Perspective: the text recedes to the right, so its right end is lower than its left.
    void projectiveRecedes()
    {
        PageDocument doc;
        doc.setPageSize(120, 40);
        addSpecial<ProjectiveText>(doc, QStringLiteral("IIIIIIIIIIIIIIIIIIII"), 30);
        const QImage image = renderPage(doc, 0, 4.0);
        const QRect box = inkBox(image);
        const int left = inkHeight(image, box.left() + 2);
        const int right = inkHeight(image, box.right() - 2);
        QVERIFY2(right < left * 0.7 && right > left * 0.3, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    }

    // ---- the other kinds the logo designer adds ------------------------------------------------

    // Corners of CornerWidth x CornerHeight millimetres: near the box's corner the page shows
    // through, along the edges the fill reaches the box.
    void roundedCorners_data()
    {
        QTest::addColumn<float>("cornerWidth");
        QTest::addColumn<float>("cornerHeight");
        QTest::addColumn<bool>("cornerFilled"); // 0.5 mm right of and 0.3 mm below the box's corner
        QTest::addColumn<bool>("edgeFilled");   // 1 mm below the top edge, 6 mm from the left
        QTest::newRow("10 x 10") << 10.0f << 10.0f << false << true;
        QTest::newRow("square corners") << 0.0f << 0.0f << true << true;
        QTest::newRow("wide and flat") << 20.0f << 2.0f << false << true;
        QTest::newRow("larger than the box: at most the box") << 100.0f << 100.0f << false << false;
    }
    void roundedCorners()
    {
        QFETCH(float, cornerWidth);
        QFETCH(float, cornerHeight);
        QFETCH(bool, cornerFilled);
        QFETCH(bool, edgeFilled);
        PageDocument doc;
        doc.setPageSize(60, 30);
        auto* round = doc.addShape(std::make_unique<RoundRectShape>());
        round->setDocLeft(10);
        round->setDocTop(5);
        round->setDocWidth(40);
        round->setDocHeight(20);
        round->setOutlineWidth(0);
        round->setFillColor(0);
        round->setCornerWidth(cornerWidth);
        round->setCornerHeight(cornerHeight);
        const QImage image = renderPage(doc, 0, 10.0);
        const auto filled = [&](double x, double y) { return qGray(image.pixel(int(x * 10), int(y * 10))) < 128; };
        QCOMPARE(filled(10.5, 5.3), cornerFilled);
        QCOMPARE(filled(16, 6), edgeFilled);
        QVERIFY(filled(30, 15)); // the middle
    }

    void fillAlphaLetsThePageShowThrough_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::newRow("clear") << 0;
        QTest::newRow("half") << 128;
        QTest::newRow("opaque") << 255;
    }
    void fillAlphaLetsThePageShowThrough()
    {
        QFETCH(int, alpha);
        PageDocument doc;
        doc.setPageSize(20, 20);
        auto* ellipse = doc.addShape(std::make_unique<EllipseShape>());
        ellipse->setDocLeft(0);
        ellipse->setDocTop(0);
        ellipse->setDocWidth(20);
        ellipse->setDocHeight(20);
        ellipse->setFillColor(winRgb(255, 0, 0));
        ellipse->setFillAlpha(alpha);
        const QColor middle = renderPage(doc, 0, 4.0).pixelColor(40, 40);
        QCOMPARE(middle.red(), 255);
        QVERIFY(qAbs(middle.green() - (255 - alpha)) <= 1);
        QVERIFY(qAbs(middle.blue() - (255 - alpha)) <= 1);
    }

    void emptyTextDrawsNothing()
    {
        PageDocument doc;
        doc.setPageSize(50, 20);
        auto* wavy = addSpecial<WavyText>(doc, QString());
        wavy->setWaveX({20, 2});
        QVERIFY(inkBox(renderPage(doc, 0, 4.0)).isEmpty());
    }
};

QTEST_MAIN(TestPolygonText)
#include "tst_polygontext.moc"
