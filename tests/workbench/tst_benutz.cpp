/*
 * Tests the company-data window Tbenutzer and the reader workbench::readCompanyData against a
 * benutzer.ini in a per-test program folder. Each test builds a folder, optionally writes the
 * file, creates the window and drives it through the reader, its buttons, show and showModal. It
 * then checks widget contents, the saved lines and raw bytes, the message boxes asked and the help
 * topic. The helper lists give fixed orders of the line edits, combo boxes and check boxes, and
 * the marker helpers fill and check them so that controls a reader left alone can be told from
 * those it set. kFullFile serves both as reader input and as the exact expected output of a full
 * save.
 */
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/help.h"
#include "platform/inifile.h"
#include "platform/textfile.h"
#include "testsupport.h"
#include "workbench/benutz.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Complete file in the layout a save produces: four sections with 14, 4, 5 and 15 keys, 38 in all.
// Keys such as Telefon, Fax, Inhaber and Web occur in two sections with different meaning, so a
// reader has to track the current section. The zeros for Fax, Handel and Ustid give boxes that
// must stay off after reading.
const QStringList kFullFile = {
    QStringLiteral("[Benutzerdaten]"),
    QStringLiteral("Name=Müller Bau GmbH"),
    QStringLiteral("Adresse=Lindenweg 3"),
    QStringLiteral("Land=D"),
    QStringLiteral("Plz=80331"),
    QStringLiteral("Ort=München"),
    QStringLiteral("Inhaber=Hans Müller"),
    QStringLiteral("Steuer-Nr=143/123/45678"),
    QStringLiteral("Register=HRB 12345"),
    QStringLiteral("Web=www.mueller-bau.de"),
    QStringLiteral("Telefon=089 123"),
    QStringLiteral("Fax=089 124"),
    QStringLiteral("Handy=0171 555"),
    QStringLiteral("Email=info@mueller-bau.de"),
    QStringLiteral("Ustid=DE123456789"),
    QStringLiteral("[Bankdaten]"),
    QStringLiteral("Kontoinhaber=Hans Müller"),
    QStringLiteral("Bank=Stadtsparkasse"),
    QStringLiteral("BLZ=70150000"),
    QStringLiteral("Konto=1234567"),
    QStringLiteral("[Standard]"),
    QStringLiteral("Skonto=3"),
    QStringLiteral("Mwst=19"),
    QStringLiteral("Waehrung=€"),
    QStringLiteral("Gruss=Mit freudlichen Grüssen"),
    QStringLiteral("Bearbeiter=Sachbearbeiter"),
    QStringLiteral("[Checkboxen]"),
    QStringLiteral("Telefon=1"),
    QStringLiteral("Fax=0"),
    QStringLiteral("Handy=1"),
    QStringLiteral("Email=1"),
    QStringLiteral("Inhaber=1"),
    QStringLiteral("Steuer=1"),
    QStringLiteral("Handel=0"),
    QStringLiteral("Web=1"),
    QStringLiteral("Bankinhaber=1"),
    QStringLiteral("Bank=1"),
    QStringLiteral("BLZ=1"),
    QStringLiteral("Kto=1"),
    QStringLiteral("Skonto=1"),
    QStringLiteral("Mwst=1"),
    QStringLiteral("Ustid=0"),
};

// All line edits in one fixed order; windowShape checks that the list has 19 entries, and the
// marker helpers walk it.
QList<QLineEdit*> edits(Tbenutzer& w)
{
    return {w.ben_name, w.ben_adress, w.ben_plz, w.ben_ort, w.ben_inh, w.ben_steuer, w.ben_handel,
            w.ben_web, w.ben_tel, w.ben_fax, w.ben_mobil, w.ben_email, w.ben_ust, w.ben_inhkto,
            w.ben_bank, w.ben_blz, w.ben_kto, w.ben_skonto, w.ben_mwst};
}
// The four editable combo boxes; ben_cb_land is read in both reader modes, the other three only
// when standard texts are requested.
QList<QComboBox*> combos(Tbenutzer& w) { return {w.ben_cb_land, w.ben_cb_waehrung, w.ben_cb_gruss, w.ben_cb_sachbearb}; }
// All 15 check boxes, including the three coupled bank boxes chk_bank, chk_blz and chk_kto.
QList<QCheckBox*> checks(Tbenutzer& w)
{
    return {w.chk_tel, w.chk_fax, w.chk_mobil, w.chk_email, w.chk_inh, w.chk_steuer, w.chk_handel, w.chk_web,
            w.chk_inhkto, w.chk_bank, w.chk_blz, w.chk_kto, w.chk_skonto, w.chk_mwst, w.chk_ust};
}

// Fills every control with a marker so that "unchanged" can be seen.
void fillMarkers(Tbenutzer& w, bool checked)
{
    // Each marker carries the object name, so a value that lands in the wrong control shows up as
    // a mismatch instead of as an equal marker.
    for (QLineEdit* e : edits(w))
        e->setText(QStringLiteral("vorher ") + e->objectName());
    for (QComboBox* c : combos(w))
        c->setEditText(QStringLiteral("vorher ") + c->objectName());
    // All boxes get the same state; callers try both states, so a reader that resets boxes to
    // either off or on is caught.
    for (QCheckBox* c : checks(w))
        c->setChecked(checked);
}

// Counterpart of fillMarkers; with withStandardTexts false the four combo boxes are skipped and
// only edits and boxes are compared.
void verifyMarkers(Tbenutzer& w, bool checked, bool withStandardTexts = true)
{
    for (QLineEdit* e : edits(w))
        QCOMPARE(e->text(), QStringLiteral("vorher ") + e->objectName());
    if (withStandardTexts)
        for (QComboBox* c : combos(w))
            QCOMPARE(c->currentText(), QStringLiteral("vorher ") + c->objectName());
    for (QCheckBox* c : checks(w))
        QCOMPARE(c->isChecked(), checked);
}

// Raw bytes of the file, for checks on line endings and encoding; a file that cannot be opened
// yields the text <missing>, so startsWith and contains checks fail instead of matching against
// nothing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Path of the file the window reads and saves; the tests use it both to prepare input and to
// inspect what was written.
QString iniPath(const testsupport::ProgramFolder& folder) { return folder.file(QStringLiteral("benutzer.ini")); }

bool giveFocus(QWidget* window, QWidget* widget)
{
    // hasFocus only becomes true in the active window, so the window is activated first; returning
    // false on timeout lets the caller report which widget failed.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    // Delivers the pending focus events, so reactions to them such as the background colour change
    // have run before the caller reads the colour.
    QCoreApplication::processEvents();
    return widget->hasFocus();
}

} // namespace

// QtTest runs each private slot as a test case, and the _data slot feeds rows to the slot of the
// same name. Every test creates its own ProgramFolder before the window, and the window's reads,
// saves and help lookup then use that folder.
class TestBenutz : public QObject {
    Q_OBJECT
private slots:
    // Checks the static shape of a fresh window: object name, caption, frameless flag, fixed size,
    // button texts, label captions, and empty, unchecked controls.
    void windowShape()
    {
        testsupport::ProgramFolder folder;
        Tbenutzer w;
        QCOMPARE(w.objectName(), QStringLiteral("benutzer"));
        QCOMPARE(w.caption(), QStringLiteral("Benutzerdaten"));
        QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(w.size(), QSize(540, 418));
        QCOMPARE(w.btn_ben_save->text(), QStringLiteral("Speichern"));
        QCOMPARE(w.btn_ben_clo->text(), QStringLiteral("Schliessen"));
        QVERIFY(w.AdvRepeatButton4 && w.btn_help_b);

        // Every label of the tables, by its caption.
        QStringList captions;
        // findChildren searches recursively, so labels inside nested group widgets are collected
        // too.
        for (QLabel* l : w.findChildren<QLabel*>())
            captions << l->text();
        for (const char* c : {"Name / Firma :", "Adresse :", "Land :", "Plz :", "Ort :", "Inhaber / Geschäftsführer :",
                              "Steuer-Nummer :", "Eintrag / Text (z.B. Handelsregister):", "Web :", "Telefon :", "Fax :",
                              "Mobiltelefon :", "EMail - Adresse :", "Ust.IdNr. :", "Konto-Inhaber :", "Bank :", "BLZ :",
                              "Konto-Nr.:", "Skonto :", "Mwst:", "Währung:", "Grußtext:", "Bearbeiter:",
                              "Eingabe Benutzerdaten:", "Bankdaten:", "Standard-Daten:"})
            QVERIFY2(captions.contains(QString::fromUtf8(c)), c);
        // A count is needed here because contains cannot tell one label reading % from two.
        QCOMPARE(captions.count(QStringLiteral("%")), 2);

        // Every control by its object name; check boxes without captions.
        for (QLineEdit* e : edits(w)) {
            // findChild by the object name must return the same pointer, so each name is set and
            // not taken by an earlier child of that type.
            QCOMPARE(w.findChild<QLineEdit*>(e->objectName()), e);
            QVERIFY(e->text().isEmpty());
        }
        for (QCheckBox* c : checks(w)) {
            QCOMPARE(w.findChild<QCheckBox*>(c->objectName()), c);
            QVERIFY(c->text().isEmpty());
            QVERIFY(!c->isChecked());
        }
        // Guards the helper lists: a control dropped from edits or checks would otherwise silently
        // escape every marker test.
        QCOMPARE(edits(w).size(), 19);
        QCOMPARE(checks(w).size(), 15);
        QCOMPARE(w.ben_name->objectName(), QStringLiteral("ben_name"));
        QCOMPARE(w.chk_inhkto->objectName(), QStringLiteral("chk_inhkto"));
        QCOMPARE(w.ben_cb_sachbearb->objectName(), QStringLiteral("ben_cb_sachbearb"));
    }

    void comboLists()
    {
        testsupport::ProgramFolder folder;
        Tbenutzer w;
        auto items = [](QComboBox* c) {
            QStringList l;
            for (int i = 0; i < c->count(); ++i)
                l << c->itemText(i);
            return l;
        };
        QCOMPARE(items(w.ben_cb_land), QStringList({"A", "B", "CH", "D", "F", "GB", "I", "NL", "P", "R", "RUS", "USA"}));
        QCOMPARE(items(w.ben_cb_waehrung), QStringList({"$", "€", "Dollar", "Euro", "Yen"}));
        QCOMPARE(items(w.ben_cb_gruss),
                 QStringList({"Gruß", "Hochachtungsvoll", "Mit freudlichen Gruß", "Mit freudlichen Grüssen"}));
        QCOMPARE(items(w.ben_cb_sachbearb),
                 QStringList({"Bearbeiter", "Buchhaltung", "Geschäftsführer", "Geschäftsführung", "Sachbearbeiter"}));
        for (QComboBox* c : combos(w)) {
            QVERIFY(c->isEditable()); // free text
            QVERIFY(c->currentText().isEmpty());
            const int count = c->count();
            // Typing e and pressing Return must neither complete the text to a list item nor
            // insert it as a new item, so text and count both stay as they were.
            QTest::keyClicks(c, QStringLiteral("e"));
            QTest::keyClick(c, Qt::Key_Return);
            QCOMPARE(c->currentText(), QStringLiteral("e")); // not completed to an item
            QCOMPARE(c->count(), count);                     // and not added to the list
            // setEditText also shows a value that is not in the list.
            c->setEditText(QStringLiteral("Franken"));
            QCOMPARE(c->currentText(), QStringLiteral("Franken"));
        }
    }

    // --- readers ---------------------------------------------------------------------------------
    void readerReadsEverything()
    {
        testsupport::ProgramFolder folder;
        folder.writeLines(QStringLiteral("benutzer.ini"), kFullFile);
        Tbenutzer w;
        workbench::readCompanyData(w, iniPath(folder), true);
        // With standard texts requested, each key of kFullFile ends up in its control; key and
        // control names differ, e.g. Register goes to ben_handel, Handy to ben_mobil, Kontoinhaber
        // to ben_inhkto and Konto to ben_kto.
        QCOMPARE(w.ben_name->text(), QStringLiteral("Müller Bau GmbH"));
        QCOMPARE(w.ben_adress->text(), QStringLiteral("Lindenweg 3"));
        QCOMPARE(w.ben_cb_land->currentText(), QStringLiteral("D"));
        QCOMPARE(w.ben_plz->text(), QStringLiteral("80331"));
        QCOMPARE(w.ben_ort->text(), QStringLiteral("München"));
        QCOMPARE(w.ben_inh->text(), QStringLiteral("Hans Müller"));
        QCOMPARE(w.ben_steuer->text(), QStringLiteral("143/123/45678"));
        QCOMPARE(w.ben_handel->text(), QStringLiteral("HRB 12345"));
        QCOMPARE(w.ben_web->text(), QStringLiteral("www.mueller-bau.de"));
        QCOMPARE(w.ben_tel->text(), QStringLiteral("089 123"));
        QCOMPARE(w.ben_fax->text(), QStringLiteral("089 124"));
        QCOMPARE(w.ben_mobil->text(), QStringLiteral("0171 555"));
        QCOMPARE(w.ben_email->text(), QStringLiteral("info@mueller-bau.de"));
        QCOMPARE(w.ben_ust->text(), QStringLiteral("DE123456789"));
        QCOMPARE(w.ben_inhkto->text(), QStringLiteral("Hans Müller"));
        QCOMPARE(w.ben_bank->text(), QStringLiteral("Stadtsparkasse"));
        QCOMPARE(w.ben_blz->text(), QStringLiteral("70150000"));
        QCOMPARE(w.ben_kto->text(), QStringLiteral("1234567"));
        QCOMPARE(w.ben_skonto->text(), QStringLiteral("3"));
        QCOMPARE(w.ben_mwst->text(), QStringLiteral("19"));
        QCOMPARE(w.ben_cb_waehrung->currentText(), QStringLiteral("€"));
        QCOMPARE(w.ben_cb_gruss->currentText(), QStringLiteral("Mit freudlichen Grüssen"));
        QCOMPARE(w.ben_cb_sachbearb->currentText(), QStringLiteral("Sachbearbeiter"));
        // A fresh window starts unchecked, so the off boxes here only show that no value turned
        // them on; the on boxes prove that the 1 values were read.
        QVERIFY(w.chk_tel->isChecked());
        QVERIFY(!w.chk_fax->isChecked());
        QVERIFY(w.chk_mobil->isChecked());
        QVERIFY(w.chk_email->isChecked());
        QVERIFY(w.chk_inh->isChecked());
        QVERIFY(w.chk_steuer->isChecked());
        QVERIFY(!w.chk_handel->isChecked());
        QVERIFY(w.chk_web->isChecked());
        QVERIFY(w.chk_inhkto->isChecked());
        QVERIFY(w.chk_bank->isChecked());
        QVERIFY(w.chk_blz->isChecked());
        QVERIFY(w.chk_kto->isChecked());
        QVERIFY(w.chk_skonto->isChecked());
        QVERIFY(w.chk_mwst->isChecked());
        QVERIFY(!w.chk_ust->isChecked());
    }

    void readerWithoutStandardTextsKeepsThem()
    {
        // Reader 2 (inidatei_laden) leaves currency, closing phrase and clerk title alone; reader 3
        // (benutzerlesen) reads them too.
        testsupport::ProgramFolder folder;
        folder.writeLines(QStringLiteral("benutzer.ini"), kFullFile);
        Tbenutzer w;
        // The markers show what the false mode leaves untouched: Land, Skonto and Mwst are still
        // read, while the three combo texts keep their markers.
        fillMarkers(w, false);
        workbench::readCompanyData(w, iniPath(folder), false);
        QCOMPARE(w.ben_name->text(), QStringLiteral("Müller Bau GmbH"));
        QCOMPARE(w.ben_cb_land->currentText(), QStringLiteral("D"));
        QCOMPARE(w.ben_skonto->text(), QStringLiteral("3"));
        QCOMPARE(w.ben_mwst->text(), QStringLiteral("19"));
        QVERIFY(w.chk_mwst->isChecked());
        QCOMPARE(w.ben_cb_waehrung->currentText(), QStringLiteral("vorher ben_cb_waehrung"));
        QCOMPARE(w.ben_cb_gruss->currentText(), QStringLiteral("vorher ben_cb_gruss"));
        QCOMPARE(w.ben_cb_sachbearb->currentText(), QStringLiteral("vorher ben_cb_sachbearb"));
        // Reading the same file again with true fills the three combo boxes, so the skipped values
        // were only not applied, not lost.
        workbench::readCompanyData(w, iniPath(folder), true);
        QCOMPARE(w.ben_cb_waehrung->currentText(), QStringLiteral("€"));
        QCOMPARE(w.ben_cb_gruss->currentText(), QStringLiteral("Mit freudlichen Grüssen"));
        QCOMPARE(w.ben_cb_sachbearb->currentText(), QStringLiteral("Sachbearbeiter"));
    }

    void missingFileKeepsEverything()
    {
        testsupport::ProgramFolder folder;
        Tbenutzer w;
        // With no file, no control changes, whether the boxes start off or on, and reading does
        // not create the file either.
        for (bool checked : {false, true}) {
            fillMarkers(w, checked);
            workbench::readCompanyData(w, iniPath(folder), true);
            verifyMarkers(w, checked);
        }
        QVERIFY(!QFile::exists(iniPath(folder)));
    }

    void garbageLinesAndMissingSections()
    {
        testsupport::ProgramFolder folder;
        // Each line probes one parsing rule: section names and keys match regardless of case,
        // spaces around key and value are trimmed, a line starting with ; gives no value, and a
        // line without = sets nothing.
        folder.writeLines(QStringLiteral("benutzer.ini"),
                          {QStringLiteral("irgendein Müll"), QStringLiteral("[bankdaten]"), QStringLiteral("kein Schlüssel"),
                           QStringLiteral("  blz = 100 200 "), QStringLiteral(";Bank=Kommentar"), QStringLiteral("Konto"),
                           QStringLiteral("[Checkboxen"), QStringLiteral("[CHECKBOXEN]"), QStringLiteral("fax=1"),
                           QStringLiteral("Bank=0"), QStringLiteral("===")});
        Tbenutzer w;
        fillMarkers(w, false);
        w.chk_bank->setChecked(true); // and so BLZ and Kto
        workbench::readCompanyData(w, iniPath(folder), true);
        // Outer spaces are trimmed from key and value, the inner one stays.
        QCOMPARE(w.ben_blz->text(), QStringLiteral("100 200"));
        // The ;Bank line is not taken as a value, and Konto without = leaves ben_kto alone.
        QCOMPARE(w.ben_bank->text(), QStringLiteral("vorher ben_bank"));
        QCOMPARE(w.ben_kto->text(), QStringLiteral("vorher ben_kto"));
        // Sections absent from the file leave their controls untouched.
        QCOMPARE(w.ben_name->text(), QStringLiteral("vorher ben_name"));
        QCOMPARE(w.ben_skonto->text(), QStringLiteral("vorher ben_skonto"));
        QCOMPARE(w.ben_cb_waehrung->currentText(), QStringLiteral("vorher ben_cb_waehrung"));
        QVERIFY(w.chk_fax->isChecked());
        QVERIFY(!w.chk_tel->isChecked());
        // Bank=0 in [CHECKBOXEN] turns off the box set at the start and, by the coupling, BLZ and
        // Kto with it.
        QVERIFY(!w.chk_bank->isChecked());
        QVERIFY(!w.chk_blz->isChecked());
        QVERIFY(!w.chk_kto->isChecked());
    }

    void bankSwitchesEndInTheStateOfKto_data()
    {
        // Each row lists the [Checkboxen] lines, the state of chk_kto before reading and the state
        // all three bank boxes must share afterwards. Since every numeric value drives all three
        // boxes, the last numeric line decides: in the first row Kto=0 follows Bank=1 and BLZ=1,
        // so all end off. Non-numeric values change nothing, so Kto=true keeps the result of
        // Bank=1, and all true keeps the state before. Kto=2 shows that any nonzero number means
        // on.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("Bank=1 BLZ=1 Kto=0") << QStringList{"Bank=1", "BLZ=1", "Kto=0"} << false << false;
        QTest::newRow("Bank=0 BLZ=0 Kto=1") << QStringList{"Bank=0", "BLZ=0", "Kto=1"} << false << true;
        QTest::newRow("Bank=1 only") << QStringList{"Bank=1"} << false << true;
        QTest::newRow("BLZ=0 only") << QStringList{"BLZ=0"} << true << false;
        QTest::newRow("Kto=true") << QStringList{"Bank=1", "Kto=true"} << false << true;
        QTest::newRow("all true") << QStringList{"Bank=true", "BLZ=true", "Kto=true"} << true << true;
        QTest::newRow("Kto=2") << QStringList{"Kto=2"} << false << true;
    }
    void bankSwitchesEndInTheStateOfKto()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, before);
        QFETCH(bool, after);
        testsupport::ProgramFolder folder;
        // The section header is prepended, so the rows only hold the keys.
        folder.writeLines(QStringLiteral("benutzer.ini"), QStringList{QStringLiteral("[Checkboxen]")} + lines);
        Tbenutzer w;
        // Only chk_kto is preset; the coupling makes bank and blz follow it before the file is
        // read.
        w.chk_kto->setChecked(before);
        workbench::readCompanyData(w, iniPath(folder), true);
        QCOMPARE(w.chk_bank->isChecked(), after);
        QCOMPARE(w.chk_blz->isChecked(), after);
        QCOMPARE(w.chk_kto->isChecked(), after);
    }

    void notANumberLeavesTheBoxUnchanged()
    {
        testsupport::ProgramFolder folder;
        // Every check box key set to true: a value that is not a number must leave each box as it
        // was, tested from both off and on.
        QStringList lines{QStringLiteral("[Checkboxen]")};
        for (const char* key : {"Telefon", "Fax", "Handy", "Email", "Inhaber", "Steuer", "Handel", "Web", "Bankinhaber",
                                "Bank", "BLZ", "Kto", "Skonto", "Mwst", "Ustid"})
            lines << QString::fromLatin1(key) + QStringLiteral("=true");
        folder.writeLines(QStringLiteral("benutzer.ini"), lines);
        Tbenutzer w;
        for (bool checked : {false, true}) {
            for (QCheckBox* c : checks(w))
                c->setChecked(checked);
            workbench::readCompanyData(w, iniPath(folder), true);
            for (QCheckBox* c : checks(w))
                QCOMPARE(c->isChecked(), checked);
        }
        // A mix: "true" next to numbers.
        folder.writeLines(QStringLiteral("benutzer.ini"),
                          {QStringLiteral("[Checkboxen]"), QStringLiteral("Telefon=true"), QStringLiteral("Fax=1x"),
                           QStringLiteral("Handy=-1"), QStringLiteral("Email=0")});
        for (QCheckBox* c : {w.chk_tel, w.chk_fax, w.chk_mobil, w.chk_email})
            c->setChecked(false);
        w.chk_email->setChecked(true);
        workbench::readCompanyData(w, iniPath(folder), true);
        QVERIFY(!w.chk_tel->isChecked());
        QVERIFY(!w.chk_fax->isChecked());
        QVERIFY(w.chk_mobil->isChecked());
        QVERIFY(!w.chk_email->isChecked());
    }

    // --- coupled switches ------------------------------------------------------------------------
    void bankSwitchesAreCoupled()
    {
        testsupport::ProgramFolder folder;
        Tbenutzer w;
        // setChecked from code is enough to drive the coupling, so it follows the state change
        // itself and not only user clicks; the clicks below check the user path.
        w.chk_blz->setChecked(true);
        QVERIFY(w.chk_bank->isChecked() && w.chk_kto->isChecked());
        w.chk_kto->setChecked(false);
        QVERIFY(!w.chk_bank->isChecked() && !w.chk_blz->isChecked());
        w.chk_bank->click(); // as the user
        QVERIFY(w.chk_bank->isChecked() && w.chk_blz->isChecked() && w.chk_kto->isChecked());
        w.chk_blz->click();
        QVERIFY(!w.chk_bank->isChecked() && !w.chk_blz->isChecked() && !w.chk_kto->isChecked());
        // The other switches are independent.
        w.chk_inhkto->setChecked(true);
        // chk_inhkto belongs to the bank data on screen but is not one of the three coupled boxes.
        QVERIFY(!w.chk_bank->isChecked());
        w.chk_kto->setChecked(true);
        QVERIFY(w.chk_inhkto->isChecked() && !w.chk_tel->isChecked());
    }

    // --- save ------------------------------------------------------------------------------------
    void saveWritesAllFourSectionsInOrder()
    {
        testsupport::ProgramFolder folder;
        Tbenutzer w;
        w.show(); // no file: everything stays empty
        for (QLineEdit* e : edits(w))
            QVERIFY(e->text().isEmpty());
        // Type the contents of kFullFile.
        workbench::readCompanyData(w, [&] {
            const QString p = folder.file(QStringLiteral("vorlage.ini"));
            platform::writeTextLines(p, kFullFile);
            return p;
        }(), true);
        w.btn_ben_save->click();
        // asked() stays empty, so a successful save shows no message.
        QVERIFY(platform::MessageBox::asked().empty());
        QVERIFY(w.isVisible()); // the window stays open
        // The written lines must equal kFullFile exactly, which fixes the order of sections and
        // keys a save produces.
        QCOMPARE(platform::readTextLines(iniPath(folder)), kFullFile);
        // Byte checks: lines end in CRLF, and the name and currency lines are compared as raw
        // bytes, so the encoding written is fixed as well, not only the decoded text.
        QVERIFY(fileBytes(iniPath(folder)).startsWith("[Benutzerdaten]\r\nName=M\xfcller Bau GmbH\r\n"));
        QVERIFY(fileBytes(iniPath(folder)).contains("Waehrung=\x80\r\n"));
        QVERIFY(fileBytes(iniPath(folder)).endsWith("Mwst=1\r\nUstid=0\r\n"));
        w.hide();
    }

    void saveOfAnEmptyWindowCreatesTheFile()
    {
        testsupport::ProgramFolder folder;
        Tbenutzer w;
        // Calling the slot directly saves without the window being shown.
        w.btn_ben_saveClick();
        const QStringList lines = platform::readTextLines(iniPath(folder));
        // Four section headers plus 38 keys, the layout of kFullFile with empty texts and 0 for
        // every box: header at 0, keys 1 to 14, [Bankdaten] at 15 with keys to 19, [Standard] at
        // 20 with five keys, [Checkboxen] at 26.
        QCOMPARE(lines.size(), 4 + 38);
        QCOMPARE(lines.at(0), QStringLiteral("[Benutzerdaten]"));
        QCOMPARE(lines.at(1), QStringLiteral("Name="));
        QCOMPARE(lines.at(15), QStringLiteral("[Bankdaten]"));
        QCOMPARE(lines.at(20), QStringLiteral("[Standard]"));
        QCOMPARE(lines.at(26), QStringLiteral("[Checkboxen]"));
        QCOMPARE(lines.at(27), QStringLiteral("Telefon=0"));
        // Reading back with IniFile confirms that all four sections are found in the written file.
        platform::IniFile ini(iniPath(folder));
        for (const char* s : {"Benutzerdaten", "Bankdaten", "Standard", "Checkboxen"})
            QVERIFY(ini.SectionExists(QString::fromLatin1(s)));
    }

    void saveReplacesValuesInPlaceAndKeepsOtherLines()
    {
        testsupport::ProgramFolder folder;
        // An existing file with a comment line, a partial [Checkboxen] holding an unknown key,
        // [standard] in lower case and a foreign section, but no user or bank section.
        folder.writeLines(QStringLiteral("benutzer.ini"),
                          {QStringLiteral("; Kontavo"), QStringLiteral("[Checkboxen]"), QStringLiteral("Kto=1"),
                           QStringLiteral("Eigenes=x"), QStringLiteral("[standard]"), QStringLiteral("Mwst=16"),
                           QStringLiteral("[Andere]"), QStringLiteral("a=b")});
        Tbenutzer w;
        workbench::readCompanyData(w, iniPath(folder), true);
        QVERIFY(w.chk_bank->isChecked());
        QCOMPARE(w.ben_mwst->text(), QStringLiteral("16"));
        w.ben_mwst->setText(QStringLiteral("19"));
        // Unchecking BLZ turns all three bank boxes off, so the Kto=1 read before must be written
        // back as Kto=0.
        w.chk_blz->setChecked(false);
        w.ben_cb_waehrung->setEditText(QStringLiteral("Euro"));
        w.btn_ben_saveClick();
        const QStringList lines = platform::readTextLines(iniPath(folder));
        // Existing lines stay in place and keep their case, values are replaced where they stand,
        // missing keys of an existing section follow its last line in save order, and missing
        // sections are added at the end of the file.
        QStringList expected{QStringLiteral("; Kontavo"), QStringLiteral("[Checkboxen]"), QStringLiteral("Kto=0"),
                             QStringLiteral("Eigenes=x")};
        for (const char* k : {"Telefon", "Fax", "Handy", "Email", "Inhaber", "Steuer", "Handel", "Web", "Bankinhaber",
                              "Bank", "BLZ", "Skonto", "Mwst", "Ustid"})
            expected << QString::fromLatin1(k) + QStringLiteral("=0");
        // In [standard] only Mwst existed, so Skonto is appended after it although a full save
        // writes Skonto first.
        expected << QStringLiteral("[standard]") << QStringLiteral("Mwst=19") << QStringLiteral("Skonto=")
                 << QStringLiteral("Waehrung=Euro") << QStringLiteral("Gruss=") << QStringLiteral("Bearbeiter=")
                 << QStringLiteral("[Andere]") << QStringLiteral("a=b") << QStringLiteral("[Benutzerdaten]");
        for (const char* k : {"Name", "Adresse", "Land", "Plz", "Ort", "Inhaber", "Steuer-Nr", "Register", "Web",
                              "Telefon", "Fax", "Handy", "Email", "Ustid"})
            expected << QString::fromLatin1(k) + QLatin1Char('=');
        expected << QStringLiteral("[Bankdaten]") << QStringLiteral("Kontoinhaber=") << QStringLiteral("Bank=")
                 << QStringLiteral("BLZ=") << QStringLiteral("Konto=");
        QCOMPARE(lines, expected);
    }

    void unwritableFileShowsTheMessageAndKeepsTheTypedValues()
    {
        testsupport::ProgramFolder folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("benutzer.ini"))); // a folder: no write can succeed
        Tbenutzer w;
        w.show();
        w.ben_name->setText(QStringLiteral("Neu GmbH"));
        w.ben_cb_gruss->setEditText(QStringLiteral("Servus"));
        w.chk_kto->setChecked(true);
        // The failed save shows exactly one message naming the path and leaves the window open
        // with all typed values, including the bank boxes coupled to chk_kto.
        w.btn_ben_save->click();
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QCOMPARE(platform::MessageBox::lastText(),
                 QStringLiteral("In %1 kann nicht geschrieben werden").arg(iniPath(folder)));
        QVERIFY(w.isVisible());
        QCOMPARE(w.ben_name->text(), QStringLiteral("Neu GmbH"));
        QCOMPARE(w.ben_cb_gruss->currentText(), QStringLiteral("Servus"));
        QVERIFY(w.chk_bank->isChecked());
        w.hide();
    }

    // --- show, close, help -----------------------------------------------------------------------
    void everyShowRereadsTheFile()
    {
        testsupport::ProgramFolder folder;
        folder.writeLines(QStringLiteral("benutzer.ini"), kFullFile);
        Tbenutzer w;
        w.show();
        QCOMPARE(w.ben_cb_waehrung->currentText(), QStringLiteral("€"));
        w.ben_cb_waehrung->setEditText(QStringLiteral("Dollar"));
        w.chk_fax->setChecked(true);
        w.btn_ben_clo->click(); // closes without writing
        QVERIFY(!w.isVisible());
        QCOMPARE(w.ben_cb_waehrung->currentText(), QStringLiteral("Dollar")); // the typed value lives on
        // Closing did not write the file.
        QCOMPARE(platform::readTextLines(iniPath(folder)), kFullFile);
        // Showing again reads the file anew, discarding the typed currency and the fax box.
        w.show();
        QCOMPARE(w.ben_cb_waehrung->currentText(), QStringLiteral("€"));
        QVERIFY(!w.chk_fax->isChecked());
        w.ben_name->setText(QStringLiteral("Anders"));
        // AdvRepeatButton4 also hides the window without saving.
        w.AdvRepeatButton4->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.ben_name->text(), QStringLiteral("Anders"));
        QCOMPARE(platform::readTextLines(iniPath(folder)), kFullFile);
        w.show();
        QCOMPARE(w.ben_name->text(), QStringLiteral("Müller Bau GmbH"));
        w.hide();
    }

    void showModalReadsAndCloses()
    {
        testsupport::ProgramFolder folder;
        folder.writeLines(QStringLiteral("benutzer.ini"), kFullFile);
        Tbenutzer w;
        QString seen;
        // The callback runs on the next modal window; ben_ort is read there, so it shows the file
        // was read when the modal window appeared, and the close click lets showModal return.
        testsupport::onNextModal([&](QWidget* modal) {
            seen = static_cast<Tbenutzer*>(modal)->ben_ort->text();
            static_cast<Tbenutzer*>(modal)->btn_ben_clo->click();
        });
        w.showModal();
        QCOMPARE(seen, QStringLiteral("München"));
    }

    void helpButtonOpensTopic10017()
    {
        testsupport::ProgramFolder folder;
        // Help file in the program folder with a topic line for 10017; the button must point help
        // at this file and at that topic number.
        folder.writeLines(QStringLiteral("kontavo.hlp"),
                          {QStringLiteral("Kontavo-Hilfe Test"), QStringLiteral("#10017 Benutzerdaten"), QStringLiteral("Text")});
        Tbenutzer w;
        w.btn_help_b->click();
        QCOMPARE(platform::helpFile(), folder.file(QStringLiteral("kontavo.hlp")));
        QCOMPARE(platform::lastHelpTopic(), 10017);
    }

    // --- focus colours ---------------------------------------------------------------------------
    void focusColours()
    {
        testsupport::ProgramFolder folder;
        Tbenutzer w;
        w.show();
        const QColor white(Qt::white);
        struct Case {
            QWidget* widget;
            QColor colour;
        };
        // Each control is white without focus and takes its group's colour while focused: the
        // tested user fields share one colour, the bank fields another, Skonto and Mwst a third
        // and the four combo boxes a fourth.
        const Case cases[] = {
            {w.ben_name, QColor(255, 255, 128)},   {w.ben_ort, QColor(255, 255, 128)},
            {w.ben_ust, QColor(255, 255, 128)},    {w.ben_inhkto, QColor(128, 255, 255)},
            {w.ben_kto, QColor(128, 255, 255)},    {w.ben_skonto, QColor(245, 213, 175)},
            {w.ben_mwst, QColor(245, 213, 175)},   {w.ben_cb_land, QColor(255, 255, 0)},
            {w.ben_cb_waehrung, QColor(255, 255, 0)}, {w.ben_cb_gruss, QColor(255, 255, 0)},
            {w.ben_cb_sachbearb, QColor(255, 255, 0)},
        };
        for (const Case& c : cases) {
            QCOMPARE(platform::backgroundColor(c.widget), white);
            QVERIFY2(giveFocus(&w, c.widget), qPrintable(c.widget->objectName()));
            QCOMPARE(platform::backgroundColor(c.widget), c.colour);
            // Moving focus to the save button must restore white, and it leaves the next control
            // unfocused for its first check.
            QVERIFY(giveFocus(&w, w.btn_ben_save));
            QCOMPARE(platform::backgroundColor(c.widget), white);
        }
        w.hide();
    }
};

// With QtWidgets linked this creates the QApplication that the widgets need and then runs every
// test slot of TestBenutz.
QTEST_MAIN(TestBenutz)
#include "tst_benutz.moc"
