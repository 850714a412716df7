#pragma once
// Scaling a window's controls by a ratio, as a window designed for one screen size is fitted to
// another: fonts, fixed sizes and the grids' column widths and row heights.

class QWidget;

namespace platform {

// Scales the font of root and of every control below it that has a font of its own, every fixed
// width and height, and the string grids' geometry by numerator : denominator. Layouts take care
// of positions.
void scaleWidgetTree(QWidget* root, int numerator, int denominator);

} // namespace platform
