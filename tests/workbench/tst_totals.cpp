/*
 * Tests the invoice totals and the progress-payment message of workbench. Fields stands in for the
 * page's controls: a test puts input texts into shown, runs computeTotals or recompute, and checks
 * raw, which records each text the computation wrote. totals checks fixed cases for both entry
 * points, and totalsAgreeWithCents checks random ones against a reference done in whole cents.
 * Further tests show that a text that is no number stops the computation before any write, how
 * azMessage picks its text and heading, and which texts parseWholeNumber accepts.
 */
#include "platform/errors.h"
#include "platform/floatedit.h"
#include "shared/amounts.h"
#include "workbench/totals.h"

#include <QMap>
#include <QRandomGenerator>
#include <cstdlib>
#include <QtTest>

using workbench::TaxCase;
using F = workbench::TotalField;

namespace {

// The expected AZ messages join some of their words with this non-breaking space instead of a
// blank.
const QChar nbsp(0x00A0);

// The controls as a table of texts. Amount fields show what is written into them with two
// decimals, as the float edits do; the rates, the company-data fields and ed_azsumme (a plain
// edit) keep the text as written. raw records every text as it was written.
struct Fields : workbench::TotalFields {
    // What text() returns: the inputs a test puts in and, after a write, the displayed form.
    QMap<F, QString> shown;
    // Holds only the fields that were written, so a missing key proves a field was left alone.
    QMap<F, QString> raw;

    // Defaults let a test set only Netto: with SkPro 2, a net sum of 100,00 gives a discount of
    // 2,00.
    Fields()
    {
        for (F f : {F::Netto, F::Skonto, F::Mwst, F::Brutto, F::ZwSumme, F::EndSumme, F::EndSumme2, F::AzSumme2})
            shown[f] = QStringLiteral("0,00");
        shown[F::SkPro] = QStringLiteral("2");
        shown[F::MwPro] = QStringLiteral("16");
        shown[F::AzSumme] = QStringLiteral("0,00");
    }
    // Rates, company-data fields and AzSumme keep their text; every other field is shown through
    // FloatEdit::displayText.
    static bool plain(F f) { return f == F::SkPro || f == F::MwPro || f == F::AzSumme || f == F::BenSkonto || f == F::BenMwst; }
    QString text(F f) const override { return shown.value(f); }
    void setText(F f, const QString& t) override
    {
        raw[f] = t;
        shown[f] = plain(f) ? t : platform::FloatEdit::displayText(t);
    }
};

// Any other name, "neither" included, gives Neither.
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
    // The first switch turns on the cash discount and the second the VAT, as the two mixed cases
    // show.
    void taxCaseFromSwitches()
    {
        QCOMPARE(workbench::taxCase(false, false), TaxCase::Neither);
        QCOMPARE(workbench::taxCase(true, true), TaxCase::Both);
        QCOMPARE(workbench::taxCase(true, false), TaxCase::SkontoOnly);
        QCOMPARE(workbench::taxCase(false, true), TaxCase::MwstOnly);
    }

    // The one totals computation of the page show and of "Neu Rechnen": every amount rounded to
    // the cent as computed, later steps from the rounded amounts, amounts that do not apply 0,00.
    void totals_data()
    {
        QTest::addColumn<QString>("taxCase");
        QTest::addColumn<QString>("netto");
        QTest::addColumn<QString>("skPro");
        QTest::addColumn<QString>("mwPro");
        QTest::addColumn<QString>("azSumme");
        QTest::addColumn<QString>("azSumme2");
        // S, M, B, Z, E, E2 as written
        QTest::addColumn<QStringList>("expected");

        // S = 2 % of 100 = 2,00; Z = 100 − 2 = 98,00; M = 16 % of 98 = 15,68; B = Z + M = 113,68;
        // E = B − AzSumme; E2 = Netto + M − AzSumme2 = 115,68.
        QTest::newRow("100 with 2 and 16, both") << "both" << "100,00" << "2" << "16" << "0,00" << "0,00"
            << QStringList{"2,00", "15,68", "113,68", "98,00", "113,68", "115,68"};
        QTest::newRow("only VAT: no discount") << "mwst" << "100,00" << "2" << "16" << "0,00" << "0,00"
            << QStringList{"0,00", "16,00", "116,00", "100,00", "116,00", "116,00"};
        // With VAT off, M is 0,00 whatever the rate, so B and Z are both the discounted 97,00.
        QTest::newRow("only cash discount: no VAT") << "skonto" << "100,00" << "3" << "16" << "0,00" << "0,00"
            << QStringList{"3,00", "0,00", "97,00", "97,00", "97,00", "100,00"};
        QTest::newRow("neither") << "neither" << "250,50" << "2" << "16" << "0,00" << "0,00"
            << QStringList{"0,00", "0,00", "250,50", "250,50", "250,50", "250,50"};
        QTest::newRow("zero net sum") << "both" << "0,00" << "2" << "19" << "0,00" << "0,00"
            << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"};
        // The two progress sums come off different totals: E = 1000 − 500 from B, E2 = 1000 − 400
        // from the net sum.
        QTest::newRow("earlier progress payments 500 of 1000") << "neither" << "1000,00" << "2" << "16" << "500,00" << "400,00"
            << QStringList{"0,00", "0,00", "1000,00", "1000,00", "500,00", "600,00"};
        // S = 24,7052 -> 24,71; M = 19 % of 1210,55 = 230,0045 -> 230,00 (not 230,01 from the
        // unrounded discount): the VAT of the amount the invoice shows.
        QTest::newRow("1235,26 with 2 and 19") << "both" << "1235,26" << "2" << "19" << "0,00" << "0,00"
            << QStringList{"24,71", "230,00", "1440,55", "1210,55", "1440,55", "1465,26"};
        // Half cents round away from zero: 0,125 -> 0,13; 19 % of 0,50 = 0,095 -> 0,10.
        QTest::newRow("half cents up") << "mwst" << "0,50" << "2" << "19" << "0,00" << "0,00"
            << QStringList{"0,00", "0,10", "0,60", "0,50", "0,60", "0,60"};
        // −0,125 rounds away from zero to −0,13, so Z = −6,25 + 0,13 = −6,12.
        QTest::newRow("half cent of a negative net sum") << "skonto" << "-6,25" << "2" << "19" << "0,00" << "0,00"
            << QStringList{"-0,13", "0,00", "-6,12", "-6,12", "-6,12", "-6,25"};
        // A rate with a decimal comma: 2,5 % of 1000 = 25,00, then 7 % of 975,00 = 68,25.
        QTest::newRow("rate with decimals") << "both" << "1000,00" << "2,5" << "7" << "0,00" << "0,00"
            << QStringList{"25,00", "68,25", "1043,25", "975,00", "1043,25", "1068,25"};
        // An empty progress sum is read as zero, while an empty rate that applies raises an error
        // (see noNumberChangesNothing).
        QTest::newRow("empty progress-payment sum counts as zero") << "neither" << "10,00" << "2" << "16" << "" << "0,00"
            << QStringList{"0,00", "0,00", "10,00", "10,00", "10,00", "10,00"};
        // S = 19999999999,9998 rounds to 20000000000,00 and M = 186199999999,9981 to
        // 186200000000,00; every cent of the fifteen-digit totals must come out exact.
        QTest::newRow("twelve digits") << "both" << "999999999999,99" << "2" << "19" << "0,00" << "0,00"
            << QStringList{"20000000000,00", "186200000000,00", "1166199999999,99", "979999999999,99",
                           "1166199999999,99", "1186199999999,99"};
    }
    void totals()
    {
        QFETCH(QString, taxCase);
        QFETCH(QString, netto);
        QFETCH(QString, skPro);
        QFETCH(QString, mwPro);
        QFETCH(QString, azSumme);
        QFETCH(QString, azSumme2);
        QFETCH(QStringList, expected);

        // Both entry points get the same inputs and must write the same six amounts.
        for (const bool neuRechnen : {false, true}) {
            Fields f;
            f.shown[F::Netto] = netto;
            f.shown[F::SkPro] = skPro;
            f.shown[F::MwPro] = mwPro;
            // Preset so that a discount or VAT that does not apply shows up if it is left as it
            // was instead of being written as 0,00.
            f.shown[F::Skonto] = "7,77";
            f.shown[F::Mwst] = "7,77";
            f.shown[F::AzSumme] = azSumme;
            f.shown[F::AzSumme2] = azSumme2;
            if (neuRechnen)
                workbench::recompute(f, caseOf(taxCase));
            else
                workbench::computeTotals(f, caseOf(taxCase));
            // Compared as written, before the two-decimal display could hide a wrong text.
            const QStringList written{f.raw[F::Skonto], f.raw[F::Mwst], f.raw[F::Brutto],
                                      f.raw[F::ZwSumme], f.raw[F::EndSumme], f.raw[F::EndSumme2]};
            QCOMPARE(written, expected);
            // The progress sums are read, never written.
            QVERIFY(!f.raw.contains(F::AzSumme) && !f.raw.contains(F::AzSumme2));
            // "Neu Rechnen" copies the rates that apply into the company data; the page show does not.
            const bool skonto = neuRechnen && (taxCase == "both" || taxCase == "skonto");
            const bool mwst = neuRechnen && (taxCase == "both" || taxCase == "mwst");
            // The default "-" tells a field that was never written apart from one written empty.
            QCOMPARE(f.raw.value(F::BenSkonto, "-"), skonto ? skPro : QStringLiteral("-"));
            QCOMPARE(f.raw.value(F::BenMwst, "-"), mwst ? mwPro : QStringLiteral("-"));
        }
    }

    // Against an independent computation in whole cents over many net sums and rates.
    void totalsAgreeWithCents()
    {
        // Integer division of (2|n| + d) by 2d rounds |n|/d half up; the sign goes back
        // afterwards: n = −1250, d = 100 gives 2600 / 200 = 13, so −13.
        const auto roundHalfAway = [](qint64 numerator, qint64 denominator) {
            const qint64 q = (std::llabs(numerator) * 2 + denominator) / (2 * denominator);
            return numerator < 0 ? -q : q;
        };
        // Cents as the expected text: −13 gives "-0,13", 5 gives "0,05".
        const auto text = [](qint64 cents) {
            return QString::asprintf("%s%lld,%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100, std::llabs(cents) % 100);
        };
        // A fixed seed makes every run draw the same 5000 cases.
        QRandomGenerator random(20261212);
        const int rates[] = {0, 2, 3, 7, 16, 19, 20};
        for (int i = 0; i < 5000; ++i) {
            // Also negative, down to −10.000,00.
            const qint64 n = qint64(random.bounded(100000000)) - 1000000; // up to 990.000,00
            const int s = rates[random.bounded(7)], m = rates[random.bounded(7)];
            // The VAT is taken from the net sum less the already rounded discount, the order the
            // computation must follow.
            const qint64 sk = roundHalfAway(n * s, 100);
            const qint64 mw = roundHalfAway((n - sk) * m, 100);
            Fields f;
            f.shown[F::Netto] = text(n);
            f.shown[F::SkPro] = QString::number(s);
            f.shown[F::MwPro] = QString::number(m);
            workbench::computeTotals(f, TaxCase::Both);
            QCOMPARE(f.raw[F::Skonto], text(sk));
            QCOMPARE(f.raw[F::Mwst], text(mw));
            // AzSumme keeps its default 0,00, so E is just the net sum less the discount plus the
            // VAT.
            QCOMPARE(f.raw[F::EndSumme], text(n - sk + mw));
        }
    }

    // A text that is no number stops the computation before anything is written.
    void noNumberChangesNothing()
    {
        Fields f;
        f.shown[F::Netto] = "100,00";
        f.shown[F::MwPro] = "";
        f.shown[F::Skonto] = "1,11";
        // Under Both the empty MwPro is read and throws, and raw stays empty, so nothing was
        // written before the failure.
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, workbench::computeTotals(f, TaxCase::Both));
        QVERIFY(f.raw.isEmpty());
        // A rate that does not apply is not read.
        workbench::computeTotals(f, TaxCase::SkontoOnly);
        QCOMPARE(f.raw[F::Skonto], QStringLiteral("2,00"));

        Fields h;
        h.shown[F::AzSumme] = "viel";
        // The progress sum is read in every tax case, so "viel" throws even under Neither.
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, workbench::computeTotals(h, TaxCase::Neither));
        QVERIFY(h.raw.isEmpty());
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
        // From the rows, the AZ can be saved while the lock is at most its number; the heading
        // then names the next AZ.
        QTest::newRow("9 of 9: next is 10") << "9" << "9" << canSave.arg("9", "10") << "10.AZ";
        // As text, "10" would sort before "9"; as numbers 10 > 9, so the AZ cannot be saved and
        // the heading keeps its own number.
        QTest::newRow("9 of 10: compared as numbers") << "10" << "9" << cannot.arg("9") << "9.AZ";
        QTest::newRow("0 of 0: the first") << "0" << "0" << canSave.arg("0", "1") << "1.AZ";
        // A refused AZ 0 gets an empty heading.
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
        // Beyond the range of int, so it is refused rather than cut down.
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
        // Either argument that is not a whole number raises ConversionError.
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, workbench::azMessage("", "1"));
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, workbench::azMessage("1", "x"));
    }
};

QTEST_MAIN(TestTotals)
#include "tst_totals.moc"
