#pragma once
// Pictures held inside a document or a workbook (PNG, JPEG, BMP, or a bitmap without its file
// header), decoded at the size they are drawn: never larger than that at kPictureDotsPerInch (nor
// than stored), and all pictures of one document together within kMostPicturePixels as decoded and
// kMostStoredPicturePixels as stored.
#include "platform/readlimits.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace platform {

// A device-independent bitmap without its file header, as a BMP file.
QByteArray bmpFileOfDib(const QByteArray& dib);

class PictureDecoder {
public:
    enum class Result {
        Decoded,
        Unreadable, // no picture Qt can read (damaged, or a kind the program does not show)
        TooLarge,   // stored larger than kLargestStoredPicturePixels
        OverBudget, // with the pictures decoded so far, more than the budget
    };

    explicit PictureDecoder(qint64 budgetPixels = kMostPicturePixels, qint64 storedPixels = kMostStoredPicturePixels)
        : m_left(budgetPixels), m_storedLeft(storedPixels)
    {
    }

    // Decodes data (format as Qt names it, or nullptr to let Qt tell) to at most atMost pixels,
    // keeping the picture's ratio and its natural size in inches (its dots per inch change); an
    // empty atMost means the size as stored. image is set only with Decoded.
    Result decode(const QByteArray& data, const char* format, QSize atMost, QImage& image);

    // The pixels a picture drawn over sizeTwips (1/1440 inch) is decoded to at most.
    static QSize pixelsForTwips(QSize sizeTwips);

    qint64 pixelsLeft() const { return m_left; }

private:
    qint64 m_left;
    qint64 m_storedLeft;
};

} // namespace platform
