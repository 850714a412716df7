#include "platform/errors.h"
#include "platform/floatedit.h"
#include "shared/amounts.h"
#include "workbench/totals.h"

#include <QMap>
#include <QtTest>

using workbench::TaxCase;
using F = workbench::TotalField;

namespace {

const QChar nbsp(0x00A0);

// The controls as a table of texts. Amount fields show what is written into them with two
// decimals, as the float edits do; the rates, the company-data fields and ed_azsumme (a plain
// edit) keep the text as written. raw records every text as it was written.
struct Fields : workbench::TotalFields {
    QMap<F, QString> shown;
    QMap<F, QString> raw;

    Fields()
    {
        for (F f : {F::Netto, F::Skonto, F::Mwst, F::Brutto, F::ZwSumme, F::EndSumme, F::EndSumme2, F::AzSumme2,
                    F::AzGesamt, F::AzGesamt2})
            shown[f] = QStringLiteral("0,00");
        shown[F::SkPro] = QStringLiteral("2");
        shown[F::MwPro] = QStringLiteral("16");
        shown[F::AzSumme] = QStringLiteral("0,00");
    }
    static bool plain(F f) { return f == F::SkPro || f == F::MwPro || f == F::AzSumme || f == F::BenSkonto || f == F::BenMwst; }
    QString text(F f) const override { return shown.value(f); }
    void setText(F f, const QString& t) override
    {
        raw[f] = t;
        shown[f] = plain(f) ? t : platform::FloatEdit::displayText(t);
    }
};

TaxCase caseOf(const QString& name)
{
    if (name == "both")
        return TaxCase::Both;
    if (name == "skonto")
        return TaxCase::SkontoOnly;
    if (name == "mwst")
        return TaxCase::MwstOnly;
    return TaxCase::Neither;
}

} // namespace

class TestTotals : public QObject {
    Q_OBJECT
private slots:
    void taxCaseFromSwitches()
    {
        QCOMPARE(workbench::taxCase(false, false), TaxCase::Neither);
        QCOMPARE(workbench::taxCase(true, true), TaxCase::Both);
        QCOMPARE(workbench::taxCase(true, false), TaxCase::SkontoOnly);
        QCOMPARE(workbench::taxCase(false, true), TaxCase::MwstOnly);
    }

    // The totals computed when the page is shown: gross step, then the final sums. Amounts that do
    // not apply keep their earlier text ("7,77").
    void pageShow_data()
    {
        QTest::addColumn<QString>("taxCase");
        QTest::addColumn<QString>("netto");
        QTest::addColumn<QString>("skPro");
        QTest::addColumn<QString>("mwPro");
        QTest::addColumn<QString>("azSumme");
        QTest::addColumn<QString>("azGesamt");
        QTest::addColumn<QString>("azSumme2");
        QTest::addColumn<QString>("azGesamt2");
        // S, M, B, Z, E, E2 as shown
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("100 with 2 and 16, both") << "both" << "100,00" << "2" << "16" << "0,00" << "0,00" << "0,00" << "0,00"
            << QStringList{"2,00", "15,68", "113,68", "98,00", "113,68", "115,68"};
        QTest::newRow("only VAT keeps the discount text") << "mwst" << "100,00" << "2" << "16" << "0,00" << "0,00" << "0,00" << "0,00"
            << QStringList{"7,77", "16,00", "116,00", "92,23", "116,00", "116,00"};
        QTest::newRow("only cash discount") << "skonto" << "100,00" << "3" << "16" << "0,00" << "0,00" << "0,00" << "0,00"
            << QStringList{"3,00", "7,77", "97,00", "97,00", "97,00", "107,77"};
        QTest::newRow("neither") << "neither" << "250,50" << "2" << "16" << "0,00" << "0,00" << "0,00" << "0,00"
            << QStringList{"7,77", "7,77", "250,50", "242,73", "250,50", "258,27"};
        QTest::newRow("zero net sum") << "both" << "0,00" << "2" << "16" << "0,00" << "0,00" << "0,00" << "0,00"
            << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"};
        QTest::newRow("progress payments 500 and 300 of 1000") << "neither" << "1000,00" << "2" << "16" << "500,00" << "300,00" << "400,00" << "250,00"
            << QStringList{"7,77", "7,77", "1000,00", "992,23", "200,00", "357,77"};
        // S = 0,0048 shows 0,00, but M is taken from it unrounded: 0,024832 -> 0,02 (not 0,03).
        QTest::newRow("VAT from the unrounded discount") << "both" << "0,16" << "3" << "16" << "0,00" << "0,00" << "0,00" << "0,00"
            << QStringList{"0,00", "0,02", "0,18", "0,16", "0,18", "0,18"};
        // S 0,0027 and M 0,016587 show 0,00 and 0,02: B = 0,09 + 0,02 - 0,00 = 0,11 (unrounded 0,10).
        QTest::newRow("gross from the amounts as shown") << "both" << "0,09" << "3" << "19" << "0,00" << "0,00" << "0,00" << "0,00"
            << QStringList{"0,00", "0,02", "0,11", "0,09", "0,11", "0,11"};
        QTest::newRow("empty progress-payment sum counts as zero") << "neither" << "10,00" << "2" << "16" << "" << "0,00" << "0,00" << "0,00"
            << QStringList{"7,77", "7,77", "10,00", "2,23", "10,00", "17,77"};
    }
    void pageShow()
    {
        QFETCH(QString, taxCase);
        QFETCH(QString, netto);
        QFETCH(QString, skPro);
        QFETCH(QString, mwPro);
        QFETCH(QString, azSumme);
        QFETCH(QString, azGesamt);
        QFETCH(QString, azSumme2);
        QFETCH(QString, azGesamt2);
        QFETCH(QStringList, expected);

        Fields f;
        f.shown[F::Netto] = netto;
        f.shown[F::SkPro] = skPro;
        f.shown[F::MwPro] = mwPro;
        f.shown[F::Skonto] = "7,77";
        f.shown[F::Mwst] = "7,77";
        f.shown[F::AzSumme] = azSumme;
        f.shown[F::AzGesamt] = azGesamt;
        f.shown[F::AzSumme2] = azSumme2;
        f.shown[F::AzGesamt2] = azGesamt2;
        workbench::computeGross(f, caseOf(taxCase));
        workbench::computeFinalSums(f);

        const QStringList actual{f.shown[F::Skonto], f.shown[F::Mwst], f.shown[F::Brutto],
                                 f.shown[F::ZwSumme], f.shown[F::EndSumme], f.shown[F::EndSumme2]};
        QCOMPARE(actual, expected);
        QVERIFY(!f.raw.contains(F::BenSkonto) && !f.raw.contains(F::BenMwst));
    }

    // Written in the shortest general format, not padded.
    void pageShowWritesGeneralFormat()
    {
        Fields f;
        f.shown[F::Netto] = "100,00";
        workbench::computeGross(f, TaxCase::Both);
        workbench::computeFinalSums(f);
        QCOMPARE(f.raw[F::Skonto], QStringLiteral("2"));
        QCOMPARE(f.raw[F::Mwst], QStringLiteral("15,68"));
        QCOMPARE(f.raw[F::Brutto], QStringLiteral("113,68"));
        QCOMPARE(f.raw[F::ZwSumme], QStringLiteral("98"));
    }

    // "Neu Rechnen": amounts "%10.2f", final sums general, rates copied into the company data.
    void neuRechnen_data()
    {
        QTest::addColumn<QString>("taxCase");
        QTest::addColumn<QString>("netto");
        QTest::addColumn<QString>("skPro");
        QTest::addColumn<QString>("mwPro");
        QTest::addColumn<QStringList>("progress"); // A, G, A2, G2
        // written S, M, B ("-": not written); shown E, E2; company rates ben_skonto, ben_mwst ("-": not written)
        QTest::addColumn<QStringList>("expected");

        const QStringList none{"0,00", "0,00", "0,00", "0,00"};
        QTest::newRow("both") << "both" << "100,00" << "2" << "16" << none
            << QStringList{"      2,00", "     15,68", "    113,68", "113,68", "115,68", "2", "16"};
        QTest::newRow("neither") << "neither" << "100,00" << "2" << "16" << none
            << QStringList{"-", "-", "    100,00", "100,00", "100,00", "-", "-"};
        QTest::newRow("only cash discount") << "skonto" << "100,00" << "3" << "7" << none
            << QStringList{"      3,00", "-", "     97,00", "97,00", "100,00", "3", "-"};
        QTest::newRow("only VAT") << "mwst" << "100,00" << "2" << "7" << none
            << QStringList{"-", "      7,00", "    107,00", "107,00", "107,00", "-", "7"};
        QTest::newRow("progress payments") << "neither" << "1000,00" << "2" << "16"
            << QStringList{"500,00", "300,00", "400,00", "250,00"}
            << QStringList{"-", "-", "   1000,00", "200,00", "350,00", "-", "-"};
        // S = 0,0048 shows 0,00; unlike the page show, M is taken from S as shown: 0,0256 -> 0,03.
        QTest::newRow("VAT from the discount as shown") << "both" << "0,16" << "3" << "16" << none
            << QStringList{"      0,00", "      0,03", "      0,19", "0,19", "0,19", "3", "16"};
    }
    void neuRechnen()
    {
        QFETCH(QString, taxCase);
        QFETCH(QString, netto);
        QFETCH(QString, skPro);
        QFETCH(QString, mwPro);
        QFETCH(QStringList, progress);
        QFETCH(QStringList, expected);

        Fields f;
        f.shown[F::Netto] = netto;
        f.shown[F::SkPro] = skPro;
        f.shown[F::MwPro] = mwPro;
        f.shown[F::AzSumme] = progress[0];
        f.shown[F::AzGesamt] = progress[1];
        f.shown[F::AzSumme2] = progress[2];
        f.shown[F::AzGesamt2] = progress[3];
        f.shown[F::ZwSumme] = "5,55";
        workbench::recompute(f, caseOf(taxCase));

        QCOMPARE(f.raw.value(F::Skonto, "-"), expected[0]);
        QCOMPARE(f.raw.value(F::Mwst, "-"), expected[1]);
        QCOMPARE(f.raw.value(F::Brutto, "-"), expected[2]);
        QCOMPARE(f.shown[F::EndSumme], expected[3]);
        QCOMPARE(f.shown[F::EndSumme2], expected[4]);
        QCOMPARE(f.raw.value(F::BenSkonto, "-"), expected[5]);
        QCOMPARE(f.raw.value(F::BenMwst, "-"), expected[6]);
        // Z and the progress-payment sums are not touched.
        QCOMPARE(f.shown[F::ZwSumme], QStringLiteral("5,55"));
        QVERIFY(!f.raw.contains(F::AzSumme) && !f.raw.contains(F::AzSumme2));
    }

    // A rate that is no number stops at that step: what was written before keeps its new text,
    // the rest its old one.
    void rateThatIsNoNumberStopsAtItsStep()
    {
        Fields f;
        f.shown[F::Netto] = "100,00";
        f.shown[F::MwPro] = "";
        f.shown[F::Mwst] = "1,11";
        f.shown[F::Brutto] = "2,22";
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, workbench::computeGross(f, TaxCase::Both));
        QCOMPARE(f.shown[F::Skonto], QStringLiteral("2,00"));
        QCOMPARE(f.shown[F::Mwst], QStringLiteral("1,11"));
        QCOMPARE(f.shown[F::Brutto], QStringLiteral("2,22"));

        Fields g;
        g.shown[F::Netto] = "100,00";
        g.shown[F::SkPro] = "zwei";
        g.shown[F::Brutto] = "2,22";
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, workbench::recompute(g, TaxCase::Both));
        QCOMPARE(g.raw[F::BenSkonto], QStringLiteral("zwei"));
        QCOMPARE(g.shown[F::Brutto], QStringLiteral("2,22"));

        Fields h;
        h.shown[F::AzSumme] = "viel";
        h.shown[F::EndSumme] = "3,33";
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, workbench::computeFinalSums(h));
        QCOMPARE(h.shown[F::ZwSumme], QStringLiteral("0,00"));
        QVERIFY(h.raw.contains(F::ZwSumme));
        QCOMPARE(h.shown[F::EndSumme], QStringLiteral("3,33"));
    }

    void azMessage_data()
    {
        QTest::addColumn<QString>("sperre");
        QTest::addColumn<QString>("az");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("heading");
        const QString canSave = QStringLiteral("Diese AZ (%1.AZ)") + nbsp + QStringLiteral("kann nun als") + nbsp
            + QStringLiteral("%2.") + nbsp + QStringLiteral("AZ gespeichert werden ! ");
        const QString cannot = QStringLiteral("Diese AZ (%1.AZ)") + nbsp + QStringLiteral("kann nicht gespeichert werden,")
            + nbsp + QStringLiteral("\rda bereits höhere AZ vorhanden sind! ");
        QTest::newRow("9 of 9: next is 10") << "9" << "9" << canSave.arg("9", "10") << "10.AZ";
        QTest::newRow("9 of 10: compared as numbers") << "10" << "9" << cannot.arg("9") << "9.AZ";
        QTest::newRow("0 of 0: the first") << "0" << "0" << canSave.arg("0", "1") << "1.AZ";
        QTest::newRow("0 with progress payments") << "3" << "0" << cannot.arg("0") << "";
        QTest::newRow("lock below the number") << "2" << "5" << canSave.arg("5", "6") << "6.AZ";
    }
    void azMessage()
    {
        QFETCH(QString, sperre);
        QFETCH(QString, az);
        QFETCH(QString, meldung);
        QFETCH(QString, heading);
        const workbench::AzMessage m = workbench::azMessage(sperre, az);
        QCOMPARE(m.meldung, meldung);
        QCOMPARE(m.heading, heading);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "12" << true << 12;
        QTest::newRow("leading blanks") << "  7" << true << 7;
        QTest::newRow("sign") << "-3" << true << -3;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("decimal") << "1,5" << false << 0;
        QTest::newRow("trailing blank") << "4 " << false << 0;
        QTest::newRow("too large") << "99999999999" << false << 0;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        if (ok)
            QCOMPARE(shared::parseWholeNumber(text), value);
        else
            QVERIFY_THROWS_EXCEPTION(platform::ConversionError, shared::parseWholeNumber(text));
    }

    void azMessageWithNoNumberRaises()
    {
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, workbench::azMessage("", "1"));
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, workbench::azMessage("1", "x"));
    }
};

QTEST_MAIN(TestTotals)
#include "tst_totals.moc"
