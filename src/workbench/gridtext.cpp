#include "workbench/gridtext.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/safefile.h"
#include "platform/stringgrid.h"

#include <charconv>
#include <cstring>
#include <limits>

using platform::GridFileError;

namespace workbench {

namespace gridtext {

QString escape(const QString& text)
{
    // A line feed escapes too, even without a carriage return: unescaped it would break the line.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char('\t'));
    out.replace(QLatin1Char('\n'), QLatin1Char('\b'));
    return out;
}

QString restore(const QString& text, bool multiLineCells)
{
    QString out = text;
    if (out.contains(QLatin1Char('\b'))) {
        out.replace(QLatin1Char('\t'), QLatin1Char('\r'));
        out.replace(QLatin1Char('\b'), QLatin1Char('\n'));
    }
    if (!multiLineCells) {
        const qsizetype cr = out.indexOf(QLatin1Char('\r'));
        if (cr >= 0)
            out.truncate(cr);
    }
    return out;
}

bool needsMarkedLine(QStringView text, bool multiLineCells)
{
    bool cr = false, lf = false, tab = false, backspace = false;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\r': cr = true; break;
        case u'\n': lf = true; break;
        case u'\t': tab = true; break;
        case u'\b': backspace = true; break;
        default: break;
        }
    }
    return needsMarkedLine(cr, lf, tab, backspace, multiLineCells);
}

QString escapeMarked(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\b': out += QLatin1String("\bb"); break;
        case u'\r': out += QLatin1String("\br"); break;
        case u'\n': out += QLatin1String("\bn"); break;
        default: out += c; break;
        }
    }
    return out;
}

QString restoreMarked(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\b') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        switch (text.at(i + 1).unicode()) {
        case u'b': out += QLatin1Char('\b'); ++i; break;
        case u'r': out += QLatin1Char('\r'); ++i; break;
        case u'n': out += QLatin1Char('\n'); ++i; break;
        default: out += c; break; // stands for itself
        }
    }
    return out;
}

namespace {
// Pascal's Val on the leading part of a field: blanks, a sign, digits; saturates rather than
// overflows. The same for decoded text and for the file's bytes (every character it looks at is
// ASCII, in cp1252 as in Unicode).
char16_t unit(QChar c) { return c.unicode(); }
char16_t unit(char c) { return static_cast<unsigned char>(c); }

template <typename View>
int readIntOf(View field, qsizetype* stop = nullptr)
{
    qsizetype i = 0;
    const qsizetype n = field.size();
    auto at = [&](qsizetype k) { return unit(field[k]); };
    // Mostly a few plain digits.
    int plain = 0;
    while (i < n && i < 9 && at(i) >= u'0' && at(i) <= u'9')
        plain = plain * 10 + (at(i++) - u'0');
    if (i > 0 && (i == n || at(i) < u'0' || at(i) > u'9')) {
        if (stop)
            *stop = i;
        return plain;
    }
    i = 0;
    while (i < n && at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (at(i) == u'+' || at(i) == u'-')) {
        negative = at(i) == u'-';
        ++i;
    }
    constexpr qint64 kLimit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = at(i);
        if (c < u'0' || c > u'9')
            break;
        value = std::min(value * 10 + (c - u'0'), kLimit);
    }
    if (stop)
        *stop = i;
    if (negative)
        return int(-value);
    return int(std::min<qint64>(value, std::numeric_limits<int>::max()));
}
} // namespace

int readInt(QStringView field) { return readIntOf(field); }
int readInt(QByteArrayView field) { return readIntOf(field); }

int takeIntField(QByteArrayView* rest)
{
    qsizetype i = 0;
    const int value = readIntOf(*rest, &i); // what it read holds no comma
    const char* d = rest->data();
    while (i < rest->size() && d[i] != ',')
        ++i;
    if (i == rest->size())
        return 0;
    *rest = rest->sliced(i + 1);
    return value;
}

namespace {
int g_eventIntervalMs = 50;
qsizetype g_partBytes = 256 * 1024;
} // namespace

int eventIntervalMs() { return g_eventIntervalMs; }
void setEventIntervalMs(int ms) { g_eventIntervalMs = ms; }
qsizetype partBytes() { return g_partBytes; }
void setPartBytes(qsizetype bytes) { g_partBytes = std::max<qsizetype>(bytes, 1); }

} // namespace gridtext

namespace {

// The file's bytes as they are written: each cell line goes straight into the buffer, which grows
// by doubling.
class LineWriter {
public:
    explicit LineWriter(qsizetype expected) { m_out.resize(std::max<qsizetype>(expected, 256)); }

    // Room for n more bytes; the pointer to write them to.
    char* room(qsizetype n)
    {
        if (m_pos + n > m_out.size())
            m_out.resize(std::max(m_out.size() * 2, m_pos + n));
        return m_out.data() + m_pos;
    }
    void advance(char* to) { m_pos = to - m_out.data(); }

    void appendNumber(qint64 n)
    {
        char* p = room(24);
        advance(std::to_chars(p, p + 24, n).ptr);
    }
    void append(QByteArrayView bytes)
    {
        char* p = room(bytes.size());
        std::memcpy(p, bytes.data(), size_t(bytes.size()));
        advance(p + bytes.size());
    }

    // "<col>,<row>,<text>" CR LF, the text in cp1252 and escaped, or the marked line where the
    // escape would not bring the text back (see gridtext.h); the index of the text's first
    // character outside cp1252 or -1.
    qsizetype cellLine(int col, int row, QStringView text, bool multiLineCells)
    {
        char* const start = room(2 * 12 + 2 + text.size() + 2);
        char* p = start;
        p = std::to_chars(p, p + 12, col).ptr;
        *p++ = ',';
        p = std::to_chars(p, p + 12, row).ptr;
        *p++ = ',';
        const qsizetype bad = platform::encodeCp1252(text, p);
        // The escape: every CR as a tab, every LF as a backspace. A text without either is
        // unchanged by it. Control characters are rare: one comparison per byte finds them.
        bool cr = false, lf = false, tab = false, backspace = false;
        for (char *c = p, *end = p + text.size(); c != end; ++c) {
            if (static_cast<unsigned char>(*c) > '\r')
                continue;
            switch (*c) {
            case '\r': cr = true; *c = '\t'; break;
            case '\n': lf = true; *c = '\b'; break;
            case '\t': tab = true; break;
            case '\b': backspace = true; break;
            default: break;
            }
        }
        if (gridtext::needsMarkedLine(cr, lf, tab, backspace, multiLineCells)) {
            advance(start);
            markedLine(col, row, text);
            return bad;
        }
        p += text.size();
        *p++ = '\r';
        *p++ = '\n';
        advance(p);
        return bad;
    }

    // "+<col>,<row>,<text>" CR LF with the text escaped for a marked line.
    void markedLine(int col, int row, QStringView text)
    {
        const QString escaped = gridtext::escapeMarked(text);
        char* p = room(1 + 2 * 12 + 2 + escaped.size() + 2);
        *p++ = '+';
        p = std::to_chars(p, p + 12, col).ptr;
        *p++ = ',';
        p = std::to_chars(p, p + 12, row).ptr;
        *p++ = ',';
        platform::encodeCp1252(escaped, p);
        p += escaped.size();
        *p++ = '\r';
        *p++ = '\n';
        advance(p);
    }

    QByteArray take()
    {
        m_out.resize(m_pos);
        return std::move(m_out);
    }

private:
    QByteArray m_out;
    qsizetype m_pos = 0;
};

} // namespace

QByteArray gridTextBytes(const platform::StringGrid& grid, QString* unencodable)
{
    const platform::GridModel& model = grid.model();
    const int cols = grid.colCount();
    const int rows = grid.rowCount();
    LineWriter out(qsizetype(rows) * 64);
    out.appendNumber(cols);
    out.append(",");
    out.appendNumber(rows);
    out.append("\r\n");
    for (int c = 0; c < cols; ++c) {
        out.append("cw ");
        out.appendNumber(c);
        out.append(",");
        out.appendNumber(grid.designWidth(grid.colWidth(c)));
        out.append("\r\n");
    }
    if (unencodable)
        unencodable->clear();
    const bool multiLine = grid.multiLineCells();
    auto cellLine = [&](int c, int r, QStringView text) {
        const qsizetype bad = out.cellLine(c, r, text, multiLine);
        if (bad >= 0 && unencodable && unencodable->isEmpty())
            *unencodable = platform::firstNonCp1252Character(text.sliced(bad));
    };
    if (model.hasDisplayTextHandler()) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const QString shown = model.displayCell(c, r);
                if (!shown.isEmpty())
                    cellLine(c, r, shown);
            }
        return out.take();
    }
    // The stored texts, read in place.
    for (int r = 0; r < rows; ++r) {
        const platform::GridModel::PackedTexts row = model.packedTexts(r);
        quint32 begin = 0;
        for (int c = 0; c < row.count; ++c) {
            const quint32 end = row.ends[c];
            if (end > begin)
                cellLine(c, r, row.texts.sliced(begin, end - begin));
            begin = end;
        }
    }
    return out.take();
}

void WriteGridText(const platform::StringGrid& grid, const QString& path)
{
    try {
        platform::writeFileSafely(path, gridTextBytes(grid));
    } catch (const platform::FileOpenError& e) {
        throw GridFileError(GridFileError::CannotCreate, path, e.reason());
    }
}

} // namespace workbench
