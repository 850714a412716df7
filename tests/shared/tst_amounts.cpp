/*
 * Checks the shared helpers that write, read, round and display money amounts with the decimal
 * comma. Table rows pin exact texts for formatFixed, formatGeneral, tryParseNumber/parseNumber,
 * formatFixedFromText, roundTo2, amountShown, pageAmount, padAmount and noBreakJoin. Seeded random
 * loops compare the formatters with the C library's snprintf, after the point is swapped for a
 * comma. They skip values that lie exactly halfway, where this code rounds away from zero and the
 * C library to even. initTestCase sets the German locale first, before any case runs.
 */
#include "platform/errors.h"
#include "shared/amounts.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {
// The no-break space that the pageAmount and noBreakJoin expectations are built from.
const QString nbsp(QChar(0x00A0));

// The C library's correctly rounded "%.<decimals>f" / "%.15g" with the decimal comma.
QString cFormat(const char* format, double value)
{
    // 512 characters hold any text the loops produce: their "%.2f" values stay below about 5e10.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    // Only the decimal point is replaced; an exponent keeps its lowercase 'e', which
    // generalAgreesWithCorrectRounding rewrites.
    return QString::fromLatin1(buffer).replace(QLatin1Char('.'), QLatin1Char(','));
}

// |value| x 8 is an odd whole number: the value lies exactly halfway between two cents, where
// the C library rounds to even and Delphi away from zero.
bool isHalfCent(double value)
{
    // Only multiples of 1/8 can be exact half cents in binary. 0.125 × 8 = 1 and 0.375 × 8 = 3 are
    // odd, so they count; 0.25 × 8 = 2 does not. Below 1e15 the product is an exact whole number,
    // so fmod gives exactly 1 for the odd ones.
    const double eighths = std::fabs(value) * 8;
    return eighths < 1e15 && std::fmod(eighths, 2) == 1;
}

// The value lies exactly halfway between two 15-digit numbers (its exact value has 16 significant
// digits, the last a 5), where the C library rounds to even and Delphi away from zero.
bool isHalfAt15Digits(double value)
{
    char buffer[64];
    // "%.30e" writes 31 significant digits. With the point removed, index 15 is the 16th
    // significant digit, and the value is halfway only when that digit is '5' and every digit
    // after it is '0'. fabs keeps a minus sign out of the digits.
    std::snprintf(buffer, sizeof buffer, "%.30e", std::fabs(value)); // exact for these values
    const QString digits = QString::fromLatin1(buffer).section(QLatin1Char('e'), 0, 0).remove(QLatin1Char('.'));
    return digits.at(15) == QLatin1Char('5') && digits.mid(16).count(QLatin1Char('0')) == digits.size() - 16;
}
} // namespace

class TestAmounts : public QObject {
    Q_OBJECT
private slots:
    // Runs before the first test, so every case sees the German default locale whatever the
    // machine's own locale is.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // A width of 0 means no padding. Exact half cents round away from zero (0.125 gives "0,13",
    // where the C library gives "0,12"). Values stored just below or above a half round by their
    // stored value (2.675 gives "2,67"). A result of zero loses its minus sign, and NAN and INF
    // are padded like numbers.
    void fixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();

        QTest::newRow("%10f") << 25.0 << 10 << 2 << "     25,00";
        QTest::newRow("%10f fraction") << 12.5 << 10 << 2 << "     12,50";
        QTest::newRow("%10f negative") << -25.0 << 10 << 2 << "    -25,00";
        QTest::newRow("%10f wider than 10") << 1234567.5 << 10 << 2 << "1234567,50";
        QTest::newRow("%10f wider than 10 negative") << -1234567.5 << 10 << 2 << "-1234567,50";
        QTest::newRow("%.2f") << 25.0 << 0 << 2 << "25,00";
        QTest::newRow("no thousands separator") << 1234567.891 << 0 << 2 << "1234567,89";
        QTest::newRow("zero") << 0.0 << 0 << 2 << "0,00";
        QTest::newRow("negative zero") << -0.0 << 0 << 2 << "0,00";
        QTest::newRow("negative rounding to zero") << -0.001 << 0 << 2 << "0,00";
        QTest::newRow("below one") << 0.5 << 0 << 2 << "0,50";
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << 0 << 2 << "0,30";
        QTest::newRow("exact half cent 0.125") << 0.125 << 0 << 2 << "0,13";
        QTest::newRow("exact half cent 0.375") << 0.375 << 0 << 2 << "0,38";
        QTest::newRow("exact half cent 0.625") << 0.625 << 0 << 2 << "0,63";
        QTest::newRow("exact half cent negative") << -0.125 << 0 << 2 << "-0,13";
        QTest::newRow("exact half cent large") << 1000000.125 << 0 << 2 << "1000000,13";
        QTest::newRow("2.675 is stored below") << 2.675 << 0 << 2 << "2,67";
        QTest::newRow("1.005 is stored below") << 1.005 << 0 << 2 << "1,00";
        QTest::newRow("0.285 is stored below") << 0.285 << 0 << 2 << "0,28";
        QTest::newRow("12.345 is stored above") << 12.345 << 0 << 2 << "12,35";
        QTest::newRow("99.995 is stored above, carry") << 99.995 << 0 << 2 << "100,00";
        QTest::newRow("-0.005 is stored below") << -0.005 << 0 << 2 << "-0,01";
        QTest::newRow("carry into a new digit") << 9.999 << 0 << 2 << "10,00";
        QTest::newRow("tiny") << 1e-300 << 0 << 2 << "0,00";
        QTest::newRow("large") << 1e20 << 0 << 2 << "100000000000000000000,00";
        QTest::newRow("no decimals") << 2.5 << 0 << 0 << "3";
        QTest::newRow("three decimals") << 1.0005 << 0 << 3 << "1,000";
        QTest::newRow("not a number") << nan << 0 << 2 << "NAN";
        QTest::newRow("infinity") << inf << 10 << 2 << "       INF";
        QTest::newRow("minus infinity") << -inf << 0 << 2 << "-INF";
    }
    void fixed()
    {
        QFETCH(double, value);
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(shared::formatFixed(value, width, decimals), text);
    }

    // The one-argument form equals width 0 with 2 decimals; the two-argument form takes 2 decimals
    // by default.
    void fixedDefaultsAreDelphisFormats()
    {
        QCOMPARE(shared::formatFixed(3.14159, 10), QStringLiteral("      3,14"));     // "%10f"
        QCOMPARE(shared::formatFixed(3.14159, 10, 2), QStringLiteral("      3,14")); // "%10.2f"
        QCOMPARE(shared::formatFixed(3.14159), QStringLiteral("3,14"));              // "%.2f"
    }

    // Away from exact half cents, rounding the exact value agrees with the C library.
    void fixedAgreesWithCorrectRounding()
    {
        // The fixed seed repeats the same 20000 values on every run. Odd rounds take thousandths
        // from -1000 to 999.999; even rounds take random values up to ±0.5 × 10^(i % 12).
        QRandomGenerator random(4711);
        for (int i = 0; i < 20000; ++i) {
            const double cents = double(random.bounded(2000000)) - 1000000.0;
            const double value = i % 2 ? cents / 1000.0 : (random.generateDouble() - 0.5) * std::pow(10.0, i % 12);
            if (isHalfCent(value))
                continue;
            QString expected = cFormat("%.2f", value);
            // The C library keeps the sign of a negative value that rounds to zero, while
            // formatFixed drops it, as the "negative rounding to zero" row shows.
            if (expected == QLatin1String("-0,00"))
                expected = QStringLiteral("0,00");
            QCOMPARE(shared::formatFixed(value), expected);
        }
    }

    // Up to 15 significant digits, with trailing zeros dropped. The scientific form starts at
    // exponent 15 or below -4, with no plus sign or leading zeros in the exponent;
    // 999999999999999.9 rounds up to 16 digits and so switches to "1E15".
    void general_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 1234.5 << "1234,5";
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0,3";
        QTest::newRow("whole") << 100.0 << "100";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative") << -2.5 << "-2,5";
        QTest::newRow("gross sum") << 100 + 15.68 - 2 << "113,68";
        QTest::newRow("one third") << 1.0 / 3 << "0,333333333333333";
        QTest::newRow("two thirds, rounded") << 2.0 / 3 << "0,666666666666667";
        QTest::newRow("15 digits") << 123456789.123456 << "123456789,123456";
        QTest::newRow("rounded to 15 digits") << 1234567890.12345678 << "1234567890,12346";
        QTest::newRow("15 integer digits") << 999999999999999.0 << "999999999999999";
        QTest::newRow("16 integer digits") << 1e15 << "1E15";
        QTest::newRow("rounds up to 16 digits") << 999999999999999.9 << "1E15";
        QTest::newRow("1E20") << 1e20 << "1E20";
        QTest::newRow("mantissa with comma") << 123456789012345678.0 << "1,23456789012346E17";
        QTest::newRow("0.0001") << 0.0001 << "0,0001";
        QTest::newRow("0.000123") << 0.000123 << "0,000123";
        QTest::newRow("1E-5") << 1e-5 << "1E-5";
        QTest::newRow("1,5E-5") << 1.5e-5 << "1,5E-5";
        QTest::newRow("negative small") << -1e-10 << "-1E-10";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "INF";
    }
    void general()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(shared::formatGeneral(value), text);
    }

    // The C library's "%.15g" has the same switch to the scientific form (exponent below -4 or from
    // 15 up); only the writing of the exponent differs.
    void generalAgreesWithCorrectRounding()
    {
        QRandomGenerator random(815);
        for (int i = 0; i < 20000; ++i) {
            // Exponents run from -22 to 21, so both switches to the scientific form are crossed
            // many times.
            const double value = (random.generateDouble() - 0.5) * std::pow(10.0, (i % 44) - 22);
            if (isHalfAt15Digits(value))
                continue;
            QString expected = cFormat("%.15g", value);
            const int e = expected.indexOf(QLatin1Char('e'));
            if (e >= 0)
                expected = expected.left(e) + QLatin1Char('E') + QString::number(expected.mid(e + 1).toInt());
            QCOMPARE(shared::formatGeneral(value), expected);
        }
    }

    // Only plain blanks are trimmed; a tab or no-break space is rejected. So are a decimal point,
    // a thousands separator, a currency sign and a lone sign or comma. A number too small reads as
    // 0, while one too large is rejected.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal comma") << "12,5" << true << 12.5;
        QTest::newRow("blanks around") << "  12,5  " << true << 12.5;
        QTest::newRow("%10f text") << "     25,00" << true << 25.0;
        QTest::newRow("whole") << "7" << true << 7.0;
        QTest::newRow("minus") << "-3" << true << -3.0;
        QTest::newRow("plus") << "+3" << true << 3.0;
        QTest::newRow("leading comma") << ",5" << true << 0.5;
        QTest::newRow("trailing comma") << "5," << true << 5.0;
        QTest::newRow("leading zeros") << "007,50" << true << 7.5;
        QTest::newRow("exponent") << "1,5E3" << true << 1500.0;
        QTest::newRow("small e, negative exponent") << "1e-2" << true << 0.01;
        QTest::newRow("exponent with plus") << "1E+2" << true << 100.0;
        QTest::newRow("nearest double") << "0,1" << true << 0.1;
        QTest::newRow("17 digits") << "0,30000000000000004" << true << 0.1 + 0.2;
        QTest::newRow("too small reads as zero") << "1E-400" << true << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("thousands separator") << "1.234,5" << false << 0.0;
        QTest::newRow("decimal point") << "1.5" << false << 0.0;
        QTest::newRow("currency") << "12,5 €" << false << 0.0;
        QTest::newRow("blank inside") << "1 000" << false << 0.0;
        QTest::newRow("comma only") << "," << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("two commas") << "12,5,0" << false << 0.0;
        QTest::newRow("exponent without digits") << "1E" << false << 0.0;
        QTest::newRow("exponent sign without digits") << "1E+" << false << 0.0;
        QTest::newRow("exponent only") << "E5" << false << 0.0;
        QTest::newRow("tab is no blank") << "\t5" << false << 0.0;
        QTest::newRow("no-break space is no blank") << QStringLiteral("5\u00a0") << false << 0.0;
        QTest::newRow("too large") << "1E400" << false << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        // Both entry points must agree: a value from one and the same value from the other, or no
        // value and a ConversionError.
        const std::optional<double> parsed = shared::tryParseNumber(text);
        QCOMPARE(parsed.has_value(), isNumber);
        if (isNumber) {
            QCOMPARE(*parsed, value);
            QCOMPARE(shared::parseNumber(text), value);
        } else {
            QVERIFY_THROWS_EXCEPTION(platform::ConversionError, shared::parseNumber(text));
        }
    }

    // The message quotes the input text exactly as given.
    void parseErrorMessageIsDelphis()
    {
        try {
            shared::parseNumber(QStringLiteral("abc"));
            QFAIL("no error");
        } catch (const platform::ConversionError& e) {
            QCOMPARE(e.message(), QStringLiteral("'abc' ist kein gültiger Gleitkommawert"));
        }
    }

    // Every double comes back from its 17-digit text.
    void parseReadsBackWhatIsWritten()
    {
        // Seed 42, exponents from -20 to 19. Seventeen significant digits always read back to the
        // same double, so equality is exact. formatGeneral's 15 digits are off by at most 5e-15
        // relative, inside the 1e-14 bound.
        QRandomGenerator random(42);
        for (int i = 0; i < 20000; ++i) {
            const double value = (random.generateDouble() - 0.5) * std::pow(10.0, (i % 40) - 20);
            QCOMPARE(shared::parseNumber(cFormat("%.17g", value)), value);
            QVERIFY(std::fabs(shared::parseNumber(shared::formatGeneral(value)) - value)
                    <= std::fabs(value) * 1e-14);
        }
    }

    // Rounds the decimal digits of the text, not the double read from it: "2,675" gives "2,68",
    // while formatFixed(2.675) gives "2,67". QString() marks rows that expect no result.
    void fixedFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        QTest::newRow("rounded from its digits") << "12,345" << 0 << "12,35";
        QTest::newRow("2,675 rounds up, unlike the double") << "2,675" << 0 << "2,68";
        QTest::newRow("1,005") << "1,005" << 0 << "1,01";
        QTest::newRow("half cent") << "0,125" << 0 << "0,13";
        QTest::newRow("negative half cent") << "-0,125" << 0 << "-0,13";
        QTest::newRow("whole") << "-3" << 0 << "-3,00";
        QTest::newRow("%10f text") << "     25,00" << 0 << "25,00";
        QTest::newRow("15-digit text") << "113,680000000000" << 0 << "113,68";
        QTest::newRow("exponent") << "1,5E3" << 0 << "1500,00";
        QTest::newRow("rounds to zero") << "-0,001" << 0 << "0,00";
        QTest::newRow("carry") << "99,995" << 0 << "100,00";
        QTest::newRow("width") << "12,5" << 10 << "     12,50";
        QTest::newRow("no number") << "abc" << 0 << QString();
        QTest::newRow("empty") << "" << 0 << QString();
        QTest::newRow("too large") << "1E400" << 0 << QString();
    }
    void fixedFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, shown);
        const std::optional<QString> result = shared::formatFixedFromText(text, width);
        // Compares against null rather than empty, so an expected empty result would need "" and
        // not QString().
        QCOMPARE(result.has_value(), !shown.isNull());
        if (result)
            QCOMPARE(*result, shown);
    }

    // 98 × 16 / 100 is a VAT of 15,68; 1e20 already has no cents to round.
    void roundTo2_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("stored below the half cent") << 2.675 << 2.67;
        QTest::newRow("exact half cent") << 0.125 << 0.13;
        QTest::newRow("negative half cent") << -0.125 << -0.13;
        QTest::newRow("stored above") << 12.345 << 12.35;
        QTest::newRow("third") << 1.0 / 3 << 0.33;
        QTest::newRow("cash discount") << 100.0 * 2 / 100 << 2.0;
        QTest::newRow("VAT of 98") << 98.0 * 16 / 100 << 15.68;
        QTest::newRow("large") << 1e20 << 1e20;
    }
    void roundTo2()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(shared::roundTo2(value), rounded);
        // the value an edit holds after the value was written into it as "%.2f"
        QCOMPARE(shared::roundTo2(value), shared::parseNumber(shared::formatFixed(value)));
    }

    // The rows fit a plain string comparison with "0,00": shown only when the text sorts after it.
    // Blanks, '+', '-' and ',' sort before '0'; letters and longer texts like "0,001" sort after.
    void amountShown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one cent") << "0,01" << true;
        QTest::newRow("amount") << "12,50" << true;
        QTest::newRow("large") << "1000,00" << true;
        QTest::newRow("digit above zero") << "9" << true;
        QTest::newRow("longer than 0,00") << "0,001" << true;
        QTest::newRow("letters sort after digits") << "abc" << true;
        QTest::newRow("empty amount") << "0,00" << false;
        QTest::newRow("empty text") << "" << false;
        QTest::newRow("negative") << "-5,00" << false;
        QTest::newRow("plus sign") << "+5,00" << false;
        QTest::newRow("leading blanks of %10f") << "     25,00" << false;
        QTest::newRow("prefix of 0,00") << "0,0" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("leading comma") << ",5" << false;
    }
    void amountShown()
    {
        QFETCH(QString, text);
        QFETCH(bool, shown);
        QCOMPARE(shared::amountShown(text), shown);
    }

    // The text is padded on the left to the width, then two no-break spaces and the currency
    // follow; a text already as long as the width or longer keeps its length.
    void pageAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("result");
        QTest::newRow("invoice page") << "25,00" << 12 << "€" << "       25,00" + nbsp + nbsp + "€";
        QTest::newRow("overview") << "1234,56" << 10 << "EUR" << "   1234,56" + nbsp + nbsp + "EUR";
        QTest::newRow("received payment") << "-500,00" << 12 << "€" << "     -500,00" + nbsp + nbsp + "€";
        QTest::newRow("not padded") << "98,00" << 0 << "€" << "98,00" + nbsp + nbsp + "€";
        QTest::newRow("longer than width") << "1234567890,00" << 12 << "Euro"
                                           << "1234567890,00" + nbsp + nbsp + "Euro";
    }
    void pageAmount()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, currency);
        QFETCH(QString, result);
        QCOMPARE(shared::pageAmount(text, width, currency), result);
    }

    void padAmount()
    {
        // Pads on the left to the width; a longer text comes back unchanged.
        QCOMPARE(shared::padAmount(QStringLiteral("5,00"), 10), QStringLiteral("      5,00"));
        QCOMPARE(shared::padAmount(QStringLiteral("12345678,00"), 10), QStringLiteral("12345678,00"));
    }

    void noBreakJoin()
    {
        // Parts are joined with a single no-break space each; one part comes back as it is, and an
        // empty list gives an empty string.
        QCOMPARE(shared::noBreakJoin({"Skonto", "2", "%:"}), "Skonto" + nbsp + "2" + nbsp + "%:");
        QCOMPARE(shared::noBreakJoin({"allein"}), QStringLiteral("allein"));
        QCOMPARE(shared::noBreakJoin({}), QString());
        QCOMPARE(shared::kNoBreakSpace, QChar(160));
        QCOMPARE(shared::kEmptyAmount, QStringLiteral("0,00"));
    }
};

// The amount helpers need no windows, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAmounts)
#include "tst_amounts.moc"
