#pragma once
// Scaling a window's controls by a ratio, as a window designed for one screen size is fitted to
// another: fonts, fixed sizes and the grids' column widths and row heights.

#include <QFont>

class QWidget;

namespace platform {

// Scales every fixed width and height below root and the string grids' geometry by numerator :
// denominator, but no font: the window takes its scaled font before its controls are made (they
// are made at it, and changing the font of a whole window afterwards costs more than making it).
// Layouts take care of positions.
void scaleWidgetSizes(QWidget* root, int numerator, int denominator);

// font at numerator : denominator of its size.
QFont scaledFont(QFont font, int numerator, int denominator);

} // namespace platform
