#pragma once
// Scaling a window's controls by a ratio, as a window designed for one screen size is fitted to
// another: fonts, fixed sizes and the grids' column widths and row heights.

#include <QFont>

class QWidget;

namespace platform {

// Scales the font of root and of every control below it that has a font of its own, every fixed
// width and height, and the string grids' geometry by numerator : denominator. Layouts take care
// of positions.
void scaleWidgetTree(QWidget* root, int numerator, int denominator);

// Every fixed width and height below root and the string grids' geometry, but no font: for a
// window that took its scaled font before its controls were made (they are made at it, and
// changing the font of a whole window afterwards costs more than making it).
void scaleWidgetSizes(QWidget* root, int numerator, int denominator);

// font at numerator : denominator of its size.
QFont scaledFont(QFont font, int numerator, int denominator);

} // namespace platform
