#pragma once
// Pictures in the text: stored as resources of the text block, shown at a size in twips.
#include <QImage>
#include <QSize>
#include <QString>

class QTextCursor;
class QTextDocument;
class QTextImageFormat;

namespace platform {

// The size a picture gives: its pixels at its own resolution (dots per metre), or at 96 dots per
// inch when it carries none; in twips.
QSize naturalPictureSize(const QImage& image);

// Inserts a picture at the cursor at sizeTwips (empty: the natural size). Returns false for a
// null image.
bool insertPicture(QTextCursor& cursor, const QImage& image, QSize sizeTwips = QSize());
// Loads a picture file and inserts it at its natural size, made narrower (keeping its ratio) when
// it is wider than maxWidthTwips (0: no limit). Throws FileOpenError when the file is missing or
// no picture.
void insertPictureFile(QTextCursor& cursor, const QString& fileName, int maxWidthTwips = 0);

// The picture behind an image format, and its shown size in twips.
QImage pictureOf(const QTextDocument* document, const QTextImageFormat& format);
QSize pictureSize(const QTextImageFormat& format);

} // namespace platform
