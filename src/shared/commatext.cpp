/*
 * Writes and reads comma text. joinCommaText quotes each text that needs it and joins the texts
 * with commas. splitCommaText passes the line to LineReader, which walks it once with a position
 * and an end mark.
 */
#include "shared/commatext.h"

namespace shared {

namespace {

constexpr QChar kComma = QLatin1Char(',');
constexpr QChar kQuote = QLatin1Char('"');

// The blank and every character below it count as separators when reading and force quotes when
// writing, so a text written without quotes never contains one.
bool isBlankOrBelow(QChar c) { return c.unicode() <= 0x20; }

bool needsQuotes(const QString& text)
{
    for (const QChar c : text) {
        if (isBlankOrBelow(c) || c == kComma || c == kQuote)
            return true;
    }
    return false;
}

QString quoted(QString text)
{
    text.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + text + kQuote;
}

class LineReader {
public:
    explicit LineReader(const QString& line) : m_line(line)
    {
        // The end mark stops at the first NUL: "a,b", NUL, "c" reads as {"a", "b"}.
        const qsizetype nul = line.indexOf(QChar(0));
        m_end = nul < 0 ? line.size() : nul;
    }

    QStringList readAll()
    {
        QStringList texts;
        skipBlanks();
        while (!atEnd()) {
            texts << (current() == kQuote ? readQuoted() : readUnquoted());
            skipBlanks();
            // A comma at the very end adds an empty text, so "a," reads as {"a", ""}. In "a,,b",
            // the second comma makes readUnquoted return an empty text.
            if (!atEnd() && current() == kComma) {
                ++m_pos;
                if (atEnd())
                    texts << QString();
                skipBlanks();
            }
        }
        return texts;
    }

private:
    bool atEnd() const { return m_pos >= m_end; }
    QChar current() const { return m_line.at(m_pos); }

    void skipBlanks()
    {
        while (!atEnd() && isBlankOrBelow(current()))
            ++m_pos;
    }

    QString readUnquoted()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && !isBlankOrBelow(current()) && current() != kComma)
            ++m_pos;
        return m_line.mid(start, m_pos - start);
    }

    QString readQuoted()
    {
        QString text;
        ++m_pos;
        while (!atEnd()) {
            const QChar c = current();
            ++m_pos;
            if (c != kQuote) {
                text += c;
            } else if (!atEnd() && current() == kQuote) {
                text += kQuote;
                ++m_pos;
            } else {
                break;
            }
        }
        return text;
    }

    const QString& m_line;
    qsizetype m_end = 0;
    qsizetype m_pos = 0;
};

} // namespace

QString joinCommaText(const QStringList& texts)
{
    // Without this case, {""} would be written as an empty line, which reads back as no texts at
    // all.
    if (texts.size() == 1 && texts.constFirst().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    parts.reserve(texts.size());
    for (const QString& text : texts)
        parts << (needsQuotes(text) ? quoted(text) : text);
    return parts.join(kComma);
}

QStringList splitCommaText(const QString& line)
{
    return LineReader(line).readAll();
}

} // namespace shared
