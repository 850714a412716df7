/*
 * Exact decimal numbers are stored as a sign, a string of significant digits without leading or
 * trailing zeros, and an exponent, giving the value 0.digits × 10^exponent. For example, "12,5" is
 * digits "125" with exponent 2, and zero has empty digits with exponent 0. The constructors build
 * this form from doubles, from texts with a decimal comma and from integers. Addition and
 * multiplication work on whole numbers of units of a power of ten, kept as digit strings. The text
 * functions round first and then write with a comma.
 */
#include "shared/decimalnumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace shared {

namespace {

// Trailing zeros carry no value because the exponent counts from the front. Zero is given exponent
// 0 so that every zero has the same digits and exponent.
void stripTrailingZeros(DecimalNumber& n)
{
    while (!n.digits.empty() && n.digits.back() == '0')
        n.digits.pop_back();
    if (n.digits.empty())
        n.exponent = 0;
}

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// An upper bound of the significant decimal digits of the exact value of |x| (finite, not zero):
// x = m x 2^q with m odd has -q digits after the decimal point when q < 0, none otherwise.
int significantDigitsBound(double x)
{
    // For 12.5 = 25 × 2^-1, the bound is 1 fraction digit plus floor(log10 12.5) + 2 = 3, so 4.
    // The integer part is counted one digit generously.
    int binaryExponent = 0;
    const double fraction = std::frexp(x, &binaryExponent);           // x = fraction x 2^binaryExponent
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53)); // exact
    int q = binaryExponent - 53;
    // The loop ends because x is not zero, so the 53-bit mantissa has a set bit. Shifting out the
    // zero bits leaves the odd m.
    while ((mantissa & 1u) == 0) {
        mantissa >>= 1;
        ++q;
    }
    const int fractionDigits = q < 0 ? -q : 0;
    const int integerDigits = x >= 1 ? static_cast<int>(std::floor(std::log10(x))) + 2 : 1;
    return integerDigits + fractionDigits;
}

} // namespace

DecimalNumber DecimalNumber::fromDouble(double finiteValue)
{
    DecimalNumber n;
    n.negative = std::signbit(finiteValue);
    const double x = std::fabs(finiteValue);
    // Zero, NaN and infinity all return an empty-digit number that keeps only the sign, so -0.0
    // gives a negative zero.
    if (x == 0 || !std::isfinite(x))
        return n;
    // With at least as many digits as the value has, the scientific form is the exact value.
    const int digitCount = significantDigitsBound(x);
    std::string buffer(static_cast<size_t>(digitCount) + 32, '\0');
    // A precision of digitCount - 1 prints digitCount significant digits, which is at least as
    // many as the exact value has. The extra 32 characters hold the point and the exponent. For
    // 12.5, "1.250e+01" becomes digits "1250" with exponent 2, then "125".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                      std::chars_format::scientific, digitCount - 1);
    buffer.resize(static_cast<size_t>(result.ptr - buffer.data()));
    // "d.ddde+XX" or "de+XX"
    const size_t e = buffer.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (buffer[i] != '.')
            n.digits.push_back(buffer[i]);
    }
    // The form d.ddd × 10^E equals 0.dddd × 10^(E+1).
    n.exponent = std::stoi(buffer.substr(e + 1)) + 1;
    stripTrailingZeros(n);
    return n;
}

std::optional<DecimalNumber> DecimalNumber::fromText(const QString& text, const NumberSyntax& syntax)
{
    const int size = text.size();
    int i = 0;
    // Only the blank character is skipped here, not tabs or other characters below the blank.
    auto skipBlanks = [&] {
        while (i < size && text[i] == QLatin1Char(' '))
            ++i;
    };

    skipBlanks();
    DecimalNumber n;
    if (i < size && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        n.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int integerDigits = 0;
    int group = 0;       // digits since the start or the last thousands point
    bool grouped = false; // a thousands point was read
    while (i < size) {
        if (isDigit(text[i])) {
            n.digits.push_back(char(text[i++].unicode()));
            ++integerDigits;
            ++group;
        } else if (syntax.thousandsPoints && text[i] == QLatin1Char('.')) {
            // A thousands point must follow 1 to 3 digits the first time and exactly 3 after an
            // earlier point. "1.234.567" passes, while "1234.567" and ".5" fail here, and "12.34"
            // fails at the check after the loop.
            if (group < 1 || group > 3 || (grouped && group != 3))
                return std::nullopt;
            grouped = true;
            group = 0;
            ++i;
        } else {
            break;
        }
    }
    if (grouped && group != 3)
        return std::nullopt;
    if (i < size && text[i] == QLatin1Char(',')) {
        ++i;
        while (i < size && isDigit(text[i]))
            n.digits.push_back(char(text[i++].unicode()));
    }
    // At least one digit is needed in either part: "," and "-" alone fail, while ",5" gives 0,5.
    if (n.digits.empty())
        return std::nullopt;

    long long powerOfTen = 0;
    if (syntax.exponent && i < size && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        ++i;
        bool negativePower = false;
        if (i < size && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            negativePower = text[i] == QLatin1Char('-');
            ++i;
        }
        if (i >= size || !isDigit(text[i]))
            return std::nullopt;
        while (i < size && isDigit(text[i])) // saturates far beyond any double
            powerOfTen = std::min(powerOfTen * 10 + (text[i++].unicode() - '0'), 1000000LL);
        if (negativePower)
            powerOfTen = -powerOfTen;
    }
    skipBlanks();
    if (i != size)
        return std::nullopt;

    // For "007,50", the digits "00750" with 3 integer digits lose 2 leading zeros, giving "750"
    // with exponent 1 and then "75", which is 7,5. "0,05" gives "5" with exponent -1.
    const size_t leadingZeros = std::min(n.digits.find_first_not_of('0'), n.digits.size());
    n.digits.erase(0, leadingZeros);
    n.exponent = static_cast<int>(integerDigits - static_cast<long long>(leadingZeros) + powerOfTen);
    stripTrailingZeros(n);
    // The limit counts the integer digits after leading zeros are dropped, and a negative limit
    // means no limit. Zero always passes.
    if (syntax.maxIntegerDigits >= 0 && !n.digits.empty() && n.exponent > syntax.maxIntegerDigits)
        return std::nullopt;
    return n;
}

DecimalNumber DecimalNumber::fromInteger(long long value)
{
    DecimalNumber n;
    n.negative = value < 0;
    const std::string text = std::to_string(value);
    // Taking the digits from to_string avoids negating the value, which would overflow for the
    // smallest long long.
    n.digits = n.negative ? text.substr(1) : text;
    if (n.digits == "0")
        n.digits.clear();
    n.exponent = static_cast<int>(n.digits.size());
    stripTrailingZeros(n);
    return n;
}

namespace {

// Whole numbers of any size as decimal digit strings, most significant first, no leading zeros
// ("" is zero).
using Digits = std::string;

// Every Digits result passes through here, which keeps the no-leading-zeros rule that
// compareMagnitude relies on.
Digits trimmed(Digits d)
{
    const size_t first = d.find_first_not_of('0');
    return first == Digits::npos ? Digits() : d.substr(first);
}

int compareMagnitude(const Digits& a, const Digits& b)
{
    // With no leading zeros, the longer string is always the larger number, and strings of equal
    // length compare like their values.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Digits addMagnitude(const Digits& a, const Digits& b)
{
    Digits r;
    int carry = 0;
    // Digits are added from the right, and the loop runs one step further while a carry is left,
    // as in 95 + 7 = 102.
    for (size_t k = 0; k < std::max(a.size(), b.size()) || carry; ++k) {
        int sum = carry;
        if (k < a.size())
            sum += a[a.size() - 1 - k] - '0';
        if (k < b.size())
            sum += b[b.size() - 1 - k] - '0';
        r.push_back(char('0' + sum % 10));
        carry = sum / 10;
    }
    std::reverse(r.begin(), r.end());
    return trimmed(r);
}

// a - b for a >= b.
Digits subtractMagnitude(const Digits& a, const Digits& b)
{
    Digits r;
    int borrow = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        // A digit that goes below zero borrows 1 from the next digit to the left. Since a >= b, no
        // borrow is left after the last digit.
        int d = (a[a.size() - 1 - k] - '0') - borrow - (k < b.size() ? b[b.size() - 1 - k] - '0' : 0);
        borrow = d < 0;
        if (d < 0)
            d += 10;
        r.push_back(char('0' + d));
    }
    std::reverse(r.begin(), r.end());
    return trimmed(r);
}

Digits multiplyMagnitude(const Digits& a, const Digits& b)
{
    if (a.empty() || b.empty())
        return Digits();
    // Column i + j + 1 collects the products of a[i] and b[j]. The carries then move from right to
    // left into sum[0]. The product of an n-digit and an m-digit number has at most n + m digits,
    // so sum[0] stays a single digit.
    std::vector<int> sum(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            sum[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (size_t k = sum.size() - 1; k > 0; --k) {
        sum[k - 1] += sum[k] / 10;
        sum[k] %= 10;
    }
    Digits r;
    for (int d : sum)
        r.push_back(char('0' + d));
    return trimmed(r);
}

// A number as a whole number of units of 10^power.
struct Scaled {
    bool negative;
    Digits units;
    int power;
};

// Digits "125" with exponent 2 become 125 units of 10^-1.
Scaled scaled(const DecimalNumber& n) { return {n.negative, n.digits, n.exponent - int(n.digits.size())}; }

// Appending zeros multiplies the units by 10^zeros; zero stays empty so that it gets no leading
// zeros.
Digits withZeros(const Digits& d, int zeros) { return d.empty() ? d : d + Digits(size_t(zeros), '0'); }

DecimalNumber fromScaled(bool negative, const Digits& units, int power)
{
    DecimalNumber n;
    // A zero result never keeps a minus sign.
    n.negative = negative && !units.empty();
    n.digits = units;
    n.exponent = int(units.size()) + power;
    stripTrailingZeros(n);
    return n;
}

DecimalNumber addSigned(const DecimalNumber& a, const DecimalNumber& b)
{
    const Scaled x = scaled(a), y = scaled(b);
    const int power = std::min(x.power, y.power);
    // Both numbers are brought to the smaller power. For 12,5 + 0,03, the power is -2, ux is 1250
    // and uy is 3, which gives 1253 × 10^-2 = 12,53.
    const Digits ux = withZeros(x.units, x.power - power), uy = withZeros(y.units, y.power - power);
    if (x.negative == y.negative)
        return fromScaled(x.negative, addMagnitude(ux, uy), power);
    // With opposite signs, the smaller magnitude is subtracted from the larger, and the result
    // takes the sign of the larger one.
    if (compareMagnitude(ux, uy) >= 0)
        return fromScaled(x.negative, subtractMagnitude(ux, uy), power);
    return fromScaled(y.negative, subtractMagnitude(uy, ux), power);
}

} // namespace

DecimalNumber DecimalNumber::operator+(const DecimalNumber& other) const { return addSigned(*this, other); }
DecimalNumber DecimalNumber::operator-(const DecimalNumber& other) const { return addSigned(*this, -other); }

DecimalNumber DecimalNumber::operator-() const
{
    DecimalNumber n = *this;
    // Negating zero gives a non-negative zero.
    n.negative = !negative && !digits.empty();
    return n;
}

DecimalNumber DecimalNumber::operator*(const DecimalNumber& other) const
{
    const Scaled x = scaled(*this), y = scaled(other);
    return fromScaled(x.negative != y.negative, multiplyMagnitude(x.units, y.units), x.power + y.power);
}

DecimalNumber DecimalNumber::scaledByPowerOfTen(int power) const
{
    DecimalNumber n = *this;
    if (!n.digits.empty())
        n.exponent += power;
    return n;
}

int DecimalNumber::compare(const DecimalNumber& other) const
{
    // The sign of the exact difference decides, so equal values written differently still compare
    // as 0.
    const DecimalNumber d = *this - other;
    if (d.digits.empty())
        return 0;
    return d.negative ? -1 : 1;
}

std::optional<double> DecimalNumber::toDouble() const
{
    const double zero = negative ? -0.0 : 0.0;
    // Exponents beyond ±400 lie outside any double. Tiny values give a signed zero and huge ones
    // give nullopt, without building the text.
    if (digits.empty() || exponent < -400)
        return zero;
    if (exponent > 400)
        return std::nullopt;
    const std::string text = "0." + digits + "e" + std::to_string(exponent);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports overflow and underflow the same way, so the exponent's sign tells which
    // one happened.
    if (result.ec == std::errc::result_out_of_range) {
        if (exponent > 0)
            return std::nullopt;
        return zero;
    }
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

DecimalNumber DecimalNumber::roundedToDigits(int count) const
{
    DecimalNumber r = *this;
    if (count >= static_cast<int>(digits.size()))
        return r;
    // A negative count rounds everything away and gives zero.
    if (count < 0) {
        r.digits.clear();
        r.exponent = 0;
        return r;
    }
    // Rounding is half up on the first digit dropped. With count 0, 0,5 becomes 1 and 0,4 becomes
    // zero.
    const bool up = digits[static_cast<size_t>(count)] >= '5';
    r.digits.resize(static_cast<size_t>(count));
    if (up) {
        int k = count - 1;
        // Nines turn into zeros while the carry moves left. "995" rounded to 2 digits with
        // exponent 1 (9,95) becomes "100" with exponent 2, that is 10.
        while (k >= 0 && r.digits[static_cast<size_t>(k)] == '9')
            r.digits[static_cast<size_t>(k--)] = '0';
        if (k < 0) {
            r.digits.insert(r.digits.begin(), '1');
            ++r.exponent;
        } else {
            ++r.digits[static_cast<size_t>(k)];
        }
    }
    stripTrailingZeros(r);
    return r;
}

DecimalNumber DecimalNumber::roundedToDecimals(int decimals) const
{
    if (digits.empty())
        return *this;
    // The count of significant digits is the exponent plus the decimals: 12,345 has exponent 2, so
    // 2 decimals keep 4 digits, which gives 12,35.
    return roundedToDigits(exponent + decimals);
}

QString DecimalNumber::fixedText(int decimals) const
{
    const DecimalNumber r = roundedToDecimals(decimals);
    const int count = static_cast<int>(r.digits.size());
    // Positions before the first digit or after the last one read as '0'. For example, 1200
    // (digits "12", exponent 4) with 2 decimals gives "1200,00", and 0,05 gives "0,05".
    auto digitAt = [&](int index) {
        return index >= 0 && index < count ? QLatin1Char(r.digits[static_cast<size_t>(index)])
                                            : QLatin1Char('0');
    };
    QString s;
    // A minus sign is written only if digits remain after rounding, so -0,004 with 2 decimals
    // gives "0,00".
    if (r.negative && count > 0)
        s += QLatin1Char('-');
    if (r.exponent <= 0)
        s += QLatin1Char('0');
    for (int i = 0; i < r.exponent; ++i)
        s += digitAt(i);
    if (decimals > 0) {
        s += QLatin1Char(',');
        for (int j = 0; j < decimals; ++j)
            s += digitAt(r.exponent + j);
    }
    return s;
}

QString DecimalNumber::generalText(int precision) const
{
    const DecimalNumber r = roundedToDigits(precision);
    if (r.digits.empty())
        return QStringLiteral("0");
    const QString d = QString::fromLatin1(r.digits.data(), static_cast<qsizetype>(r.digits.size()));
    const int count = static_cast<int>(d.size());
    const int e = r.exponent;
    QString s = r.negative ? QStringLiteral("-") : QString();
    // Scientific form is used when the value has more integer digits than the precision, or starts
    // more than 3 zeros after the comma. For example, 1234567 at precision 5 gives "1,2346E6", and
    // 0,00001 gives "1E-5".
    if (e > precision || e < -3) {
        s += d.left(1);
        if (count > 1)
            s += QLatin1Char(',') + d.mid(1);
        s += QLatin1Char('E') + QString::number(e - 1);
    } else if (e <= 0) {
        // For an exponent of 0 or less, the zeros after the comma come from the exponent: digits
        // "125" with exponent -2 give "0,00125".
        s += QStringLiteral("0,") + QString(-e, QLatin1Char('0')) + d;
    } else {
        // Integer places beyond the digits are filled with zeros, so digits "12" with exponent 4
        // give "1200", and digits "125" with exponent 2 give "12,5".
        s += d.left(e) + QString(std::max(0, e - count), QLatin1Char('0'));
        if (count > e)
            s += QLatin1Char(',') + d.mid(e);
    }
    return s;
}

} // namespace shared
