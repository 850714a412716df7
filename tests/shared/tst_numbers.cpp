// The number rules: the three ways a text is read, money rounding and exact sums.
#include "shared/numbers.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
// Shows a reading as its two-place fixed text, or "-" when there is no number, so each table cell
// states either outcome as one string.
QString fixed(const std::optional<shared::DecimalNumber>& n) { return n ? n->fixedText(2) : QStringLiteral("-"); }
// Dereferences without a check, so it is only given texts that fromText accepts with its default
// syntax.
shared::DecimalNumber dec(const QString& text) { return *shared::DecimalNumber::fromText(text); }
} // namespace

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    // One text, read the three ways ("-": no number that way).
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        // typed is readTypedAmount, written is readWrittenNumber, and strToFloat is fromText with
        // kStrToFloatSyntax, which reading() also limits to values a double holds.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("strToFloat");
        QTest::newRow("plain") << "1250" << "1250,00" << "1250,00" << "1250,00";
        QTest::newRow("decimal comma") << "12,5" << "12,50" << "12,50" << "12,50";
        // Thousands points are accepted by the typed and written readers but not by the StrToFloat
        // syntax.
        QTest::newRow("thousands point") << "1.250,00" << "1250,00" << "1250,00" << "-";
        QTest::newRow("two groups") << "12.345.678,9" << "12345678,90" << "12345678,90" << "-";
        QTest::newRow("group of one first") << "1.000" << "1000,00" << "1000,00" << "-";
        // These rows show that a group after a point needs exactly three digits and the first
        // group at most three, so 12.5 is no number to any reader rather than twelve and a half.
        QTest::newRow("group of two after a point") << "12.5" << "-" << "-" << "-";
        QTest::newRow("group of four after a point") << "1.2500" << "-" << "-" << "-";
        QTest::newRow("first group of four") << "1250.000" << "-" << "-" << "-";
        QTest::newRow("point after the comma") << "1,250.000" << "-" << "-" << "-";
        QTest::newRow("trailing point") << "1." << "-" << "-" << "-";
        QTest::newRow("leading point") << ".5" << "-" << "-" << "-";
        QTest::newRow("sign alone") << "-" << "-" << "-" << "-";
        QTest::newRow("comma alone") << "," << "-" << "-" << "-";
        QTest::newRow("leading comma") << ",5" << "0,50" << "0,50" << "0,50";
        QTest::newRow("negative") << "-3,5" << "-3,50" << "-3,50" << "-3,50";
        QTest::newRow("blanks around") << "  25,00 " << "25,00" << "25,00" << "25,00";
        // Exponents are refused by the typed reader but allowed by the other two.
        QTest::newRow("exponent") << "1,5E3" << "-" << "1500,00" << "1500,00";
        QTest::newRow("incomplete exponent") << "1e" << "-" << "-" << "-";
        // 1e308 still fits a double, so all 309 digits appear; 1e309 in the next row does not, and
        // reading() drops it from the StrToFloat column.
        QTest::newRow("1e308") << "1e308" << "-" << "1" + QString(308, '0') + ",00" << "1" + QString(308, '0') + ",00";
        QTest::newRow("beyond a double") << "1e309" << "-" << "-" << "-";
        QTest::newRow("twelve digits") << "999.999.999.999,99" << "999999999999,99" << "999999999999,99" << "-";
        // With the row before, this shows the typed reader allowing twelve digits before the comma
        // but not thirteen, while the next row shows that leading zeros do not count towards that
        // limit.
        QTest::newRow("thirteen digits") << "1234567890123" << "-" << "1234567890123,00" << "1234567890123,00";
        QTest::newRow("leading zeros do not count") << "0000000000001" << "1,00" << "1,00" << "1,00";
        QTest::newRow("letters") << "abc" << "-" << "-" << "-";
        QTest::newRow("empty") << "" << "-" << "-" << "-";
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, strToFloat);
        QCOMPARE(fixed(shared::readTypedAmount(text)), typed);
        QCOMPARE(fixed(shared::readWrittenNumber(text)), written);
        auto asStrToFloat = shared::DecimalNumber::fromText(text, shared::kStrToFloatSyntax);
        if (asStrToFloat && !asStrToFloat->toDouble())
            asStrToFloat.reset(); // too large for a double
        QCOMPARE(fixed(asStrToFloat), strToFloat);
        // tryParseNumber must accept exactly the texts that the StrToFloat column reads.
        QCOMPARE(shared::tryParseNumber(text).has_value(), strToFloat != "-");
        // The fast reader of grid cells gives the same double as the general one.
        const auto general = shared::readWrittenNumber(text);
        // readWrittenNumberAsDouble must agree with readWrittenNumber both on which texts are
        // numbers and on the double they give.
        const auto fast = shared::readWrittenNumberAsDouble(text);
        QCOMPARE(fast.has_value(), general.has_value());
        if (fast)
            QCOMPARE(*fast, *general->toDouble());
        // A float edit shows "0,00" for a text that is no number.
        QCOMPARE(shared::floatEditText(text), written == "-" ? QStringLiteral("0,00") : written);
    }

    // Money: exact products and percentages, rounded half away from zero to the cent.
    void money_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("product");  // lineAmount(a, b)
        QTest::addColumn<QString>("percent");  // percentOf(a, b)
        // 2,5 × 12,33 = 30,825, which rounds up to 30,83, and 2,5 % of 12,33 = 0,30825, which
        // gives 0,31.
        QTest::newRow("2,5 x 12,33") << "2,5" << "12,33" << "30,83" << "0,31";
        QTest::newRow("half cent up") << "0,5" << "0,01" << "0,01" << "0,00";
        QTest::newRow("1,5 x 0,01") << "1,5" << "0,01" << "0,02" << "0,00";
        QTest::newRow("negative half cent away from zero") << "-0,5" << "0,01" << "-0,01" << "0,00";
        // Here percentOf(1235,26; 2) = 24,7052, which gives 24,71, while the product is plainly
        // 2470,52.
        QTest::newRow("2 % of 1235,26") << "1235,26" << "2" << "2470,52" << "24,71";
        QTest::newRow("19 % of 1210,55") << "1210,55" << "19" << "23000,45" << "230,00";
        QTest::newRow("19 % of 0,50") << "0,50" << "19" << "9,50" << "0,10";
        QTest::newRow("2 % of -6,25") << "-6,25" << "2" << "-12,50" << "-0,13";
        QTest::newRow("rate 2,5 of 0,20") << "0,20" << "2,5" << "0,50" << "0,01";
        // 1,005 and 2,675 have no exact double, and rounding the double of 1,005 would give 1,00;
        // read as exact decimals they round up to 1,01 and 2,68.
        QTest::newRow("1,005 x 1") << "1,005" << "1" << "1,01" << "0,01";
        QTest::newRow("2,675 x 1") << "2,675" << "1" << "2,68" << "0,03";
        // 999999999999,99 × 19 = 18999999999999,81 exactly, and 19 % of it is 189999999999,9981,
        // which rounds to 190000000000,00.
        QTest::newRow("twelve digits") << "999999999999,99" << "19" << "18999999999999,81" << "190000000000,00";
    }
    void money()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, product);
        QFETCH(QString, percent);
        QCOMPARE(shared::lineAmount(dec(a), dec(b)).fixedText(2), product);
        QCOMPARE(shared::percentOf(dec(a), dec(b)).fixedText(2), percent);
    }

    void arithmeticIsExact()
    {
        // The sum is exactly 0,3 to twenty places, which double arithmetic would not give.
        QCOMPARE((dec("0,1") + dec("0,2")).fixedText(20), QStringLiteral("0,30000000000000000000"));
        // A difference of one in the nineteenth place survives, and generalText shows it in
        // exponent form.
        QCOMPARE((dec("1") - dec("1,0000000000000000001")).generalText(30), QStringLiteral("-1E-19"));
        QCOMPARE((dec("-2,5") * dec("-4")).generalText(15), QStringLiteral("10"));
        QCOMPARE((dec("5") - dec("5")).isZero(), true);
        // Negating a zero result must not set the sign, so a "-0" can never be shown.
        QCOMPARE((-(dec("5") - dec("5"))).negative, false);
        QCOMPARE(dec("1234,5").scaledByPowerOfTen(-2).generalText(15), QStringLiteral("12,345"));
        // compare is numeric and not textual: 2 is below 10, and -2 is above -10.
        QCOMPARE(dec("2").compare(dec("10")), -1);
        QCOMPARE(dec("-2").compare(dec("-10")), 1);
        // Equality ignores trailing zeros after the comma.
        QVERIFY(dec("1,50") == dec("1,5"));
    }

    // The sum of amount texts is exact, fast path or not, and skips texts that are no numbers.
    void amountSum()
    {
        shared::AmountSum sum;
        // Worked sum: 25 + 0,1 + 0,2 − 1000,5 + 1000 + 0,000001 + 1234567890123456789 =
        // 1234567890123456813,800001, while "abc" and the empty text add nothing.
        for (const char* text : {"     25,00", "0,1", "0,2", "abc", "", "-1.000,5", "1E3", "0,000001", "1234567890123456789"})
            sum.add(QString::fromLatin1(text));
        QCOMPARE(sum.value().generalText(40), QStringLiteral("1234567890123456813,800001"));

        // The fixed seed gives the same 20000 texts on every run.
        QRandomGenerator random(17);
        shared::AmountSum fast;
        shared::DecimalNumber slow;
        for (int i = 0; i < 20000; ++i) {
            // Cents fall in [−1000000000, 1000000000) and are written with a sign, the whole units
            // and two cent digits, for example −123456 gives "-1234,56".
            const qint64 cents = qint64(random.bounded(2000000000)) - 1000000000;
            const QString text = QString::asprintf("%s%lld,%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                                                   std::llabs(cents) % 100);
            fast.add(text);
            slow = slow + dec(text);
        }
        // The running AmountSum must equal adding the same texts one at a time as exact decimals.
        QVERIFY(fast.value() == slow);
    }
};

QTEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
