/*
 * Tests the functions that build letter bodies as data: the closing invoice, the plain letter, the
 * quick text, and the subject and salutation lines. Each builder returns a TextAufbau, a sequence
 * of elements that each hold either a paragraph or a named table. zeilen flattens a TextAufbau
 * into one string per paragraph or table row, so a whole body can be compared in one check.
 * tabelle picks out a table so its column widths and cell formats can be checked. beispiel gives
 * fixed closing-invoice values, which the first two tests vary.
 */
#include "letter/lettertexts.h"

#include <QtTest>

using namespace letter;

namespace {

// The builders join parts with U+00A0 rather than a plain space, so every expected string that
// spans a joint has to use this character.
const QString nbsp(QChar(0x00A0));
const QString kQuick0 = "Leider mußte ich feststellen ,das die letzte Rechnung noch nicht bezahlt wurde.Bitte "
                        "überweisen Sie den offnen Betrag umgehend.";
const QString kQuick2 = "Noch immer wurde unsere Rechnung von Ihnen nicht bezahlt.Bitte überweisen Sie den "
                        "Rechnungsbetrag umgehend auf unser Konto!";

// The body as lines: a paragraph is its text, a table "[NAME] c1|c2|..." per row.
QStringList zeilen(const TextAufbau& aufbau)
{
    QStringList out;
    for (const TextElement& e : aufbau) {
        // Any element that is not a paragraph is read as a table; std::get throws
        // std::bad_variant_access if the element holds neither type.
        if (const auto* p = std::get_if<TextAbsatz>(&e)) {
            out << p->text;
        } else {
            const auto& t = std::get<TextTabelle>(e);
            for (const auto& row : t.zeilen) {
                QStringList cells;
                for (const auto& c : row)
                    cells << c.text;
                // Each cell's text is joined with '|', so a row of four empty cells reads "[NAME]
                // |||" and a row with an empty first cell starts with a bar.
                out << "[" + t.name + "] " + cells.join('|');
            }
        }
    }
    return out;
}

// Returns the first table whose name matches.
const TextTabelle& tabelle(const TextAufbau& aufbau, const QString& name)
{
    for (const TextElement& e : aufbau)
        if (const auto* t = std::get_if<TextTabelle>(&e); t && t->name == name)
            return *t;
    // qFatal aborts the whole run when no table matches, so the function never has to return a
    // reference to nothing.
    qFatal("no table");
}

// The amounts are preformatted strings that the builder copies as given. For example, brutto
// 1160,00 minus az 500,00 would be 660,00, yet "602,00" is the sum that appears.
SchlussrechnungWerte beispiel()
{
    SchlussrechnungWerte w;
    w.ueberschrift = "Schlussrechnung";
    w.anrede = "Sehr geehrte Damen und Herren";
    w.gruss = "Mit freudlichen Grüßen";
    w.verfasser = "Geschäftsführer";
    w.netto = "1000,00";
    w.mwst = "160,00";
    w.skonto = "0,00";
    w.brutto = "1160,00";
    w.az = "500,00";
    w.endsumme = "602,00";
    w.rechnr = "R-17";
    w.datum = "12.12.2026";
    w.waehrung = "€";
    // Number and amount pairs. The expected rows show the number padded to width 3 ("-  1.AZ") and
    // not cut when longer ("-1234.AZ"), and the amount padded to width 10 ("    250,00").
    w.abschlaege = {{"1", "1500,00"}, {"2", "250,00"}, {"1234", "12345,67"}};
    w.azSumme = "14095,67";
    return w;
}

} // namespace

class TestBriefTexte : public QObject {
    Q_OBJECT
private slots:
    // The closing invoice paragraph by paragraph and row by row.
    void closingInvoice()
    {
        const TextAufbau a = schlussrechnungAufbau(beispiel());
        // 17 empty paragraphs come before the heading, so the title is at index 17 and the
        // salutation is at index 20.
        const QStringList empty17(17, QString());
        QStringList expected = empty17;
        expected << "Schlussrechnung" << "" << "" << "Sehr geehrte Damen und Herren," << "" << ""
                 << "Hier Text eingeben ..." << "" << "" << "Rechnungsdaten:" << "" << ""
                 << "[NAME] |NettoSumme :|1000,00|€" << "[NAME] |Mwst :|160,00|€" << "[NAME] |Skonto :|0,00|€"
                 << "[NAME] |||" << "[NAME] |Bruttosumme :|1160,00|€" << "[NAME] |||"
                 << "[NAME] |Restleistung und erhaltener AZ:|500,00|€" << "" << "" << ""
                 << "[NAME1] |Rechnungsschluß-Summe :|602,00|€" << "" << "" << "" << "Mit freudlichen Grüßen"
                 << "" << "" << "" << "Geschäftsführer" << "" << "" << "" << "" << ""
                 << "[NAME2] |Seite :|2" << "[NAME2] |Rechnungs-Nr.:|R-17" << "[NAME2] |Datum :|12.12.2026"
                 << "" << "" << "Übersicht der bereits gestellten bzw gezahlten Abschlagszahlungen:" << "" << "" << ""
                 << "[NAME3] ||||"
                 << "[NAME3] |-  1.AZ|   1500,00|€|" << "[NAME3] |-  2.AZ|    250,00|€|"
                 << "[NAME3] |-1234.AZ|  12345,67|€|" << "[NAME3] ||||"
                 << "[NAME4] |AZ-Summe :|14095,67|€|";
        QCOMPARE(zeilen(a), expected);

        // Indexing elements by line number only works because everything before the first table is
        // a single paragraph.
        const auto& title = std::get<TextAbsatz>(a[17]);
        QCOMPARE(title.punkt, 13);
        QVERIFY(title.fett);
        QVERIFY(!std::get<TextAbsatz>(a[20]).fett); // salutation

        // Column widths and formats of the tables.
        QCOMPARE(tabelle(a, "NAME").breitenCm, (QList<double>{7, 4, 5, 1.5}));
        QCOMPARE(tabelle(a, "NAME1").breitenCm, (QList<double>{7, 4, 5, 1.5}));
        QCOMPARE(tabelle(a, "NAME2").breitenCm, (QList<double>{13, 3, 2}));
        QCOMPARE(tabelle(a, "NAME3").breitenCm, (QList<double>{5, 3, 3, 1.5, 3}));
        QCOMPARE(tabelle(a, "NAME4").breitenCm, (QList<double>{5, 3, 3, 1.5, 3}));
        const auto& figure = tabelle(a, "NAME").zeilen[0];
        // In the figure rows the label is bold and left-aligned, while the amount and the currency
        // are right-aligned.
        QVERIFY(!figure[0].fett && figure[1].fett && !figure[1].rechts && figure[2].rechts && figure[3].rechts);
        const auto& page2 = tabelle(a, "NAME2");
        QVERIFY(!page2.neueSeite);
        QVERIFY(!page2.zeilen[0][1].fett && !page2.zeilen[0][2].rechts);
        const auto& az = tabelle(a, "NAME3").zeilen[1];
        QVERIFY(az[1].fett && !az[1].rechts && az[2].rechts && az[3].rechts && az[4].rechts);
    }

    // No progress payment: two empty rows and the sum of the main window.
    void closingInvoiceWithoutProgressPayments()
    {
        SchlussrechnungWerte w = beispiel();
        w.abschlaege.clear();
        w.azSumme = "0,00";
        w.anrede.clear();
        const TextAufbau a = schlussrechnungAufbau(w);
        // With no progress payments, the table keeps only its two empty framing rows.
        QCOMPARE(tabelle(a, "NAME3").zeilen.size(), 2);
        QCOMPARE(zeilen(a).filter("[NAME3]"), QStringList({"[NAME3] ||||", "[NAME3] ||||"}));
        QCOMPARE(zeilen(a).filter("[NAME4]"), QStringList({"[NAME4] |AZ-Summe :|0,00|€|"}));
        // The salutation comma is added even when the salutation is empty.
        QCOMPARE(zeilen(a)[20], QString(","));
        // The same values give the same body every time.
        QCOMPARE(zeilen(schlussrechnungAufbau(w)), zeilen(a));
        // A retention that is subtracted stands in the sixth row of the figures.
        QCOMPARE(zeilen(a).filter("[NAME]")[5], QString("[NAME] |||"));
        // Setting a rate and an amount fills the sixth figure row, which is otherwise left empty.
        w.gewaehrRate = "2,5";
        w.gewaehr = "29,00";
        QCOMPARE(zeilen(schlussrechnungAufbau(w)).filter("[NAME]")[5],
                 "[NAME] |Einbehalt" + nbsp + "2,5" + nbsp + "%:|29,00|€");
    }

    // The addition is joined as NBSP-dash-NBSP only when it is not empty. The contact adds a comma
    // and NBSP, and without a contact no comma appears. All empty input gives empty lines.
    void letterLines_data()
    {
        QTest::addColumn<QString>("betreff");
        QTest::addColumn<QString>("zusatz");
        QTest::addColumn<QString>("anrede");
        QTest::addColumn<QString>("ansprech");
        QTest::addColumn<QString>("subjectLine");
        QTest::addColumn<QString>("salutationLine");
        QTest::newRow("with addition and contact")
            << "1.Mahnung" << "Rechnung 17" << "Sehr geehrter Herr" << "Müller"
            << "1.Mahnung" + nbsp + "-" + nbsp + "Rechnung 17" << "Sehr geehrter Herr," + nbsp + "Müller";
        QTest::newRow("without") << "1.Mahnung" << "" << "Sehr geehrter Herr" << ""
                                 << "1.Mahnung" << "Sehr geehrter Herr";
        QTest::newRow("all empty") << "" << "" << "" << "" << "" << "";
    }
    void letterLines()
    {
        QFETCH(QString, betreff);
        QFETCH(QString, zusatz);
        QFETCH(QString, anrede);
        QFETCH(QString, ansprech);
        QFETCH(QString, subjectLine);
        QFETCH(QString, salutationLine);
        QCOMPARE(betreffZeile(betreff, zusatz), subjectLine);
        QCOMPARE(anredeZeile(anrede, ansprech), salutationLine);
    }

    // "Alles zum Brief" paragraph by paragraph; the quick text starts the body afresh.
    void letter()
    {
        // Positional fields, in the order the expected lines show: subject, empty addition,
        // salutation, contact, quick text, greeting, author.
        BriefWerte w{"Erinnerung", "", "Sehr geehrte Frau", "Schmidt", kQuick2,
                     "Hochachtungsvoll", "Buchhaltung"};
        const TextAufbau a = briefAufbau(w);
        // 19 empty paragraphs, then the subject at index 19, the salutation at 22, the quick text
        // at 25, the greeting at 32 and the author at 36.
        QStringList expected(19, QString());
        expected << "Erinnerung" << "" << "" << "Sehr geehrte Frau," + nbsp + "Schmidt" << "" << ""
                 << kQuick2 << "" << "" << "" << "" << "" << "" << "Hochachtungsvoll" << "" << ""
                 << "" << "Buchhaltung";
        QCOMPARE(zeilen(a), expected);
        const auto& subject = std::get<TextAbsatz>(a[19]);
        QVERIFY(subject.fett);
        QCOMPARE(subject.punkt, 12);
        QCOMPARE(std::get<TextAbsatz>(a[21]).punkt, 11);
        QCOMPARE(std::get<TextAbsatz>(a[22]).punkt, 11);
        for (int i : {20, 22, 25, 32, 36})
            QVERIFY(!std::get<TextAbsatz>(a[i]).fett);

        // Without a quick text its paragraph stays empty.
        w.text.clear();
        // Clearing the quick text empties only its paragraph; the positions of the other lines
        // stay the same.
        QCOMPARE(zeilen(briefAufbau(w))[25], QString());

        // A quick text on its own is 20 empty paragraphs followed by the text, with no subject or
        // greeting.
        QStringList quick(20, QString());
        quick << kQuick0;
        QCOMPARE(zeilen(schnelltextAufbau(kQuick0)), quick);
    }
};

// The builders return plain data, so a core application without widgets is enough.
QTEST_GUILESS_MAIN(TestBriefTexte)
#include "tst_lettertexts.moc"
