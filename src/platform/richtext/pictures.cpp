/*
 * Puts images into Qt text documents as named image resources and reads them back. insertPicture
 * registers the image under a fresh name and inserts an image format that carries that name and
 * its size converted from twips. pictureOf looks the name up again, and pictureSize converts the
 * size back to twips.
 */
#include "platform/richtext/pictures.h"

#include "platform/errors.h"
#include "platform/picturefile.h"
#include "platform/richtext/units.h"

#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <atomic>
#include <cmath>

namespace platform {

namespace {
// Numbers the resource names. One counter serves every document in the process, so each inserted
// picture gets a name of its own.
std::atomic<int> g_nextPicture{1};
}

QSize naturalPictureSize(const QImage& image)
{
    // An image without a resolution counts as 96 dpi, about 3779.5 dots per metre. Example: 192
    // pixels at that resolution are 2 inches, which is 2880 twips at 1440 twips per inch.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    return QSize(int(std::lround(image.width() / dpmX / 0.0254 * kTwipsPerInch)),
                 int(std::lround(image.height() / dpmY / 0.0254 * kTwipsPerInch)));
}

bool insertPicture(QTextCursor& cursor, const QImage& image, QSize sizeTwips)
{
    if (image.isNull() || !cursor.document())
        return false;
    if (sizeTwips.isEmpty())
        sizeTwips = naturalPictureSize(image);
    const QString name = QStringLiteral("kontavo-picture-%1").arg(g_nextPicture++);
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(twipsToFormat(sizeTwips.width()));
    format.setHeight(twipsToFormat(sizeTwips.height()));
    cursor.insertImage(format);
    return true;
}

void insertPictureFile(QTextCursor& cursor, const QString& fileName, int maxWidthTwips)
{
    const QImage image = readPictureFile(fileName);
    QSize size = naturalPictureSize(image);
    // Example: a natural size of 12000 x 6000 with a limit of 9000 becomes 9000 x 4500, with the
    // height rounded.
    if (maxWidthTwips > 0 && size.width() > maxWidthTwips && size.width() > 0)
        size = QSize(maxWidthTwips, int(std::lround(double(size.height()) * maxWidthTwips / size.width())));
    insertPicture(cursor, image, size);
}

QImage pictureOf(const QTextDocument* document, const QTextImageFormat& format)
{
    // The resource may be held as an image, a pixmap or encoded bytes, and each form is converted.
    // Anything else gives a null image.
    const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (resource.canConvert<QImage>())
        return resource.value<QImage>();
    if (resource.canConvert<QPixmap>())
        return resource.value<QPixmap>().toImage();
    if (resource.canConvert<QByteArray>())
        return QImage::fromData(resource.toByteArray());
    return QImage();
}

QSize pictureSize(const QTextImageFormat& format)
{
    return QSize(int(std::lround(formatToTwips(format.width()))), int(std::lround(formatToTwips(format.height()))));
}

} // namespace platform
