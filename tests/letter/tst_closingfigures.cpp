#include "letter/closingfigures.h"
#include "platform/errors.h"

#include <QtTest>

class TestAbschlussRechnen : public QObject {
    Q_OBJECT
private slots:
    // The closing figures from the panel's switches, exact to the cent. Main window: net 1000,00,
    // VAT 160,00, cash discount 20,00; 500,00 progress payments received unless a row says other.
    void figures_data()
    {
        QTest::addColumn<QString>("netto");
        QTest::addColumn<QString>("mwst");
        QTest::addColumn<QString>("skonto");
        QTest::addColumn<QString>("az");
        QTest::addColumn<QString>("switches"); // m = VAT, s = cash discount, e = retention
        QTest::addColumn<double>("rate");
        // VAT, cash discount, gross, retention, final sum as written
        QTest::addColumn<QStringList>("expected");

        const QString n = "1000,00", m = "160,00", s = "20,00", az = "500,00";
        QTest::newRow("VAT and discount") << n << m << s << az << "ms" << 0.0
                                          << QStringList{"160,00", "20,00", "1140,00", "0,00", "640,00"};
        QTest::newRow("VAT only") << n << m << s << az << "m" << 0.0
                                  << QStringList{"160,00", "0,00", "1160,00", "0,00", "660,00"};
        QTest::newRow("discount only") << n << m << s << az << "s" << 0.0
                                       << QStringList{"0,00", "20,00", "980,00", "0,00", "480,00"};
        QTest::newRow("neither") << n << m << s << az << "" << 0.0
                                 << QStringList{"0,00", "0,00", "1000,00", "0,00", "500,00"};
        QTest::newRow("5 % retention of 1160,00") << n << m << s << az << "me" << 5.0
                                                  << QStringList{"160,00", "0,00", "1160,00", "58,00", "602,00"};
        // An unchecked retention is never subtracted, whatever the rate says.
        QTest::newRow("retention unchecked") << n << m << s << az << "m" << 5.0
                                             << QStringList{"160,00", "0,00", "1160,00", "0,00", "660,00"};
        QTest::newRow("rate 0 checked") << n << m << s << az << "me" << 0.0
                                        << QStringList{"160,00", "0,00", "1160,00", "0,00", "660,00"};
        // Half a cent rounds away from zero: 2,5 % of 1,00 = 0,025; 0,1 % of 1234,50 = 1,2345.
        QTest::newRow("half cent up") << "1,00" << m << s << "0,00" << "e" << 2.5
                                      << QStringList{"0,00", "0,00", "1,00", "0,03", "0,97"};
        QTest::newRow("below half cent") << "1234,50" << m << s << "0,00" << "e" << 0.1
                                         << QStringList{"0,00", "0,00", "1234,50", "1,23", "1233,27"};
        // Figures that binary floating point gets wrong by a cent.
        QTest::newRow("50 % of 1,15") << "1,15" << m << s << "0,00" << "e" << 50.0
                                      << QStringList{"0,00", "0,00", "1,15", "0,58", "0,57"};
        QTest::newRow("3 % of 0,50") << "0,50" << m << s << "0,00" << "e" << 3.0
                                     << QStringList{"0,00", "0,00", "0,50", "0,02", "0,48"};
        QTest::newRow("sums of tenths") << "0,10" << "0,20" << s << "0,30" << "m" << 0.0
                                        << QStringList{"0,20", "0,00", "0,30", "0,00", "0,00"};
        // More received than invoiced: a negative final sum; a negative gross sum rounds away too.
        QTest::newRow("received more") << n << m << s << "1500,00" << "m" << 0.0
                                       << QStringList{"160,00", "0,00", "1160,00", "0,00", "-340,00"};
        QTest::newRow("negative gross") << "-1,00" << m << s << "0,00" << "e" << 2.5
                                        << QStringList{"0,00", "0,00", "-1,00", "-0,03", "-0,97"};
        // The rate stays between 0 and 100.
        QTest::newRow("rate above 100") << n << m << s << "0,00" << "me" << 250.0
                                        << QStringList{"160,00", "0,00", "1160,00", "1160,00", "0,00"};
        QTest::newRow("negative rate") << n << m << s << "0,00" << "me" << -5.0
                                       << QStringList{"160,00", "0,00", "1160,00", "0,00", "1160,00"};
        // Texts as the edits may show them: thousands points, more decimals, blanks.
        QTest::newRow("thousands points") << "12.345,67" << "2.345,68" << s << "1.000,00" << "me" << 10.0
                                          << QStringList{"2345,68", "0,00", "14691,35", "1469,14", "12222,21"};
        QTest::newRow("three decimals") << "100,005" << "  19,00" << s << "0,00" << "m" << 0.0
                                        << QStringList{"19,00", "0,00", "119,01", "0,00", "119,01"};
    }
    void figures()
    {
        QFETCH(QString, netto);
        QFETCH(QString, mwst);
        QFETCH(QString, skonto);
        QFETCH(QString, az);
        QFETCH(QString, switches);
        QFETCH(double, rate);
        QFETCH(QStringList, expected);

        letter::ClosingInput in;
        in.netto = netto;
        in.hauptMwst = mwst;
        in.hauptSkonto = skonto;
        in.az = az;
        in.mwst = switches.contains('m');
        in.skonto = switches.contains('s');
        in.einbehalt = switches.contains('e');
        in.gewaehrRate = rate;
        const letter::ClosingFigures out = letter::abschluss_rechnen(in);
        QCOMPARE((QStringList{out.mwst, out.skonto, out.brutto, out.gewaehr, out.endsumme}), expected);
    }

    // A text that is no amount stops with the conversion message; an amount that does not apply
    // is not read at all.
    void badTexts_data()
    {
        QTest::addColumn<QString>("netto");
        QTest::addColumn<QString>("mwst");
        QTest::addColumn<bool>("mwstApplies");
        QTest::addColumn<bool>("raises");
        QTest::newRow("empty net") << "" << "0,00" << true << true;
        QTest::newRow("letters") << "abc" << "0,00" << true << true;
        QTest::newRow("point outside thousands") << "12.5" << "0,00" << true << true;
        QTest::newRow("bad VAT applies") << "1,00" << "x" << true << true;
        QTest::newRow("bad VAT unused") << "1,00" << "x" << false << false;
    }
    void badTexts()
    {
        QFETCH(QString, netto);
        QFETCH(QString, mwst);
        QFETCH(bool, mwstApplies);
        QFETCH(bool, raises);
        letter::ClosingInput in;
        in.netto = netto;
        in.hauptMwst = mwst;
        in.hauptSkonto = "0,00";
        in.az = "0,00";
        in.mwst = mwstApplies;
        bool raised = false;
        try {
            letter::abschluss_rechnen(in);
        } catch (const platform::ConversionError& e) {
            raised = true;
            QVERIFY(e.message().contains("kein gültiger"));
        }
        QCOMPARE(raised, raises);
    }

    // The progress payments a closing invoice subtracts: the list's and the loaded one, once.
    void progressPaymentsBeforeTheClosingInvoice_data()
    {
        QTest::addColumn<QString>("loadedNumber");
        QTest::addColumn<QString>("loadedAmount");
        QTest::addColumn<QString>("listed");   // numbers as listed, comma-separated
        QTest::addColumn<QString>("sum");

        // The list holds 1.AZ (1500,00) and 2.AZ (2500,00).
        QTest::newRow("loaded 3.AZ not yet listed") << "3" << "2000,00" << "1,2,3" << "6000,00";
        QTest::newRow("loaded 2.AZ already listed") << "2" << "2500,00" << "1,2" << "4000,00";
        QTest::newRow("listed with blanks") << " 2 " << "2500,00" << "1,2" << "4000,00";
        QTest::newRow("no progress payment loaded") << "0" << "0,00" << "1,2" << "4000,00";
        // An invoice that is no progress payment (number 0) was not invoiced as one.
        QTest::newRow("plain invoice loaded") << "0" << "9000,00" << "1,2" << "4000,00";
        QTest::newRow("number not whole") << "x" << "9000,00" << "1,2" << "4000,00";
        QTest::newRow("four digits") << "1234" << "0,50" << "1,2,1234" << "4000,50";
    }
    void progressPaymentsBeforeTheClosingInvoice()
    {
        QFETCH(QString, loadedNumber);
        QFETCH(QString, loadedAmount);
        QFETCH(QString, listed);
        QFETCH(QString, sum);
        const QList<letter::Abschlag> list{{"1", "1500,00"}, {"2", "2500,00"}};
        const letter::Abschlaege out = letter::abschlaegeVorSchluss(list, "4000,00", loadedNumber, loadedAmount);
        QStringList numbers;
        for (const letter::Abschlag& a : out.liste)
            numbers << a.nummer;
        QCOMPARE(numbers.join(','), listed);
        QCOMPARE(out.summe, sum);
        if (numbers.size() == 3)
            QCOMPARE(out.liste.last().betrag, loadedAmount);
    }
};

QTEST_GUILESS_MAIN(TestAbschlussRechnen)
#include "tst_closingfigures.moc"
