/*
 * Tests the sentence-entry window Tedform against files in a temporary program folder. Pressing
 * btn_rsatz splits the text of cb_rsatz into lbl_rsatz (the first 90 characters) and lbl_rsatz2
 * (the rest). btn_ed_datei stores lbl_rsatz in "lbl.dat". show() reads the list from "cbx.dat" and
 * then the sentence from "lbl.dat". btn_cbliste and btn_cbliste_lsh add to or delete from the list
 * and rewrite "cbx.dat". MessageBox::asked() records every message the window shows, so the tests
 * can count failures without a user.
 */
#include "designer/dlg2.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "testsupport.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Builds a string of exactly length characters by cycling through the 47-character phrase; i % 47
// wraps the index, so sentence(90) is the phrase once plus its first 43 characters. A length of 0
// or less gives an empty string.
QString sentence(int length)
{
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("Bitte überweisen Sie die Summe auf unser Konto ").at(i % 47);
    return text;
}

} // namespace

class TestEdform : public QObject {
    Q_OBJECT
private slots:
    // The rows probe the 90-character boundary: 90 characters stay whole, 91 leave one character
    // for the second label, and 120 split into 90 and 30.
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("rest");
        const QString s90 = sentence(90);
        const QString s120 = sentence(120);
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("exactly 90 stays whole") << s90 << s90 << QString();
        QTest::newRow("91 puts the last one alone") << s90 + "x" << s90 << QStringLiteral("x");
        QTest::newRow("120 cut after 90") << s120 << s120.left(90) << s120.mid(90);
        // The cut falls inside the word "Konto".
        const QString inWord = QString(88, QLatin1Char('a')) + QStringLiteral(" Konto");
        // The cut is by count alone and ignores words: 88 letters, the space and "K" make the 90
        // characters of the first label.
        QTest::newRow("inside a word") << inWord << QString(88, QLatin1Char('a')) + QStringLiteral(" K")
                                       << QStringLiteral("onto");
    }
    // The second label is preset to "alt" so that every row, the empty one included, proves that
    // adopting overwrites it and does not keep the old text.
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QString, rest);
        Tedform w;
        w.lbl_rsatz2->setText(QStringLiteral("alt"));
        w.cb_rsatz->setText(text);
        w.btn_rsatz->click();
        QCOMPARE(w.lbl_rsatz->text(), first);
        QCOMPARE(w.lbl_rsatz2->text(), rest);
    }

    // Before any file is read, the window carries a built-in list of three sentences and both
    // labels are empty.
    void seedListBeforeTheFirstRead()
    {
        Tedform w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Eingabe Rechungssatz"));
        QCOMPARE(w.cb_rsatz->items(),
                 QStringList({QStringLiteral("Überweisen Sie bitte die Rechnungssumme in der vereinbarten Frist auf "
                                             "unser Geschäftskonto."),
                              QStringLiteral("Bitte überweisen Sie die Rechnungssumme auf unser Konro."),
                              QStringLiteral("Bitte überweisen Sie in der vereinbarten Frist die Rechnungssumme auf "
                                             "unser Konto.")}));
        QVERIFY(w.lbl_rsatz->text().isEmpty());
        QVERIFY(w.lbl_rsatz2->text().isEmpty());
    }

    // OK after adopting a 120-character sentence stores one line, the 90-character first part; the
    // rest in the second label is never written. A double click then copies the whole sentence
    // into the first label and leaves the 30-character rest in the second, so OK now stores all
    // 120 characters.
    void okStoresOnlyTheFirstLabel()
    {
        testsupport::ProgramFolder folder;
        Tedform w;
        const QString s120 = sentence(120);
        w.cb_rsatz->setText(s120);
        w.btn_rsatz->click();
        w.btn_ed_datei->click();
        QCOMPARE(platform::readTextLines(folder.file("lbl.dat")), QStringList{s120.left(90)});

        // A double click adopts the sentence whole and leaves the second label as it was.
        QTest::mouseDClick(w.cb_rsatz->lineEdit(), Qt::LeftButton);
        QCOMPARE(w.lbl_rsatz->text(), s120);
        QCOMPARE(w.lbl_rsatz2->text(), s120.mid(90));
        w.btn_ed_datei->click();
        QCOMPARE(platform::readTextLines(folder.file("lbl.dat")), QStringList{s120});
        QVERIFY(platform::MessageBox::asked().empty());
    }

    // show() replaces the list with "cbx.dat" and the first label with the first line of
    // "lbl.dat", dropping the adopted but unsaved text. The second label keeps "Rest" because the
    // second line of the file is not read into it.
    void showReloadsListAndSentence()
    {
        testsupport::ProgramFolder folder;
        folder.writeLines("cbx.dat", {"Satz eins", "Satz zwei"});
        folder.writeLines("lbl.dat", {"Gespeichert", "zweite Zeile"});
        Tedform w;
        w.lbl_rsatz->setText(QStringLiteral("übernommen, nicht gespeichert"));
        w.lbl_rsatz2->setText(QStringLiteral("Rest"));
        w.show();
        QCOMPARE(w.cb_rsatz->items(), QStringList({"Satz eins", "Satz zwei"}));
        QCOMPARE(w.lbl_rsatz->text(), QStringLiteral("Gespeichert"));
        QCOMPARE(w.lbl_rsatz2->text(), QStringLiteral("Rest"));
        w.hide();
    }

    // Reading order matters: a missing "cbx.dat" gives one message naming it and skips "lbl.dat"
    // as well, so neither the seed list nor the label changes.
    void showWithMissingFiles()
    {
        testsupport::ProgramFolder folder;
        Tedform w;
        const QStringList seed = w.cb_rsatz->items();
        w.lbl_rsatz->setText(QStringLiteral("bleibt"));
        folder.writeLines("lbl.dat", {"nicht gelesen"});
        w.show(); // no "cbx.dat": the sentence is not read either
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QVERIFY(platform::MessageBox::lastText().contains(QStringLiteral("cbx.dat")));
        QCOMPARE(w.cb_rsatz->items(), seed);
        QCOMPARE(w.lbl_rsatz->text(), QStringLiteral("bleibt"));
        w.hide();

        QFile::remove(folder.file("lbl.dat"));
        folder.writeLines("cbx.dat", {"aus der Liste"});
        // On the second show the list loads first, then the missing "lbl.dat" adds a second
        // message; the label stays and the window remains visible.
        w.show(); // the list is loaded, the sentence stays
        QCOMPARE(platform::MessageBox::asked().size(), size_t(2));
        QVERIFY(platform::MessageBox::lastText().contains(QStringLiteral("lbl.dat")));
        QCOMPARE(w.cb_rsatz->items(), QStringList{"aus der Liste"});
        QCOMPARE(w.lbl_rsatz->text(), QStringLiteral("bleibt"));
        QVERIFY(w.isVisible());
        w.hide();
    }

    // Adding appends the current text even when it duplicates an entry or is empty, and rewrites
    // "cbx.dat" after each click.
    void addAndDelete()
    {
        testsupport::ProgramFolder folder;
        folder.writeLines("cbx.dat", {"A", "B"});
        folder.writeLines("lbl.dat", {""});
        Tedform w;
        w.show();
        w.cb_rsatz->setText(QStringLiteral("A"));
        w.btn_cbliste->click();
        w.cb_rsatz->setText(QString());
        w.btn_cbliste->click();
        QCOMPARE(platform::readTextLines(folder.file("cbx.dat")), QStringList({"A", "B", "A", ""}));

        // Typed text chooses no entry: nothing is deleted, the file is written unchanged.
        w.cb_rsatz->setText(QStringLiteral("B"));
        w.btn_cbliste_lsh->click();
        QCOMPARE(platform::readTextLines(folder.file("cbx.dat")), QStringList({"A", "B", "A", ""}));

        // Only a chosen index deletes: index 1 removes "B", and the list and the file agree
        // afterwards.
        w.cb_rsatz->setCurrentIndex(1);
        w.btn_cbliste_lsh->click();
        QCOMPARE(w.cb_rsatz->items(), QStringList({"A", "A", ""}));
        QCOMPARE(platform::readTextLines(folder.file("cbx.dat")), QStringList({"A", "A", ""}));
        QVERIFY(platform::MessageBox::asked().empty());
        w.hide();
    }

    // A directory named "lbl.dat" makes both the read during show() and the write during OK fail,
    // one message each, and the failed OK leaves the window open.
    void failedOkKeepsTheWindowOpen()
    {
        testsupport::ProgramFolder folder;
        folder.writeLines("cbx.dat", {"A"});
        QDir(folder.path()).mkdir(QStringLiteral("lbl.dat")); // cannot be read nor written
        Tedform w;
        w.show();
        w.btn_ed_datei->click();
        QVERIFY(w.isVisible());
        QCOMPARE(platform::MessageBox::asked().size(), size_t(2));
        w.hide();
    }
};

QTEST_MAIN(TestEdform)
#include "tst_edform.moc"
