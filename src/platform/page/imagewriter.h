#pragma once
// Pictures of pages: a page painted to fill a picture of a given pixel size, and the image writer
// that picks the file format by the file name's extension (case ignored):
//   ".bmp", ".dib"           Windows bitmap, 32 bits per pixel, uncompressed
//   ".jpg", ".jp", ".jpeg"   JPEG at quality 90, from the 24-bit picture
//   any other                nothing is written: KontavoError "Cannot save format "<ext>""
//                            with the extension as typed, dot included
// Files are written beside the target and moved into place (safefile.h), so a failed write leaves
// no half-written file under the target's name.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

class Page;

// The size in pixels of a page rendered at dotsPerMm: width and height in millimetres times
// dotsPerMm, each rounded to the nearest whole pixel with halves to the even neighbour
// (210.3 mm at 5 dots per millimetre gives 1052). At least one pixel each way.
QSize renderedPixelSize(float widthMm, float heightMm, double dotsPerMm);

// The page painted onto a white 24-bit picture of the given size, scaled to fill it.
QImage renderPageToSize(const Page& page, const QSize& pixels);

enum class ImageFileFormat { Unknown, Bitmap, Jpeg };
ImageFileFormat imageFileFormat(const QString& fileName);
// The format of a file name; raises "Cannot save format "<ext>"" for one the writer cannot write.
ImageFileFormat requireImageFileFormat(const QString& fileName);

// A Windows bitmap file of the picture: BITMAPFILEHEADER and BITMAPINFOHEADER (40 bytes), 32 bits
// per pixel, BI_RGB, rows bottom-up, pixels blue, green, red and a fourth byte 255.
QByteArray windowsBitmap32(const QImage& picture);

// The picture as a JPEG file at the quality (0..100).
QByteArray jpegFile(const QImage& picture, int quality = 90);

// Writes the picture to fileName in the format its extension selects (see above). A null picture
// (one too large to be made) raises KontavoError and writes nothing.
void writeImageFile(const QString& fileName, const QImage& picture);

} // namespace platform
