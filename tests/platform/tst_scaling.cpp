#include "platform/scaling.h"
#include "platform/stringgrid.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

class TestScaling : public QObject {
    Q_OBJECT
private slots:
    // A font keeps its kind of size: points grow as points, pixels as whole pixels.
    void fontsGrowWithTheScreen()
    {
        QFont points(QStringLiteral("Liberation Sans"));
        points.setPointSizeF(8);
        QCOMPARE(platform::scaledFont(points, 1024, 800).pointSizeF(), 10.24);
        QCOMPARE(platform::scaledFont(points, 800, 800).pointSizeF(), 8.0);
        QFont pixels(QStringLiteral("Liberation Sans"));
        pixels.setPixelSize(13);
        QCOMPARE(platform::scaledFont(pixels, 1280, 800).pixelSize(), 20);
    }

    // A window that took its scaled font before its controls were made: sizes and grid geometry
    // grow, no font is scaled a second time.
    void controlsMadeAtTheScaledFont()
    {
        QWidget window;
        QFont windowFont(QStringLiteral("Liberation Sans"));
        windowFont.setPointSizeF(8);
        window.setFont(platform::scaledFont(windowFont, 1024, 800));
        auto* label = new QLabel(QStringLiteral("Netto-Summe:"), &window);
        auto* button = new QToolButton(&window);
        button->setFixedSize(29, 29);
        auto* grid = new platform::StringGrid(&window);
        grid->setColCount(2);
        grid->setRowCount(3);
        grid->setColWidth(0, 90);
        grid->setDefaultRowHeight(36);

        platform::scaleWidgetSizes(&window, 1024, 800);

        QCOMPARE(window.font().pointSizeF(), 10.24);
        QCOMPARE(label->font().pointSizeF(), 10.24);
        QCOMPARE(grid->fixedFont().pointSizeF(), 10.24);
        QCOMPARE(grid->footerFont().pointSizeF(), 10.24);
        QCOMPARE(button->size(), QSize(37, 37));
        QCOMPARE(grid->colWidth(0), 115);
        QCOMPARE(grid->rowHeight(1), 46);
    }
};

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
