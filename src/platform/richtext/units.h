#pragma once
// Units of the rich-text layer. Page geometry is kept in twips (1/1440 inch, 1/20 point); the
// documents are laid out on a device of 1440 dots per inch, so layout coordinates are twips too.
// Lengths inside Qt's text formats (margins, indents, line heights, column widths, picture
// sizes) are given in pixels of 1/96 inch, which the layout scales to its device: one such pixel
// is 15 twips.
#include <QtGlobal>

namespace platform {

constexpr int kTwipsPerInch = 1440;
constexpr double kTwipsPerFormatPixel = 15.0;

// Centimetres to twips as the program rounds them: Round(cm x 566.929).
int cmToTwips(double cm);

// The Windows MulDiv: a * b / c, rounded to the nearest whole number (halves away from zero);
// -1 when c is 0.
int mulDiv(int a, int b, int c);

// A length in twips inside a text format (see above), and back.
inline qreal twipsToFormat(qreal twips) { return twips / kTwipsPerFormatPixel; }
inline qreal formatToTwips(qreal formatLength) { return formatLength * kTwipsPerFormatPixel; }

} // namespace platform
