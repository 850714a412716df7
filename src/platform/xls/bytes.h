#pragma once
// Little-endian byte building and bounds-checked reading for the compound-file and workbook
// records. ByteReader never reads outside its buffer: a read past the end raises XlsError with the
// message given at construction (the file is damaged).
#include "platform/xls/xlserror.h"

#include <QByteArray>
#include <QtEndian>
#include <cstring>

namespace platform::xls {

class ByteWriter {
public:
    explicit ByteWriter(QByteArray* out) : m_out(out) {}
    void u8(quint8 v) { m_out->append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_out->append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_out->append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        m_out->append(b, 8);
    }
    void bytes(const QByteArray& b) { m_out->append(b); }
    void zeros(int n) { m_out->append(n, '\0'); }
    int size() const { return int(m_out->size()); }
    // Overwrites a value written before, at byte offset pos.
    void patch16(int pos, quint16 v) { qToLittleEndian(v, m_out->data() + pos); }
    void patch32(int pos, quint32 v) { qToLittleEndian(v, m_out->data() + pos); }

private:
    QByteArray* m_out;
};

inline quint16 peek16(const char* p) { return qFromLittleEndian<quint16>(p); }
inline quint32 peek32(const char* p) { return qFromLittleEndian<quint32>(p); }

class ByteReader {
public:
    ByteReader(const char* data, qsizetype size) : m_data(data), m_size(size) {}
    explicit ByteReader(const QByteArray& b) : m_data(b.constData()), m_size(b.size()) {}

    qsizetype pos() const { return m_pos; }
    qsizetype size() const { return m_size; }
    qsizetype left() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }
    void seek(qsizetype pos)
    {
        if (pos < 0 || pos > m_size)
            throw XlsError(XlsError::Damaged);
        m_pos = pos;
    }
    void skip(qsizetype n) { need(n); }
    quint8 u8() { return quint8(m_data[need(1)]); }
    quint16 u16() { return peek16(m_data + need(2)); }
    quint32 u32() { return peek32(m_data + need(4)); }
    double f64()
    {
        const quint64 bits = qFromLittleEndian<quint64>(m_data + need(8));
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    QByteArray bytes(qsizetype n)
    {
        const qsizetype at = need(n);
        return QByteArray(m_data + at, n);
    }
    const char* raw(qsizetype n) { return m_data + need(n); }

private:
    // Claims n bytes at the current position and returns where they start.
    qsizetype need(qsizetype n)
    {
        if (n < 0 || n > m_size - m_pos)
            throw XlsError(XlsError::Damaged);
        const qsizetype at = m_pos;
        m_pos += n;
        return at;
    }

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

} // namespace platform::xls
