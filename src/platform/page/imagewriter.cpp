/*
 * Renders pages into pictures of a fixed pixel size and writes pictures to disk as uncompressed
 * 32-bit Windows bitmaps or as JPEG, choosing the format from the file name's extension.
 * renderedPixelSize turns a page size in millimetres into pixels, and renderPageToSize then paints
 * the page scaled into that size. writeImageFile checks the extension first, refuses a null
 * picture, builds the whole file in memory with windowsBitmap32 or jpegFile, and only then hands
 * the bytes to writeFileSafely.
 */
#include "platform/page/imagewriter.h"

#include "platform/errors.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"
#include "platform/safefile.h"
#include "shared/rounding.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Both helpers overwrite bytes inside an array that is already sized and do not append, so the
// offset must leave room for 2 or 4 bytes.
void putU16(QByteArray& bytes, int offset, quint16 value) { qToLittleEndian(value, bytes.data() + offset); }
void putU32(QByteArray& bytes, int offset, quint32 value) { qToLittleEndian(value, bytes.data() + offset); }

// The extension of a file name as typed, with its dot ("" without one).
QString extensionOf(const QString& fileName)
{
    // fileName() drops the directories first, so a dot in a folder name such as "out.d/page" is
    // not taken as an extension: "Seite.JPG" gives ".JPG" with its case kept, and "page" gives an
    // empty string.
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

QSize renderedPixelSize(float widthMm, float heightMm, double dotsPerMm)
{
    // Example: 297 mm at 150/25.4 dots per millimetre is 1753.94, which rounds to 1754. The max(1,
    // …) keeps a tiny or zero-sized page from producing an empty size.
    return QSize(std::max(1, shared::roundHalfEven(double(widthMm) * dotsPerMm)),
                 std::max(1, shared::roundHalfEven(double(heightMm) * dotsPerMm)));
}

QImage renderPageToSize(const Page& page, const QSize& pixels)
{
    QImage image(pixels, QImage::Format_RGB888);
    image.fill(Qt::white);
    // A page without a positive size would divide by zero below, so it comes back blank and white
    // but still at the requested size.
    if (page.width() <= 0 || page.height() <= 0)
        return image;
    // Pixels per millimetre times 1000 gives dots per metre, which windowsBitmap32 later copies
    // into the bitmap header; 1754 px over 297 mm gives 5906.
    image.setDotsPerMeterX(int(std::lround(pixels.width() / double(page.width()) * 1000)));
    image.setDotsPerMeterY(int(std::lround(pixels.height() / double(page.height()) * 1000)));
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    // One scale for the page; a page whose sides round differently is stretched by the small
    // rest in one direction.
    const double sx = pixels.width() / double(page.width());
    const double sy = pixels.height() / double(page.height());
    // sx becomes the paint scale on both axes, and only y gets the extra factor. Example: 210.3 ×
    // 297 mm at 5 dots/mm gives 1052 × 1485 px, so sx is about 5.0024, sy is 5.0, and y is shrunk
    // by about 0.9995.
    if (sx != sy)
        painter.scale(1.0, sy / sx);
    paintPage(painter, page, paintContext(sx));
    return image;
}

ImageFileFormat imageFileFormat(const QString& fileName)
{
    // Only the last dot counts, so "bild.tar.jpg" is read as JPEG.
    const QString ext = extensionOf(fileName).toLower();
    if (ext == QLatin1String(".bmp") || ext == QLatin1String(".dib"))
        return ImageFileFormat::Bitmap;
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jp") || ext == QLatin1String(".jpeg"))
        return ImageFileFormat::Jpeg;
    return ImageFileFormat::Unknown;
}

QByteArray windowsBitmap32(const QImage& picture)
{
    // In RGB32 every pixel is one 32-bit value, so each row is width × 4 bytes, already a multiple
    // of four, and the rows need no padding.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const quint32 rowBytes = quint32(width) * 4;
    // The 14-byte file header and the 40-byte info header come first, with no palette, so the
    // pixels start right after them.
    const quint32 dataOffset = 14 + 40;
    const quint32 imageBytes = rowBytes * quint32(height);
    // The array starts zero-filled, so every header field not set below, such as the reserved
    // bytes and the colour counts, stays zero.
    QByteArray bytes(int(dataOffset + imageBytes), '\0');
    // BITMAPFILEHEADER
    bytes[0] = 'B';
    bytes[1] = 'M';
    // This is the file size: a 100 × 50 picture gives 54 + 100 × 4 × 50 = 20054 bytes.
    putU32(bytes, 2, dataOffset + imageBytes);
    putU32(bytes, 10, dataOffset);
    // BITMAPINFOHEADER
    putU32(bytes, 14, 40);
    putU32(bytes, 18, quint32(width));
    putU32(bytes, 22, quint32(height)); // positive: rows bottom-up
    putU16(bytes, 26, 1);               // planes
    putU16(bytes, 28, 32);              // bits per pixel
    putU32(bytes, 30, 0);               // BI_RGB
    putU32(bytes, 34, imageBytes);
    // 3780 dots per metre, about 96 dots per inch, is used when the picture carries no positive
    // resolution.
    const auto dotsPerMetre = [](int value) { return quint32(value > 0 ? value : 3780); };
    putU32(bytes, 38, dotsPerMetre(image.dotsPerMeterX()));
    putU32(bytes, 42, dotsPerMetre(image.dotsPerMeterY()));
    char* out = bytes.data() + dataOffset;
    // A positive height in the header means the rows are stored bottom-up, so the last scan line
    // is written first.
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            *out++ = char(qBlue(line[x]));
            *out++ = char(qGreen(line[x]));
            *out++ = char(qRed(line[x]));
            *out++ = char(0xFF);
        }
    }
    return bytes;
}

QByteArray jpegFile(const QImage& picture, int quality)
{
    QByteArray bytes;
    // The buffer writes into bytes, so the encoded file is left there once write() succeeds.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // Converting to RGB888 drops any alpha channel before encoding. If writing fails, the message
    // carries QImageWriter's own error text.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888)))
        throw KontavoError(QStringLiteral("Das Bild kann nicht als JPEG geschrieben werden: %1")
                               .arg(writer.errorString()));
    return bytes;
}

ImageFileFormat requireImageFileFormat(const QString& fileName)
{
    const ImageFileFormat format = imageFileFormat(fileName);
    if (format == ImageFileFormat::Unknown)
        throw KontavoError(QStringLiteral("Cannot save format \"%1\"").arg(extensionOf(fileName)));
    return format;
}

void writeImageFile(const QString& fileName, const QImage& picture)
{
    // The extension is checked before the picture, so a bad name is reported even when the picture
    // is null.
    const ImageFileFormat format = requireImageFileFormat(fileName);
    // A picture too large to be made in memory is null: nothing to write.
    if (picture.isNull())
        throw KontavoError(QStringLiteral("Das Bild für \"%1\" ist zu groß und wird nicht geschrieben.").arg(fileName));
    // Both branches build the complete file in memory before anything touches the disk.
    if (format == ImageFileFormat::Bitmap)
        writeFileSafely(fileName, windowsBitmap32(picture));
    else
        writeFileSafely(fileName, jpegFile(picture));
}

} // namespace platform
