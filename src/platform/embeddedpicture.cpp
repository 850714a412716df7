#include "platform/embeddedpicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace platform {

QByteArray bmpFileOfDib(const QByteArray& dib)
{
    if (dib.size() < 40)
        return QByteArray();
    const quint32 headerSize = qFromLittleEndian<quint32>(dib.constData());
    const quint16 bits = qFromLittleEndian<quint16>(dib.constData() + 14);
    const quint32 compression = qFromLittleEndian<quint32>(dib.constData() + 16);
    quint32 colours = qFromLittleEndian<quint32>(dib.constData() + 32);
    if (colours == 0 && bits <= 8)
        colours = 1u << bits;
    const quint32 masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    const quint64 offset = 14 + quint64(headerSize) + masks + quint64(colours) * 4;
    if (headerSize < 12 || offset > quint64(dib.size()) + 14)
        return QByteArray();
    QByteArray bmp("BM");
    bmp.resize(14);
    qToLittleEndian(quint32(14 + dib.size()), bmp.data() + 2);
    qToLittleEndian(quint32(0), bmp.data() + 6);
    qToLittleEndian(quint32(offset), bmp.data() + 10);
    return bmp + dib;
}

QSize PictureDecoder::pixelsForTwips(QSize sizeTwips)
{
    auto pixels = [](int twips) {
        return int(std::clamp<qint64>(std::llround(double(std::max(twips, 0)) * kPictureDotsPerInch / 1440), 1, 1 << 20));
    };
    return QSize(pixels(sizeTwips.width()), pixels(sizeTwips.height()));
}

PictureDecoder::Result PictureDecoder::decode(const QByteArray& data, const char* format, QSize atMost, QImage& image)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format ? QByteArray(format) : QByteArray());
    reader.setAutoTransform(false);
    // The size as stored, from the picture's header alone.
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return Result::Unreadable;
    if (qint64(stored.width()) * stored.height() > kLargestStoredPicturePixels)
        return Result::TooLarge;
    QSize target = stored;
    if (!atMost.isEmpty() && (stored.width() > atMost.width() || stored.height() > atMost.height()))
        target = stored.scaled(atMost, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const qint64 pixels = qint64(target.width()) * target.height();
    const qint64 storedPixels = qint64(stored.width()) * stored.height();
    if (pixels > m_left || storedPixels > m_storedLeft)
        return Result::OverBudget;
    // Decoding at the stored size may take a moment the memory of the stored picture (up to 8
    // bytes a pixel) before it is scaled down. Only JPEG decodes at a smaller size directly (the
    // other readers scale after decoding, each with its own idea of the picture's resolution).
    reader.setAllocationLimit(int(kLargestStoredPicturePixels * 8 / (1024 * 1024)) + 1);
    if (target != stored && reader.format() == "jpeg")
        reader.setScaledSize(target);
    QImage read = reader.read();
    if (read.isNull())
        return Result::Unreadable;
    if (read.size() != target)
        read = read.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (read.depth() > 32)
        read = read.convertToFormat(read.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Fewer pixels over the same inches: the picture keeps its natural size.
    if (target != stored) {
        read.setDotsPerMeterX(std::max(1, int(std::lround(double(read.dotsPerMeterX()) * target.width() / stored.width()))));
        read.setDotsPerMeterY(std::max(1, int(std::lround(double(read.dotsPerMeterY()) * target.height() / stored.height()))));
    }
    m_left -= pixels;
    m_storedLeft -= storedPixels;
    image = read;
    return Result::Decoded;
}

} // namespace platform
