/*
 * Loads a picture file's bytes under a size cap and decodes them from memory, and checks a layout
 * file before it is read. The reader learns the dimensions from the header and refuses a picture
 * over kMaxPicturePixels before decoding any pixel. Contents that no reader recognises raise
 * KontavoError.
 */
#include "platform/picturefile.h"

#include "platform/errors.h"
#include "platform/regularfile.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

namespace platform {

namespace {

QImage readPictureBytes(const QByteArray& bytes, const QString& fileName)
{
    QByteArray data = bytes; // shared, not copied
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size(); // from the header, before any pixel is decoded
    // The product is taken in qint64, so 50000 × 50000 = 2.5e9 cannot overflow int. An invalid
    // size, from a header the reader cannot parse, skips this check and leaves the verdict to
    // read().
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) {
        const QLocale german(QLocale::German, QLocale::Germany);
        throw FileOpenError(fileName, QStringLiteral("Das Bild ist mit %1 × %2 Bildpunkten zu groß; "
                                                     "gelesen werden Bilder bis %3 Bildpunkte.")
                                          .arg(german.toString(size.width()), german.toString(size.height()),
                                               german.toString(kMaxPicturePixels)));
    }
    QImage picture = reader.read();
    if (picture.isNull())
        throw KontavoError(QStringLiteral("Das Bild \"%1\" kann nicht gelesen werden: Die Datei enthält kein Bild "
                                          "in einem bekannten Format.")
                               .arg(fileName));
    return picture;
}

} // namespace

QImage readPictureFile(const QString& path)
{
    return readPictureBytes(readRegularFile(path, kMaxPictureBytes), path);
}

void checkLayoutFile(const QString& path)
{
    // A missing file returns without error, so its layout reads as empty; only a file that exists
    // is opened and checked.
    if (!QFileInfo::exists(path))
        return;
    QFile file;
    openRegularFile(file, path, kMaxTextFileBytes);
}

} // namespace platform
