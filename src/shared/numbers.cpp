/*
 * Implements the readers and writers of numbers.h on top of DecimalNumber. Texts are parsed
 * exactly under one of the three NumberSyntax settings, and doubles are expanded to their exact
 * decimal value before they are rounded and written. Two hot paths skip DecimalNumber.
 * readPlainNumber scans plain grid amounts into an __int128 count of units.
 * readWrittenNumberAsDouble turns that count into a double with one division, and AmountSum adds
 * such counts up. Whatever the scan rejects falls back to the general reader. The money helpers
 * compute exactly and round to the cent only once, at the end.
 */
#include "shared/numbers.h"

#include "shared/errors.h"

#include <cmath>
#include <limits>

namespace shared {

namespace {

constexpr int kGeneralPrecision = 15;

std::optional<QString> specialValueText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return std::nullopt;
}

QString padLeft(const QString& text, int width) { return text.rightJustified(width, QLatin1Char(' ')); }

// A text that reads as a number whose value fits a double.
std::optional<DecimalNumber> readFitting(const QString& text, const NumberSyntax& syntax)
{
    auto number = DecimalNumber::fromText(text, syntax);
    if (!number || !number->toDouble())
        return std::nullopt;
    return number;
}

// Expects a non-negative magnitude. Zero yields an empty string, which AmountSum::value replaces
// with "0".
QString unitsText(__int128 units)
{
    std::string s;
    while (units > 0) {
        s.insert(s.begin(), char('0' + int(units % 10)));
        units /= 10;
    }
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

__int128 powerOfTen(int power)
{
    __int128 p = 1;
    while (power-- > 0)
        p *= 10;
    return p;
}

} // namespace

// --- reading ---

PlainRead readPlainNumber(QStringView text, PlainNumber* out)
{
    const QChar* d = text.data();
    qsizetype i = 0, n = text.size();
    // Only the space character is trimmed. Any other character makes the scan return No.
    while (i < n && d[i] == QLatin1Char(' '))
        ++i;
    while (n > i && d[n - 1] == QLatin1Char(' '))
        --n;
    PlainNumber p;
    if (i < n && (d[i] == QLatin1Char('-') || d[i] == QLatin1Char('+')))
        p.negative = d[i++] == QLatin1Char('-');
    int integerDigits = 0, group = 0, digits = 0;
    bool grouped = false, comma = false, badGroup = false;
    for (; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c >= '0' && c <= '9') {
            ++digits;
            // Counting starts at the first non-zero digit and then takes every later digit,
            // trailing zeros too. "007,50" counts 7, 5 and 0, giving 3.
            if (p.units != 0 || c != '0')
                ++p.significant;
            p.units = p.units * 10 + (c - '0');
            if (comma) {
                // Twenty-two decimals is the highest power in readWrittenNumberAsDouble's table,
                // so kPow10[decimals] stays in range. Longer texts return No and go to the general
                // reader.
                if (++p.decimals > 22)
                    return PlainRead::No;
            } else {
                ++group;
                if (++integerDigits > 18)
                    return PlainRead::No;
            }
        } else if (c == '.' && !comma) {
            // A point closes a group. The first group needs one to three digits and every later
            // one exactly three. "1..2" fails here with an empty group; "12.5" passes here but
            // fails after the loop because its last group has one digit.
            badGroup = badGroup || group < 1 || group > 3 || (grouped && group != 3);
            grouped = true;
            group = 0;
        } else if (c == ',' && !comma) {
            // A comma after points needs a full last group: "1.234,5" passes, "1.23,5" fails. A
            // point after the comma reaches neither branch and returns No.
            badGroup = badGroup || (grouped && group != 3);
            comma = true;
        } else {
            return PlainRead::No;
        }
    }
    // Tested before badGroup, so texts like "-", "." or "," give NoDigits, which the callers treat
    // as empty rather than handing them to the general reader.
    if (digits == 0)
        return PlainRead::NoDigits;
    if (badGroup || (!comma && grouped && group != 3))
        return PlainRead::No;
    *out = p;
    return PlainRead::Yes;
}

double parseNumber(const QString& text)
{
    if (auto value = tryParseNumber(text))
        return *value;
    // Every failure, an out-of-range value included, raises the float ConversionError quoting the
    // unchanged text.
    throw shared::ConversionError(text);
}

std::optional<double> tryParseNumber(const QString& text)
{
    if (auto number = readFitting(text, kStrToFloatSyntax))
        return number->toDouble();
    return std::nullopt;
}

std::optional<DecimalNumber> readTypedAmount(const QString& text)
{
    return DecimalNumber::fromText(text, kTypedAmountSyntax);
}

double parseTypedAmount(const QString& text)
{
    // Dereferenced without a check: at most twelve integer digits and no exponent keep a typed
    // amount well inside a double's range.
    if (auto number = readTypedAmount(text))
        return *number->toDouble();
    throw shared::ConversionError(text);
}

std::optional<DecimalNumber> readWrittenNumber(const QString& text)
{
    return readFitting(text, kWrittenNumberSyntax);
}

std::optional<double> readWrittenNumberAsDouble(const QString& text)
{
    // With at most 15 significant digits the units and the power of ten are exact doubles, so the
    // one division is correctly rounded: the same double as the general reader gives.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    PlainNumber plain;
    const PlainRead read = readPlainNumber(text, &plain);
    if (read == PlainRead::NoDigits)
        return std::nullopt;
    // "-1.234,5" gives units 12345, decimals 1 and significant 5, so the result is -(12345 / 10) =
    // -1234.5.
    if (read == PlainRead::Yes && plain.significant <= 15) {
        const double v = double(plain.units) / kPow10[plain.decimals];
        return plain.negative ? -v : v;
    }
    // Texts the scan rejects, for example exponents or more than 15 significant digits, go through
    // the exact reader.
    if (auto number = readWrittenNumber(text))
        return number->toDouble();
    return std::nullopt;
}

int parseWholeNumber(const QString& text)
{
    qsizetype i = 0;
    // Only leading blanks are skipped. A trailing blank, as in "12 ", reaches the digit loop and
    // raises.
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // A text with no digit after blanks and sign, the empty one included, is an error.
    if (i >= text.size())
        throw shared::ConversionError(text, shared::ConversionError::Integer);
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            throw shared::ConversionError(text, shared::ConversionError::Integer);
        value = value * 10 + (ch.unicode() - '0');
        // The magnitude may reach INT_MAX + 1 so that "-2147483648" fits. The test after negation
        // rejects that value for a positive text. Stopping here also keeps qint64 from overflowing
        // on long digit runs.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            throw shared::ConversionError(text, shared::ConversionError::Integer);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        throw shared::ConversionError(text, shared::ConversionError::Integer);
    return int(value);
}

// --- writing ---

QString formatFixed(double value, int width, int decimals)
{
    // NaN and the infinities have no decimal expansion, so they are written as words before
    // DecimalNumber is involved.
    if (const auto special = specialValueText(value))
        return padLeft(*special, width);
    return formatFixed(DecimalNumber::fromDouble(value), width, decimals);
}

QString formatFixed(const DecimalNumber& value, int width, int decimals)
{
    return padLeft(value.fixedText(decimals), width);
}

std::optional<QString> formatFixedFromText(const QString& numberText, int width, int decimals)
{
    const auto number = readWrittenNumber(numberText);
    if (!number)
        return std::nullopt;
    return formatFixed(*number, width, decimals);
}

QString formatGeneral(double value)
{
    if (auto special = specialValueText(value))
        return *special;
    return DecimalNumber::fromDouble(value).generalText(kGeneralPrecision);
}

QString floatEditText(const QString& text)
{
    return formatFixedFromText(text).value_or(QStringLiteral("0,00"));
}

double roundTo2(double value)
{
    if (!std::isfinite(value))
        return value;
    // Rounding a finite double to cents cannot leave the double range: doubles large enough to
    // come near it are already whole numbers, so the dereference holds.
    return *DecimalNumber::fromDouble(value).roundedToDecimals(2).toDouble();
}

// --- money ---

DecimalNumber roundToCents(const DecimalNumber& amount) { return amount.roundedToDecimals(2); }

DecimalNumber percentOf(const DecimalNumber& amount, const DecimalNumber& rate)
{
    // The product is exact and the division by 100 only moves the exponent, so the one rounding is
    // the last. For 1235,26 and 2: 2470,52, then 24,7052, then 24,71.
    return roundToCents((amount * rate).scaledByPowerOfTen(-2));
}

DecimalNumber lineAmount(const DecimalNumber& quantity, const DecimalNumber& unitPrice)
{
    return roundToCents(quantity * unitPrice);
}

void AmountSum::add(const QString& text)
{
    // Plain texts with up to 9 decimals are added as whole numbers of units, exactly and fast
    // (18 integer digits x 10^9 leave room for billions of rows).
    PlainNumber plain;
    const PlainRead read = readPlainNumber(text, &plain);
    // Empty and blank cells add nothing.
    if (read == PlainRead::NoDigits)
        return;
    if (read == PlainRead::Yes && plain.decimals <= 9) {
        // Both sides are brought to the larger decimal count. With m_decimals 1 and the text
        // "2,25", m_units is multiplied by 10, m_decimals becomes 2, and 225 is added.
        if (plain.decimals > m_decimals) {
            m_units *= powerOfTen(plain.decimals - m_decimals);
            m_decimals = plain.decimals;
        }
        const __int128 units = plain.units * powerOfTen(m_decimals - plain.decimals);
        m_units += plain.negative ? -units : units;
        return;
    }
    // Texts outside the fast path are summed exactly in m_rest. Texts no reader accepts are
    // dropped.
    if (const auto number = readWrittenNumber(text))
        m_rest = m_rest + *number;
}

DecimalNumber AmountSum::value() const
{
    const bool negative = m_units < 0;
    const QString digits = unitsText(negative ? -m_units : m_units);
    // The magnitude goes through a digit string so that DecimalNumber can read it. The sign is set
    // afterwards and cleared for zero.
    auto plain = DecimalNumber::fromText(digits.isEmpty() ? QStringLiteral("0") : digits);
    plain->negative = negative && !plain->isZero();
    return plain->scaledByPowerOfTen(-m_decimals) + m_rest;
}

} // namespace shared
