#include "shared/amounts.h"

#include "shared/errors.h"
#include "shared/decimalnumber.h"

#include <limits>

#include <cmath>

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

// A text that reads as a number whose value fits a double.
std::optional<DecimalNumber> readNumber(const QString& text)
{
    auto number = DecimalNumber::fromText(text);
    if (!number || !number->toDouble())
        return std::nullopt;
    return number;
}

} // namespace

QString formatFixed(double value, int width, int decimals)
{
    const auto special = specialValueText(value);
    const QString text = special ? *special : DecimalNumber::fromDouble(value).fixedText(decimals);
    return padAmount(text, width);
}

std::optional<QString> formatFixedFromText(const QString& numberText, int width, int decimals)
{
    const auto number = readNumber(numberText);
    if (!number)
        return std::nullopt;
    return padAmount(number->fixedText(decimals), width);
}

QString formatGeneral(double value)
{
    if (auto special = specialValueText(value))
        return *special;
    return DecimalNumber::fromDouble(value).generalText(kGeneralPrecision);
}

double parseNumber(const QString& text)
{
    if (auto value = tryParseNumber(text))
        return *value;
    throw shared::ConversionError(text);
}

std::optional<double> tryParseNumber(const QString& text)
{
    if (auto number = readNumber(text))
        return number->toDouble();
    return std::nullopt;
}

double roundTo2(double value)
{
    if (!std::isfinite(value))
        return value;
    return *DecimalNumber::fromDouble(value).roundedToDecimals(2).toDouble();
}

bool amountShown(const QString& text)
{
    return QString::compare(text, kEmptyAmount, Qt::CaseSensitive) > 0;
}

QString padAmount(const QString& text, int width)
{
    return text.rightJustified(width, QLatin1Char(' '));
}

QString pageAmount(const QString& text, int width, const QString& currency)
{
    return padAmount(text, width) + kNoBreakSpace + kNoBreakSpace + currency;
}

QString noBreakJoin(const QStringList& parts) { return parts.join(kNoBreakSpace); }

int parseWholeNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        throw shared::ConversionError(text, shared::ConversionError::Integer);
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            throw shared::ConversionError(text, shared::ConversionError::Integer);
        value = value * 10 + (ch.unicode() - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            throw shared::ConversionError(text, shared::ConversionError::Integer);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        throw shared::ConversionError(text, shared::ConversionError::Integer);
    return int(value);
}

} // namespace shared
