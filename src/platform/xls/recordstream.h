#pragma once
// Reading the records of a workbook stream: one record after another, each checked against the
// stream's end, and the body of a record together with the CONTINUE records after it read as one
// sequence, with the rule for strings whose characters cross into a CONTINUE record.
#include "platform/xls/biffrecords.h"
#include "platform/xls/bytes.h"

#include <QString>
#include <algorithm>
#include <utility>
#include <vector>

namespace platform::xls {

// One record: its number and where its body lies in the stream.
struct Rec {
    quint16 id = 0;
    qsizetype pos = 0;     // body offset in the stream
    qsizetype length = 0;
};

// The records of a stream from an offset on.
class Records {
public:
    Records(const QByteArray& s, qsizetype from) : m_s(s), m_pos(from)
    {
        if (from < 0 || from > s.size())
            throw XlsError(XlsError::Damaged);
    }
    bool next(Rec& r)
    {
        if (m_s.size() - m_pos < 4)
            return false;
        r.id = peek16(m_s.constData() + m_pos);
        r.length = peek16(m_s.constData() + m_pos + 2);
        r.pos = m_pos + 4;
        if (r.length > m_s.size() - r.pos)
            throw XlsError(XlsError::Damaged);
        m_pos = r.pos + r.length;
        return true;
    }
    // The id of the next record without moving, or -1 at the end.
    int peekId() const { return m_s.size() - m_pos >= 4 ? peek16(m_s.constData() + m_pos) : -1; }
    qsizetype pos() const { return m_pos; }

private:
    const QByteArray& m_s;
    qsizetype m_pos;
};

// Reads the body of a record and of the CONTINUE records after it as one sequence; strings whose
// characters cross into a CONTINUE record find a new flags byte there. Every read past the last
// part raises XlsError.
class Continued {
public:
    Continued(const QByteArray& s, const Rec& first, Records& records) : m_s(s)
    {
        m_parts.push_back({first.pos, first.length});
        Rec r;
        while (records.peekId() == rec::Continue && records.next(r))
            m_parts.push_back({r.pos, r.length});
    }
    explicit Continued(const QByteArray& s, const Rec& only) : m_s(s) { m_parts.push_back({only.pos, only.length}); }

    bool atEnd()
    {
        settle();
        return m_part >= m_parts.size();
    }
    quint8 u8()
    {
        settle();
        if (m_part >= m_parts.size())
            throw XlsError(XlsError::Damaged);
        return quint8(m_s.at(m_parts[m_part].first + m_at++));
    }
    quint16 u16()
    {
        const quint16 lo = u8();
        return quint16(lo | (u8() << 8));
    }
    quint32 u32()
    {
        const quint32 lo = u16();
        return lo | (quint32(u16()) << 16);
    }
    void skip(qsizetype n)
    {
        while (n > 0) {
            settle();
            if (m_part >= m_parts.size())
                throw XlsError(XlsError::Damaged);
            const qsizetype take = std::min(n, m_parts[m_part].second - m_at);
            m_at += take;
            n -= take;
        }
    }
    // count characters, 8 or 16 bits each; a new part starts with its own flags byte.
    QString chars(int count, bool high)
    {
        QString out;
        out.reserve(count);
        while (count > 0) {
            if (m_at >= m_parts[m_part].second) {
                ++m_part;
                m_at = 0;
                while (m_part < m_parts.size() && m_parts[m_part].second == 0)
                    ++m_part;
                if (m_part >= m_parts.size())
                    throw XlsError(XlsError::Damaged);
                high = (u8() & 0x01) != 0;
                continue;
            }
            const char* p = m_s.constData() + m_parts[m_part].first + m_at;
            const qsizetype left = m_parts[m_part].second - m_at;
            if (high) {
                const int n = int(std::min<qsizetype>(count, left / 2));
                if (n == 0)
                    throw XlsError(XlsError::Damaged);
                for (int i = 0; i < n; ++i)
                    out.append(QChar(peek16(p + 2 * i)));
                m_at += 2 * n;
                count -= n;
            } else {
                const int n = int(std::min<qsizetype>(count, left));
                for (int i = 0; i < n; ++i)
                    out.append(QChar(quint8(p[i])));
                m_at += n;
                count -= n;
            }
        }
        return out;
    }
    const char* rawInPart(qsizetype n)
    {
        settle();
        if (m_part >= m_parts.size() || m_parts[m_part].second - m_at < n)
            throw XlsError(XlsError::Damaged);
        const char* p = m_s.constData() + m_parts[m_part].first + m_at;
        m_at += n;
        return p;
    }
    QByteArray all() const
    {
        QByteArray out;
        for (const auto& [pos, len] : m_parts)
            out.append(m_s.constData() + pos, len);
        return out;
    }

private:
    void settle()
    {
        while (m_part < m_parts.size() && m_at >= m_parts[m_part].second) {
            ++m_part;
            m_at = 0;
        }
    }

    const QByteArray& m_s;
    std::vector<std::pair<qsizetype, qsizetype>> m_parts;
    size_t m_part = 0;
    qsizetype m_at = 0;
};

} // namespace platform::xls
