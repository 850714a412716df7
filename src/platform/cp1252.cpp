#include "platform/cp1252.h"

namespace platform {

namespace {
// Code points of the bytes 0x80..0x9F.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}
} // namespace

void decodeCp1252(QByteArrayView bytes, QString& text)
{
    text.resize(bytes.size());
    QChar* out = text.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
}

QString fromCp1252(const QByteArray& bytes)
{
    QString text;
    decodeCp1252(bytes, text);
    return text;
}

void appendCp1252(QByteArray& bytes, QStringView text)
{
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size());
    char* out = bytes.data() + start;
    for (const QChar c : text) {
        const int b = byteFor(c.unicode());
        *out++ = static_cast<char>(b < 0 ? '?' : b);
    }
}

QByteArray toCp1252(const QString& text)
{
    QByteArray bytes;
    appendCp1252(bytes, text);
    return bytes;
}

bool isCp1252Encodable(QChar c) { return byteFor(c.unicode()) >= 0; }

} // namespace platform
