#include "platform/page/textfont.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <QTransform>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Reference device for measuring: 100 dots per millimetre.
constexpr double kReferenceDpm = 100.0;

const QImage& referenceDevice()
{
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(int(kReferenceDpm * 1000));
        img.setDotsPerMeterY(int(kReferenceDpm * 1000));
        return img;
    }();
    return image;
}

} // namespace

QFont pageFont(const QString& family, double heightMm, FontStyle style, double dotsPerMm,
               const QPaintDevice* device)
{
    QFont font(family);
    // Point sizes are resolved with the device's logical resolution; choose the size that gives
    // heightMm * dotsPerMm device units.
    const double dpi = device ? device->logicalDpiY() : 72.0;
    const double pixels = heightMm * dotsPerMm;
    font.setPointSizeF(std::max(pixels * 72.0 / dpi, 0.01));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(style.testFlag(FontStyleFlag::Bold));
    font.setItalic(style.testFlag(FontStyleFlag::Italic));
    font.setUnderline(style.testFlag(FontStyleFlag::Underline));
    font.setStrikeOut(style.testFlag(FontStyleFlag::StrikeOut));
    return font;
}

QStringList textLines(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

QSizeF measureText(const QString& text, const QString& family, double heightMm, FontStyle style)
{
    const QImage& device = referenceDevice();
    const QFontMetricsF metrics(pageFont(family, heightMm, style, kReferenceDpm, &device), &device);
    const QStringList lines = textLines(text);
    double width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const double height = metrics.height() + (lines.size() - 1) * metrics.lineSpacing();
    return QSizeF(width / kReferenceDpm, height / kReferenceDpm);
}

QPainterPath textOutline(const QString& text, const QString& family, double heightMm, FontStyle style)
{
    // Outlines are taken at a pixel size of its own (pixel sizes do not depend on any device's
    // resolution), fine enough that the rounding to whole pixels does not show.
    constexpr double kOutlineDpm = 1000.0;
    QFont font = pageFont(family, heightMm, style, kOutlineDpm, nullptr);
    font.setPixelSize(std::max(1, int(std::lround(heightMm * kOutlineDpm))));
    const QFontMetricsF metrics(font);
    QPainterPath path;
    double baseline = metrics.ascent();
    for (const QString& line : textLines(text)) {
        path.addText(QPointF(0, baseline), font, line);
        baseline += metrics.lineSpacing();
    }
    return QTransform::fromScale(1 / kOutlineDpm, 1 / kOutlineDpm).map(path);
}

} // namespace platform
