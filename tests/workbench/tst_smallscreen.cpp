// The main window on a screen of 800 x 600 pixels, the screen it was designed for: it keeps its
// designed size whatever page it shows, and asks for no more than that.
#include "platform/controls.h"
#include "platform/stringgrid.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QtTest>

#include <functional>

namespace {
// The size the window must have on every page and the largest it may ask for.
const QSize kDesigned(798, 559);
}

class TestSmallScreen : public QObject {
    Q_OBJECT
private slots:
    // Every row relies on the 800 x 600 screen that main sets up; if it is missing, this fails
    // before the size checks do.
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(800, 600)); }

    void keepsItsDesignedSize_data()
    {
        QTest::addColumn<int>("page");
        // Run after the page is switched, to put in a text that could widen the layout; the other
        // rows pass a lambda that does nothing.
        QTest::addColumn<std::function<void()>>("state");
        const std::function<void()> none = [] {};
        QTest::newRow("Rechnung") << 0 << none;
        QTest::newRow("Rechnungsdaten") << 1 << none;
        QTest::newRow("Rechnungsdaten with a progress-payment note")
            << 1 << std::function<void()>([] {
                   // Set as it stands, carriage return included; the label must hold it at the
                   // designed size.
                   kontavo->lbl_azmeldung->setText(QStringLiteral("Um die nächtse AZ zu erstellen \rmüssen Sie die letzte "
                                                                  "AZ neuladen."));
               });
        QTest::newRow("LV Positionen") << 2 << none;
        QTest::newRow("Aufmass") << 3 << none;
        QTest::newRow("Aufmass with a long measurement text")
            << 3 << std::function<void()>([] { kontavo->ed_bauteil->setText(QString(52, QLatin1Char('W'))); });
    }
    void keepsItsDesignedSize()
    {
        QFETCH(int, page);
        QFETCH(std::function<void()>, state);
        testsupport::ProgramWindows windows;
        kontavo->show();
        QVERIFY(QTest::qWaitForWindowExposed(kontavo));
        kontavo->PageControl1->setCurrentIndex(page);
        state();
        // Lets the relayout from the page switch and the new text happen before the sizes are
        // read.
        QCoreApplication::processEvents();
        QCOMPARE(kontavo->size(), kDesigned);
        // Takes the larger of the two minimums in each direction, so a layout that would force the
        // window bigger fails even while its current size still matches.
        const QSize asked = kontavo->minimumSizeHint().expandedTo(kontavo->minimumSize());
        QVERIFY2(asked.width() <= kDesigned.width() && asked.height() <= kDesigned.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(asked.width()).arg(asked.height())));
        // The dates are shown whole in the narrowest window.
        if (page == 1)
            for (platform::DatePicker* date : {kontavo->ed_rechdatum, kontavo->ed_leistungzeit1, kontavo->ed_leistungzeit2}) {
                const QLineEdit* edit = date->lineEdit();
                // The text must fit the edit's contents width less a margin of 4 pixels.
                QVERIFY2(edit->contentsRect().width() - 4 >= edit->fontMetrics().horizontalAdvance(edit->text()),
                         qPrintable(edit->text()));
            }
    }
};

// The test screen is 800 x 600: the offscreen platform reads its screens from a file.
int main(int argc, char** argv)
{
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(R"({"screens": [{"name": "s800", "x": 0, "y": 0, "width": 800, "height": 600,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Flushed so the screen list is in the file when the QApplication below loads the offscreen
    // platform; the file stays open for the whole run.
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestSmallScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen.moc"
