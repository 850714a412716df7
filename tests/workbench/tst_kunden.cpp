/*
 * Qt tests for the customer window `kunden`. It reads its list from kdndat.dat in the program
 * folder each time it is shown and writes every row back when it is closed. Each test builds a
 * Windows object: its constructor creates all windows and its destructor hides `kunden` and
 * destroys them, so every test starts from a fresh window and an empty folder. The tests add, pick
 * and delete customers through the window's buttons, then check three things: the list rows, the
 * thirteen entry fields and the stored lines. Picking a customer also fills the billing block on
 * `kontavo`. Read and write failures must raise a message and must never lose the data typed so
 * far.
 */
#include "platform/application.h"
#include "platform/columnlistbox.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "workbench/kdn.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
using Items = QList<QStringList>;

// Collects the texts of every row, so a whole list can be compared with QCOMPARE in one step.
Items itemsOf(const platform::ColumnListBox& list)
{
    Items items;
    for (int i = 0; i < list.count(); ++i)
        items << list.texts(i);
    return items;
}

// The folder member is built before the constructor body runs and is destroyed after the
// destructor body. The program folder therefore exists before createWindows and outlives
// destroyWindows.
struct Windows {
    testsupport::ProgramFolder folder;
    Windows() { workbench::createWindows(); }
    ~Windows()
    {
        kunden->hide();
        workbench::destroyWindows();
    }
};

// The eight billing texts on `kontavo`, in the order of a customer's first eight fields. The
// result compares directly with fields.mid(0, 8).
QStringList customerBlock()
{
    return {kontavo->ed_knr_rech->text(),     kontavo->ed_firma1_rech->text(), kontavo->ed_firma2_rech->text(),
            kontavo->ed_adress_rech->text(),  kontavo->ed_adress2_rech->text(), kontavo->cb_land_rech->text(),
            kontavo->ed_plz_rech->text(),     kontavo->ed_ort_rech->text()};
}

// Thirteen texts of one customer. The texts holding a comma or a space are the ones the stored
// line puts in quotes, as the expected line in the first test shows.
const QStringList kMueller = {"K1",        "Müller, Bau GmbH", "Hans",          "Hauptstr. 1",   "",
                              "D",         "12345",            "Bad Tölz",      "0171 123",      "",
                              "",          "info@mueller.de",  "www.mueller.de"};
} // namespace

class TestKunden : public QObject {
    Q_OBJECT
private slots:
    // The texts survive a round trip. With no file the list is empty and silent. Each add appends
    // a row and clears the fields. Closing writes one line per row, showing again reads the same
    // rows, and the second close button writes identical lines.
    void listIsStoredOnCloseAndReadOnShow()
    {
        Windows w;
        kunden->show();
        QCOMPARE(kunden->ColumnLB_kdn->count(), 0);        // no file yet: empty, no message
        QVERIFY(platform::MessageBox::asked().empty());

        kunden->setFieldTexts(kMueller);
        kunden->btn_kdn_hinzu->click();
        // The fields are cleared after adding, so the next click adds a customer of thirteen empty
        // texts; the list does not refuse it.
        QCOMPARE(kunden->fieldTexts(), QStringList(13, QString()));
        kunden->btn_kdn_hinzu->click();                    // all fields empty
        // Only two texts are given; the other eleven fields stay empty, and the stored line still
        // carries all thirteen texts.
        kunden->setFieldTexts({"K3", "Beton C25"});
        kunden->btn_kdn_hinzu->click();
        const Items items = itemsOf(*kunden->ColumnLB_kdn);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0], kMueller);
        QCOMPARE(items[1], QStringList(13, QString()));

        kunden->btn_kdn_abbr->click();
        QVERIFY(!kunden->isVisible());
        const QStringList lines = platform::readTextLines(w.folder.file("kdndat.dat"));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith("K1,\"Müller, Bau GmbH\",Hans,\"Hauptstr. 1\",,D,12345,\"Bad Tölz\""));
        // Thirteen empty texts are joined by twelve commas.
        QCOMPARE(lines[1], QString(12, QLatin1Char(',')));
        QCOMPARE(lines[2], QStringLiteral("K3,\"Beton C25\",,,,,,,,,,,"));

        kunden->show();
        QCOMPARE(itemsOf(*kunden->ColumnLB_kdn), items);
        kunden->AdvRepeatButton4->click();
        QVERIFY(!kunden->isVisible());
        QCOMPARE(platform::readTextLines(w.folder.file("kdndat.dat")), lines);
        QVERIFY(platform::MessageBox::asked().empty());
    }

    // One stored line and the texts the list shows for it. A quote that is never closed runs to
    // the end of the line. A fourteenth text is kept in the list. An empty line reads as no texts
    // at all.
    void pickShowsTheCustomer_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("item");     // the texts the line reads as
        const QString mueller = "K1,\"Müller, Bau GmbH\",Hans,\"Hauptstr. 1\",,D,12345,\"Bad Tölz\","
                                "\"0171 123\",,,info@mueller.de,www.mueller.de";
        const QString longWeb(100000, QLatin1Char('w'));
        QTest::newRow("thirteen texts") << mueller << kMueller;
        QTest::newRow("fewer texts") << "K2,\"Nur Name\"" << QStringList{"K2", "Nur Name"};
        QTest::newRow("quote never closed") << "K4,\"Offen, ohne Ende" << QStringList{"K4", "Offen, ohne Ende"};
        QTest::newRow("more texts") << mueller + ",zuviel" << (kMueller + QStringList{"zuviel"});
        QTest::newRow("very long line") << ",,,,,,,,,,,," + longWeb << (QStringList(12, QString()) << longWeb);
        QTest::newRow("empty line") << QString() << QStringList{};
    }
    void pickShowsTheCustomer()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, item);
        Windows w;
        // The picked line sits between two others, so row 1 rather than the first or last row is
        // checked.
        w.folder.writeLines("kdndat.dat", {"K9,Andere", line, "K8,Danach"});
        // The two check boxes are set beforehand to show that picking leaves them alone. "Vorher"
        // must be replaced, by an empty text if the line has fewer than eight texts.
        kontavo->chk_knr->setChecked(true);
        kontavo->chk_ort->setChecked(false);
        kontavo->ed_ort_rech->setText("Vorher");
        kunden->show();
        QCOMPARE(kunden->ColumnLB_kdn->count(), 3);
        QCOMPARE(kunden->ColumnLB_kdn->texts(1), item);

        kunden->ColumnLB_kdn->itemClicked(1);
        // Expected fields: the first thirteen texts, padded with empty ones. For example,
        // "K2,\"Nur Name\"" gives K2, Nur Name and eleven empty texts, and "more texts" drops
        // "zuviel".
        QStringList fields = item.mid(0, 13);
        while (fields.size() < 13)
            fields << QString();
        QCOMPARE(kunden->fieldTexts(), fields);
        QCOMPARE(customerBlock(), fields.mid(0, 8));
        QVERIFY(kontavo->chk_knr->isChecked());
        QVERIFY(!kontavo->chk_ort->isChecked());
        QVERIFY(platform::MessageBox::asked().empty());

        // Showing the window again must return the same texts. This proves that the fourteenth
        // text and the 100000-character text come through writing and reading unchanged.
        kunden->btn_kdn_abbr->click();                  // every text is stored again
        QCOMPARE(platform::readTextLines(w.folder.file("kdndat.dat")).size(), 3);
        kunden->show();
        QCOMPARE(kunden->ColumnLB_kdn->texts(1), item);
    }

    // With no row selected nothing is removed; with rows 0 and 2 selected only K2 stays.
    void deleting_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("left");       // customer numbers left
        QTest::newRow("nothing selected") << QList<int>{} << QStringList{"K1", "K2", "K3"};
        QTest::newRow("first and last") << QList<int>{0, 2} << QStringList{"K2"};
    }
    void deleting()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, left);
        Windows w;
        w.folder.writeLines("kdndat.dat", {"K1,Eins", "K2,Zwei", "K3,Drei"});
        kunden->show();
        for (const int i : selected)
            kunden->ColumnLB_kdn->setSelected(i, true);
        // The fields are filled first so the test can see that the delete button clears them even
        // when it removes nothing.
        kunden->setFieldTexts({"K7", "Sieben"});
        kunden->btn_kdn_del->click();
        QStringList numbers;
        for (const QStringList& item : itemsOf(*kunden->ColumnLB_kdn))
            numbers << item.value(0);
        QCOMPARE(numbers, left);
        QCOMPARE(kunden->fieldTexts(), QStringList(13, QString()));
    }

    // Town texts the file cannot hold, and a part of the message each one must raise.
    void addingRefusesTextsTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("town");
        QTest::addColumn<QString>("message");
        QTest::newRow("outside the code page") << QStringLiteral("Łódź") << QStringLiteral("\"Ł\"");
        QTest::newRow("line break") << QStringLiteral("Bad\nTölz") << QStringLiteral("Zeilenumbruch");
    }
    void addingRefusesTextsTheFileCannotHold()
    {
        QFETCH(QString, town);
        QFETCH(QString, message);
        Windows w;
        kunden->show();
        kunden->setFieldTexts({"K1", "Kowalski"});
        kunden->ed_ort->setText(town);
        kunden->btn_kdn_hinzu->click();
        // A refused add puts no row in the list and keeps every typed text, so the user can
        // correct the town and try again.
        QCOMPARE(kunden->ColumnLB_kdn->count(), 0);
        QVERIFY2(platform::MessageBox::lastText().contains(message), qPrintable(platform::MessageBox::lastText()));
        QCOMPARE(kunden->ed_ort->text(), town);
        QCOMPARE(kunden->ed_firma1->text(), QStringLiteral("Kowalski"));
    }

    // A folder named kdndat.dat cannot be read. Showing the window reports one message and leaves
    // the list empty. Closing still hides the window, says the list was not saved, and leaves the
    // folder in place.
    void unreadableFileIsReportedAndKept()
    {
        Windows w;
        QDir(w.folder.path()).mkdir("kdndat.dat");         // a folder cannot be read as the list
        kunden->show();
        QCOMPARE(kunden->ColumnLB_kdn->count(), 0);
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QVERIFY(platform::MessageBox::lastText().contains("Kundenliste"));
        kunden->btn_kdn_hinzu->click();
        kunden->btn_kdn_abbr->click();
        QVERIFY(!kunden->isVisible());
        QVERIFY(platform::MessageBox::lastText().contains("nicht gespeichert"));
        QVERIFY(QFileInfo(w.folder.file("kdndat.dat")).isDir());
    }

    // Customers typed after the list could not be read are stored when the user wants them: the
    // unreadable file is kept under another name.
    void customersTypedAfterAnUnreadableListAreStoredOnRequest()
    {
        // The file holds bytes that cannot be read as a list. An empty kdndat.dat.alt already
        // exists, so the kept copy must go to the next free name, kdndat.dat.alt2.
        Windows w;
        const QByteArray garbage("\x01\x02\x00\xff", 4);
        QFile file(w.folder.file("kdndat.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(garbage) == garbage.size());
        file.close();
        QFile older(w.folder.file("kdndat.dat.alt"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.close();
        kunden->show();
        kunden->setFieldTexts(kMueller);
        kunden->btn_kdn_hinzu->click();
        // The confirmation answer is scripted before the click, because the question is asked
        // while the window closes.
        platform::MessageBox::scriptConfirm(true);
        kunden->btn_kdn_abbr->click();
        QVERIFY(!kunden->isVisible());
        QVERIFY(platform::MessageBox::lastText().contains("kdndat.dat.alt2"));
        QCOMPARE(platform::readTextLines(w.folder.file("kdndat.dat")).size(), 1);
        QFile kept(w.folder.file("kdndat.dat.alt2"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);
        kunden->show();
        QCOMPARE(itemsOf(*kunden->ColumnLB_kdn), Items{kMueller});
    }

    // The program folder points at a subfolder that does not exist, so writing fails. The window
    // stays open with its rows and one message naming kdndat.dat. Once the folder is restored, the
    // next close writes the customer that was kept.
    void failedStoreKeepsTheWindowOpen()
    {
        Windows w;
        platform::setProgramFolder(QDir(w.folder.path()).filePath("fehlt"));
        kunden->show();
        kunden->setFieldTexts({"K1", "Eins"});
        kunden->btn_kdn_hinzu->click();
        kunden->btn_kdn_abbr->click();
        QVERIFY(kunden->isVisible());
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QVERIFY(platform::MessageBox::lastText().contains("kdndat.dat"));

        platform::setProgramFolder(w.folder.path());
        kunden->btn_kdn_abbr->click();
        QVERIFY(!kunden->isVisible());
        QCOMPARE(platform::readTextLines(w.folder.file("kdndat.dat")), QStringList{"K1,Eins,,,,,,,,,,,"});
    }
};

QTEST_MAIN(TestKunden)
#include "tst_kunden.moc"
