/*
 * Builds the amount texts of the pages: a text comparison against kEmptyAmount, left padding with
 * blanks, and joins with no-break spaces.
 */
#include "shared/amounts.h"


namespace shared {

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

} // namespace shared
