// The colour, picture and print dialogs in scripted mode, as the designers use them, and the messages
// the handlers' error boundary shows.
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/handler.h"

#include <QPrinter>
#include <QtTest>

#include <functional>
#include <new>
#include <stdexcept>

using namespace platform;

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // init runs before every test function. It makes message boxes scripted and empties the
    // scripted answers and records of each dialog, so asked() holds only the current test's calls.
    void init()
    {
        MessageBox::setScripted(true);
        ColorDialog::clear();
        FileDialog::clear();
        PrintDialog::clear();
    }

    void pictureFilterOffersEveryPictureFirst()
    {
        const QString filter = OpenPictureDialog::defaultFilter();
        // The filter string is a series of entries, each a description and its patterns, all
        // separated by "|".
        QVERIFY2(filter.startsWith(QStringLiteral("Alle Bilder (*.bmp;*.jpg;*.jpeg;*.png")), qPrintable(filter));
        QVERIFY(filter.contains(QStringLiteral("|Windows bitmap (*.bmp)|*.bmp")));
        // Qt's dialog reads the patterns of each entry.
        const QString qt = FileDialog::toQtFilter(filter).section(QStringLiteral(";;"), 0, 0);
        // In Qt's form the patterns are separated by spaces instead of semicolons.
        QVERIFY2(qt.endsWith(QStringLiteral("(*.bmp *.jpg *.jpeg *.png *.gif)")), qPrintable(qt));
        OpenPictureDialog dialog;
        dialog.Title = QStringLiteral("Bild Öffnen");
        FileDialog::scriptAnswer(QStringLiteral("/tmp/logo.bmp"));
        QVERIFY(dialog.execute());
        QCOMPARE(dialog.FileName, QStringLiteral("/tmp/logo.bmp"));
        // A dialog with no filter set passes defaultFilter.
        QCOMPARE(FileDialog::asked().back().filter, filter);
    }

    void colourDialogKeepsItsColourWhenCancelled()
    {
        ColorDialog dialog;
        dialog.Color = 65535;
        // std::nullopt scripts a cancelled dialog.
        ColorDialog::scriptAnswer(std::nullopt);
        QVERIFY(!dialog.execute());
        QCOMPARE(dialog.Color, 65535);
        ColorDialog::scriptAnswer(255);
        QVERIFY(dialog.execute());
        QCOMPARE(dialog.Color, 255);
        QCOMPARE(ColorDialog::asked().size(), size_t(2));
        // The dialog offered 65535 both times, because the cancelled run left Color unchanged.
        QCOMPARE(ColorDialog::asked().back().color, 65535); // what it offered
    }

    void printDialogPointsThePrinterAtTheScriptedFile()
    {
        QPrinter printer;
        PrintDialog dialog;
        PrintDialog::scriptAnswer(std::nullopt);
        QVERIFY(!dialog.execute(printer));
        PrintDialog::scriptAnswer(QStringLiteral("/tmp/x.pdf"));
        QVERIFY(dialog.execute(printer));
        QCOMPARE(printer.outputFileName(), QStringLiteral("/tmp/x.pdf"));
        QCOMPARE(PrintDialog::asked().back().title, QStringLiteral("Drucken"));
    }

    // Every error that reaches a handler's boundary is shown in German: the program's own errors
    // with their message, running out of memory never with the library's English text.
    void handlerBoundaryShowsGermanMessages_data()
    {
        QTest::addColumn<std::function<void()>>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("own error") << std::function<void()>([] { throw platform::KontavoError(QStringLiteral("Die Datei fehlt.")); })
                                   << "Die Datei fehlt.";
        QTest::newRow("out of memory") << std::function<void()>([] { throw std::bad_alloc(); })
                                       << "Für diesen Vorgang reicht der Arbeitsspeicher nicht aus. Er wurde abgebrochen.";
        // A thrown value that is not an exception object is also caught at the boundary.
        QTest::newRow("anything else") << std::function<void()>([] { throw 42; }) << "Unbekannter Fehler";
    }
    void handlerBoundaryShowsGermanMessages()
    {
        QFETCH(std::function<void()>, fault);
        QFETCH(QString, message);
        // runHandler catches what the fault throws, so the test reaches the check below and does
        // not end with an exception.
        platform::runHandler(fault);
        QCOMPARE(platform::MessageBox::lastText(), message);
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
