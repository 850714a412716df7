/*
 * Maps a workbook code page number to a QStringDecoder encoding name and decodes 8-bit text
 * through that decoder. When decoderName gives no name, or Qt cannot build a decoder for the name,
 * the text goes through fromCp1252 instead. The constructor chooses the path once, and decode
 * follows it on every call.
 */
#include "platform/xls/codepage.h"

#include "platform/cp1252.h"

#include <QByteArray>

namespace platform::xls {

namespace {
QByteArray decoderName(int codePage)
{
    switch (codePage) {
    case 367: return "US-ASCII";
    case 10000:
    case 32768: return "macintosh";
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1250:
    case 1251:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258: return "windows-" + QByteArray::number(codePage);
    case 437:
    case 720:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 858:
    case 860:
    case 861:
    case 862:
    case 863:
    case 864:
    case 865:
    case 866:
    case 869: return "IBM" + QByteArray::number(codePage);
    default: return QByteArray(); // 1252, 32769 and anything unknown
    }
}
} // namespace

CodePageDecoder::CodePageDecoder(int codePage) : m_codePage(codePage)
{
    const QByteArray name = decoderName(codePage);
    if (!name.isEmpty()) {
        m_decoder = QStringDecoder(name.constData());
        // A valid name that Qt does not support leaves the decoder invalid, so Windows-1252 is
        // used instead.
        m_cp1252 = !m_decoder.isValid();
    }
}

QString CodePageDecoder::decode(const char* bytes, qsizetype size)
{
    if (m_cp1252)
        return fromCp1252(QByteArray::fromRawData(bytes, size));
    // Each text is decoded on its own, so leftover state from an earlier call cannot change this
    // one.
    m_decoder.resetState();
    return m_decoder.decode(QByteArrayView(bytes, size));
}

} // namespace platform::xls
