/*
 * Turns a cell value and its number format code into display text, with ',' as decimal separator
 * and '.' between thousands. formatNumber picks the format section for the value's sign, and
 * parseSection splits it into prefix, pattern and suffix and flags date and time parts. Then
 * either dateTimeText or the scientific or fixed-point path builds the text. displayText sends
 * only number cells through the format.
 */
#include "platform/xls/cellformat.h"

#include "shared/amounts.h"
#include "shared/decimalnumber.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace platform::xls {

namespace {

// Literal text before and after the number pattern, the pattern characters, and which date and
// time parts appear.
struct Section {
    QString prefix, pattern, suffix;
    bool date = false, time = false, seconds = false;
};

// Splits a section into literal text and the number pattern; quotes, escapes, "[...]", "_x" and
// "*x" are resolved.
Section parseSection(const QString& code)
{
    // The pattern is a run starting with 0 # ? or '.' and continuing with those or , % E e + -.
    // Once a literal follows the run, later pattern characters count as literal. Example: 0.00
    // "EUR" gives pattern 0.00 and suffix " EUR".
    Section s;
    QString literalBefore, literalAfter;
    bool inPattern = false, afterPattern = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        QString literal;
        if (c == QLatin1Char('"')) {
            const qsizetype end = code.indexOf(QLatin1Char('"'), i + 1);
            literal = code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1);
            i = end < 0 ? code.size() : end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < code.size())
                literal = code.at(++i);
        } else if (c == QLatin1Char('[')) {
            // Only [h], [hh], [mm] and [ss] mark time; any other bracketed part, such as a color,
            // is dropped.
            const qsizetype end = code.indexOf(QLatin1Char(']'), i);
            const QString inner = code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1).toLower();
            if (inner == QLatin1String("h") || inner == QLatin1String("hh") || inner == QLatin1String("mm")
                || inner == QLatin1String("ss"))
                s.time = true;
            i = end < 0 ? code.size() : end;
            continue;
        } else if (c == QLatin1Char('_')) {
            ++i;
            literal = QStringLiteral(" ");
        } else if (c == QLatin1Char('*')) {
            ++i;
            continue;
        } else {
            // Unquoted y, d, h, s and m are checked case-insensitively wherever they stand, so any
            // such letter makes the section a date or time.
            const QChar l = c.toLower();
            if (l == QLatin1Char('y') || l == QLatin1Char('d'))
                s.date = true;
            else if (l == QLatin1Char('h'))
                s.time = true;
            else if (l == QLatin1Char('s'))
                s.seconds = s.time = true;
            else if (l == QLatin1Char('m'))
                s.date = true; // month, or minutes next to an hour: decided below
            if (QStringLiteral("0#?.,%Ee+-").contains(c) && !afterPattern
                && (inPattern || QStringLiteral("0#?.").contains(c))) {
                inPattern = true;
                s.pattern += c;
                continue;
            }
            if (inPattern)
                afterPattern = true;
            literal = c;
        }
        (inPattern || afterPattern ? literalAfter : literalBefore) += literal;
        if (inPattern)
            afterPattern = true;
    }
    s.prefix = literalBefore;
    s.suffix = literalAfter;
    // Time with no d or y anywhere in the code, quoted text included, clears date, so h:mm is a
    // time only.
    if (s.time && !code.contains(QLatin1Char('d'), Qt::CaseInsensitive) && !code.contains(QLatin1Char('y'), Qt::CaseInsensitive))
        s.date = false; // "h:mm": the m are minutes
    return s;
}

// Puts '.' before every group of three digits counted from the right: 1234567 gives 1.234.567.
QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits.at(i);
    }
    return out;
}

// Rounded as a spreadsheet rounds: from the number's 15 significant digits, half away from zero.
QString fixed(double value, int decimals, bool thousands)
{
    QString text = shared::DecimalNumber::fromDouble(value).roundedToDigits(15).fixedText(decimals);
    if (!thousands)
        return text;
    // Takes ',' in fixedText's result as the decimal separator and groups only the digits before
    // it, keeping a leading minus.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    const QString intPart = text.mid(negative ? 1 : 0, (comma < 0 ? text.size() : comma) - (negative ? 1 : 0));
    return (negative ? QStringLiteral("-") : QString()) + groupThousands(intPart) + (comma < 0 ? QString() : text.mid(comma));
}

QString dateTimeText(double serial, const Section& s, bool date1904)
{
    // Non-finite serials or serials outside 0..2958466 show as #########. Others add serial days,
    // rounded to milliseconds, to the epoch of the chosen system. Example: 0.75 is 64800000 ms,
    // shown as 18:00 in a time-only section. Only the flags matter: dates print as dd.MM.yyyy and
    // times as hh:mm or hh:mm:ss, joined by a space.
    const QDateTime epoch(date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0));
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return QStringLiteral("#########");
    const qint64 ms = qint64(std::llround(serial * 86400000.0));
    const QDateTime when = epoch.addMSecs(ms);
    QStringList parts;
    if (s.date)
        parts << when.toString(QStringLiteral("dd.MM.yyyy"));
    if (s.time)
        parts << when.toString(s.seconds ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
    return parts.join(QLatin1Char(' '));
}

} // namespace

QString formatNumber(double value, const QString& numberFormat, bool date1904)
{
    if (!std::isfinite(value))
        return QStringLiteral("#ZAHL!");
    QString code = numberFormat;
    if (code.isEmpty() || code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || code == QLatin1String("@"))
        return shared::formatGeneral(value);
    // A negative value uses a non-empty second section with its absolute value, since that section
    // supplies the sign. Zero uses the third section if present. Everything else uses the first,
    // where negatives keep their minus.
    const QStringList sections = code.split(QLatin1Char(';'));
    bool negativeSection = false;
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        code = sections.at(1);
        negativeSection = true;
    } else if (value == 0 && sections.size() > 2) {
        code = sections.at(2);
    } else {
        code = sections.at(0);
    }
    const Section s = parseSection(code);
    if (s.date || s.time)
        return dateTimeText(value, s, date1904);
    // A section without a number pattern, such as quoted text alone, shows only its literals.
    if (s.pattern.isEmpty())
        return s.prefix + s.suffix;
    double v = negativeSection ? std::fabs(value) : value;
    QString pattern = s.pattern;
    QString body;
    // Percent multiplies by 100 and appends '%' after the number: 0.125 with 0.0% gives 12,5%.
    if (pattern.contains(QLatin1Char('%'))) {
        v *= 100;
        pattern.remove(QLatin1Char('%'));
    }
    const qsizetype e = pattern.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    // Scientific form takes its decimals from the mantissa: 0.00E+00 with 1234 gives 1,23E+03.
    if (e >= 0) {
        const QString mantissa = pattern.left(e);
        const int decimals = mantissa.contains(QLatin1Char('.')) ? int(mantissa.size() - mantissa.indexOf(QLatin1Char('.')) - 1) : 0;
        body = QString::number(v, 'E', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
    } else {
        const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
        // Decimals count the digit placeholders after the point; a ',' before the point turns on
        // thousands grouping.
        int decimals = 0;
        if (dot >= 0)
            for (qsizetype i = dot + 1; i < pattern.size(); ++i)
                if (QStringLiteral("0#?").contains(pattern.at(i)))
                    ++decimals;
        const QString intPattern = pattern.left(dot < 0 ? pattern.size() : dot);
        const bool thousands = intPattern.contains(QLatin1Char(','));
        body = fixed(v, decimals, thousands);
        // "#" and "?" show no leading zero: "?" leaves a blank in its place, "#" nothing.
        if (!intPattern.contains(QLatin1Char('0'))) {
            const bool negative = body.startsWith(QLatin1Char('-'));
            const QString digits = negative ? body.mid(1) : body;
            if (digits == QLatin1String("0") || digits.startsWith(QLatin1String("0,")))
                body = (negative ? QStringLiteral("-") : QString()) + QString(intPattern.count(QLatin1Char('?')), QLatin1Char(' '))
                       + digits.mid(1);
        }
    }
    if (s.pattern.contains(QLatin1Char('%')))
        body += QLatin1Char('%');
    return s.prefix + body + s.suffix;
}

// Text and error cells show their stored text, and booleans show WAHR when number is nonzero, else
// FALSCH.
QString displayText(const Cell& cell, const CellFormat& format, bool date1904)
{
    switch (cell.kind) {
    case Cell::Kind::Text: return cell.text;
    case Cell::Kind::Number: return formatNumber(cell.number, format.numberFormat, date1904);
    case Cell::Kind::Boolean: return cell.number != 0 ? QStringLiteral("WAHR") : QStringLiteral("FALSCH");
    case Cell::Kind::Error: return cell.text;
    case Cell::Kind::Blank: break;
    }
    return QString();
}

} // namespace platform::xls
