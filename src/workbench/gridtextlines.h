#pragma once
// Taking the lines of a grid text file apart (the format is described in gridtext.h): the lines
// of the file's bytes, the fields of a line and the texts of its cells, handed to a sink row by
// row. Used by the reader (gridtextread.cpp, gridtextparts.cpp) only.
#include "workbench/gridtext.h"

#include "platform/cp1252.h"

#include <QByteArrayView>
#include <QString>
#include <QtAlgorithms>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace workbench::gridread {

// The lines of bytes held whole: a line ends at CR LF, LF or a lone CR, and a last line without an
// end counts when it is not empty.
class Lines {
public:
    explicit Lines(QByteArrayView bytes) : m_bytes(bytes) {}

    bool next(QByteArrayView* line)
    {
        const char* d = m_bytes.data();
        const qsizetype size = m_bytes.size();
        if (m_pos >= size)
            return false;
        const qsizetype end = lineEnd(d, m_pos, size);
        *line = m_bytes.sliced(m_pos, end - m_pos);
        m_pos = end + 1;
        if (end < size && d[end] == '\r' && m_pos < size && d[m_pos] == '\n')
            ++m_pos;
        return true;
    }
    qsizetype position() const { return std::min(m_pos, m_bytes.size()); }

private:
    // The first CR or LF at or after from, or size; sixteen or eight bytes at a time where it can.
    static qsizetype lineEnd(const char* d, qsizetype from, qsizetype size)
    {
#ifdef __SSE2__
        const __m128i cr16 = _mm_set1_epi8('\r'), lf16 = _mm_set1_epi8('\n');
        while (from + 16 <= size) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + from));
            const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, cr16), _mm_cmpeq_epi8(w, lf16)));
            if (hits != 0)
                return from + qCountTrailingZeroBits(quint32(hits));
            from += 16;
        }
#endif
        constexpr quint64 kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
        constexpr quint64 kCr = kOnes * '\r', kLf = kOnes * '\n';
        while (from + 8 <= size) {
            quint64 w;
            std::memcpy(&w, d + from, 8);
            const quint64 cr = w ^ kCr, lf = w ^ kLf;
            if (((cr - kOnes) & ~cr & kHighs) | ((lf - kOnes) & ~lf & kHighs))
                break; // one of the eight is CR or LF
            from += 8;
        }
        while (from < size && d[from] != '\r' && d[from] != '\n')
            ++from;
        return from;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// What the grid is while the lines are taken apart.
struct Shape {
    int cols = 0;
    int rows = 0;
    bool multiLine = false;
};

constexpr int kNamedColumns = 64;

// Whether a text read was escaped. Cell texts are short: a plain loop.
inline bool containsBackspace(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c == '\b')
            return true;
    return false;
}

// A cell's text as it is read: decoded, and restored where it was escaped; a marked line's text
// restored whole.
inline QString cellText(QByteArrayView bytes, bool multiLine, bool markedLine)
{
    QString text;
    platform::decodeCp1252(bytes, text);
    if (markedLine)
        return gridtext::restoreMarked(text);
    return containsBackspace(bytes) ? gridtext::restore(text, multiLine) : text;
}

// The usual start of a cell line, "<col>,<row>,": both plain numbers of one to nine digits, each
// before a comma. False (nothing taken) for anything else, which takeIntField() reads.
inline bool takePlainFields(QByteArrayView* rest, int* col, int* row)
{
    const char* p = rest->data();
    const char* const end = p + rest->size();
    const auto take = [&](int* field) {
        const char* const start = p;
        const char* const limit = end - start > 9 ? start + 9 : end;
        unsigned value = 0, digit;
        while (p < limit && (digit = unsigned(static_cast<unsigned char>(*p)) - '0') < 10) {
            value = value * 10 + digit;
            ++p;
        }
        if (p == start || p == end || *p != ',')
            return false;
        ++p;
        *field = int(value);
        return true;
    };
    if (!take(col) || !take(row))
        return false;
    *rest = QByteArrayView(p, end - p);
    return true;
}

// Takes the lines of bytes apart, in file order, into what the sink is told: width(col, width),
// cell(row, col, text) for a column beyond the named ones, and row(row, named, texts, ends, count)
// for the cells of one row in rising column order. A sink's false stops the reading (false).
template <class Sink>
bool takeApart(QByteArrayView bytes, const Shape& shape, Sink& sink)
{
    Lines lines(bytes);
    QByteArrayView raw;
    // Escaped texts are rare: looked for per cell only where the bytes hold one.
    const bool mayBeEscaped = bytes.contains('\b');
    // The row being gathered: its cells' bytes (views into bytes), decoded when the row is done
    // straight into the row's text.
    int row = -1, lastCol = -1;
    quint64 named = 0;
    // (Kept as pointer and size: a view copied whole right after it was taken apart field by
    // field makes the processor wait for the stores to land.)
    const char* cellData[kNamedColumns];
    qsizetype cellSize[kNamedColumns];
    int cellCount = 0;
    bool escaped = false; // a cell of the row holds an escape or comes from a marked line
    quint64 marked = 0;   // the cells of the row from marked lines
    quint32 ends[kNamedColumns];
    const auto finishRow = [&] {
        if (row < 0)
            return true;
        qsizetype total = 0;
        for (int c = 0; c < cellCount; ++c)
            total += cellSize[c];
        QString texts(total, Qt::Uninitialized);
        QChar* out = texts.data();
        qsizetype length = 0;
        for (int c = 0; c < cellCount; ++c) {
            const QByteArrayView cell(cellData[c], cellSize[c]);
            const bool markedCell = marked & (quint64(1) << c);
            if (!escaped || (!markedCell && !containsBackspace(cell))) {
                platform::decodeCp1252(cell, out + length);
                length += cell.size();
            } else {
                const QString restored = cellText(cell, shape.multiLine, markedCell); // never longer
                std::copy(restored.cbegin(), restored.cend(), out + length);
                length += restored.size();
            }
            ends[c] = quint32(length);
        }
        texts.truncate(length);
        const bool more = sink.row(row, named, std::move(texts), ends, cellCount);
        row = lastCol = -1;
        named = 0;
        cellCount = 0;
        escaped = false;
        marked = 0;
        return more;
    };

    while (lines.next(&raw)) {
        if (raw.size() >= 2 && raw[0] == 'c' && raw[1] == 'w') {
            // "cw <col>,<width>": the column from the fourth character up to the first comma.
            const qsizetype comma = raw.indexOf(',');
            QByteArrayView index, width;
            if (comma >= 0) {
                index = comma > 3 ? raw.sliced(3, comma - 3) : QByteArrayView();
                width = raw.sliced(comma + 1);
            } else {
                width = raw.sliced(std::min<qsizetype>(3, raw.size()));
            }
            const int col = gridtext::readInt(index);
            if (col >= 0 && col < shape.cols) {
                if (!finishRow())
                    return false;
                sink.width(col, std::min(gridtext::readInt(width.first(std::min<qsizetype>(255, width.size()))),
                                         kMaxGridTextColumnWidth));
            }
            continue;
        }
        QByteArrayView rest = raw;
        const bool markedLine = !raw.isEmpty() && raw[0] == '+';
        int col, r;
        if (!takePlainFields(&rest, &col, &r)) {
            rest = raw;
            col = gridtext::takeIntField(&rest);
            r = gridtext::takeIntField(&rest);
        }
        if (col < 0 || col >= shape.cols || r < 0 || r >= shape.rows)
            continue;
        if (col >= kNamedColumns) {
            if (!finishRow() || !sink.cell(r, col, cellText(rest, shape.multiLine, markedLine)))
                return false;
            continue;
        }
        if (r != row || col <= lastCol) {
            if (!finishRow())
                return false;
            row = r;
        }
        for (; cellCount < col; ++cellCount) {
            cellData[cellCount] = nullptr;
            cellSize[cellCount] = 0;
        }
        cellData[cellCount] = rest.data();
        cellSize[cellCount] = rest.size();
        ++cellCount;
        escaped = escaped || markedLine || (mayBeEscaped && containsBackspace(rest));
        if (markedLine)
            marked |= quint64(1) << col;
        lastCol = col;
        named |= quint64(1) << col;
    }
    return finishRow();
}

} // namespace workbench::gridread
