/*
 * Converts between Windows-1252 bytes and UTF-16 text using two lookups: kDecode gives each of the
 * 256 bytes its character, and byteFor searches the other way. Decoding takes one table look-up
 * per byte, with an SSE2 path that widens blocks of sixteen bytes below 0x80 directly. Encoding
 * writes one byte per UTF-16 unit and reports the first unit outside the code page. The QString
 * and QByteArray wrappers size their buffers to the input length before calling the pointer-based
 * functions, which need that many units of room.
 */
#include "platform/cp1252.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform {

namespace {
// Code points of the bytes 0x80..0x9F.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Returns the byte for c, or -1. Code points below 0x80 and from 0xA0 to 0xFF are their own byte;
// only the rest is searched in the 32-entry table, so a character found at kHigh[3] gives 0x83,
// and any surrogate gives -1.
int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

// Every byte's character, so that decoding is one look-up per byte.
struct DecodeTable {
    char16_t chars[256];
    constexpr DecodeTable() : chars()
    {
        for (int b = 0; b < 256; ++b)
            chars[b] = b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b);
    }
};
constexpr DecodeTable kDecode;

} // namespace

void decodeCp1252(QByteArrayView bytes, QChar* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen ASCII bytes at a time are widened as they are.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // A byte with its top bit set makes the mask non-zero; such a block goes through the table
        // byte by byte, because 0x80..0x9F do not map to their own value.
        if (_mm_movemask_epi8(chunk) != 0) {
            for (qsizetype k = i; k < i + 16; ++k)
                out[k] = QChar(kDecode.chars[in[k]]);
            continue;
        }
        // Interleaving with zero bytes turns each byte into the little-endian 16-bit unit of the
        // same value: the low eight bytes fill out[i..i+7], the high eight out[i+8..i+15].
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(chunk, zero));
    }
#endif
    for (; i < n; ++i)
        out[i] = QChar(kDecode.chars[in[i]]);
}

void decodeCp1252(QByteArrayView bytes, QString& text)
{
    text.resize(bytes.size());
    decodeCp1252(bytes, text.data());
}

QString fromCp1252(const QByteArray& bytes)
{
    QString text;
    decodeCp1252(bytes, text);
    return text;
}

qsizetype encodeCp1252(QStringView text, char* out)
{
    const char16_t* in = text.utf16();
    qsizetype firstBad = -1;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[i] = char(c);
            continue;
        }
        const int b = byteFor(c);
        // Only the first miss is kept; later misses still become '?'. For text whose units 2 and 5
        // are outside the code page, the result is 2 and both bytes are '?'.
        if (b < 0 && firstBad < 0)
            firstBad = i;
        out[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return firstBad;
}

void appendCp1252(QByteArray& bytes, QStringView text)
{
    const qsizetype start = bytes.size();
    // Grows by one byte per UTF-16 unit, so a surrogate pair becomes two '?' bytes.
    bytes.resize(start + text.size());
    (void)encodeCp1252(text, bytes.data() + start);
}

QString firstNonCp1252Character(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (byteFor(text.at(i).unicode()) < 0)
            return text.mid(i, text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1).toString();
    return QString();
}

QByteArray toCp1252(const QString& text)
{
    QByteArray bytes;
    appendCp1252(bytes, text);
    return bytes;
}

bool isCp1252Encodable(QChar c) { return byteFor(c.unicode()) >= 0; }

} // namespace platform
