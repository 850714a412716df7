#pragma once
// Fonts of text shapes: font style flags, alignment, and the one place that turns a font height
// in millimetres into a QFont for a paint device, so that measuring and painting agree.
//
// Fonts are never resolved through a painter scaled to millimetres (Qt would round the size to
// whole device pixels of the scaled device, about 13 % too large at 1 unit = 1 mm). The size is
// given to the font in the device's own units instead.
#include <QFlags>
#include <QFont>
#include <QSizeF>
#include <QStringList>

class QPaintDevice;
class QPainterPath;

namespace platform {

// The font style of a text shape, a set of flags. As a small integer: bold bit 0, italic bit 1,
// underline bit 2, strike-out bit 3.
enum class FontStyleFlag { Bold = 0x1, Italic = 0x2, Underline = 0x4, StrikeOut = 0x8 };
Q_DECLARE_FLAGS(FontStyle, FontStyleFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyle)

// Horizontal alignment of the lines of a text shape in its box.
enum class TextAlignment { Left = 0, Right = 1, Center = 2 };

// A font of the family, the style and the height (em size) in millimetres, for a device on which
// one millimetre is dotsPerMm device units. No hinting, so that sizes scale evenly.
QFont pageFont(const QString& family, double heightMm, FontStyle style, double dotsPerMm,
               const QPaintDevice* device);

// The lines of a text: CR LF, LF and CR each end a line; an empty text is one empty line.
QStringList textLines(const QString& text);

// The size in millimetres a text takes in the font: the widest line's advance, and the height of
// its lines (one line's height plus one line spacing per further line). Measured at a fixed
// reference resolution, so the result does not depend on the screen.
QSizeF measureText(const QString& text, const QString& family, double heightMm, FontStyle style);

// The outline of a text in the font, in millimetres: the lines left-aligned one below the other,
// the top of the first line at y = 0 (the same lines and spacing as measureText()).
QPainterPath textOutline(const QString& text, const QString& family, double heightMm, FontStyle style);

} // namespace platform
