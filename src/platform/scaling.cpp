/*
 * Scales a widget tree by the ratio numerator/denominator: each descendant's fixed width or height
 * is rescaled, string grids scale themselves, and scaledFont scales a font alone; an equal ratio
 * or a denominator of zero or less changes nothing.
 */
#include "platform/scaling.h"

#include "platform/stringgrid.h"

#include <QWidget>

namespace platform {

namespace {
int scaled(int value, int numerator, int denominator)
{
    // The product is taken in 64 bits so large sizes cannot overflow; the result truncates, e.g.
    // 10 * 2 / 3 gives 6.
    return int(qint64(value) * numerator / denominator);
}

void scaleFixedSize(QWidget* widget, int numerator, int denominator)
{
    const QSize min = widget->minimumSize();
    const QSize max = widget->maximumSize();
    // Only a dimension whose minimum equals its maximum and is positive counts as fixed.
    if (min.width() > 0 && min.width() == max.width())
        widget->setFixedWidth(scaled(min.width(), numerator, denominator));
    if (min.height() > 0 && min.height() == max.height())
        widget->setFixedHeight(scaled(min.height(), numerator, denominator));
}

} // namespace

QFont scaledFont(QFont font, int numerator, int denominator)
{
    if (numerator == denominator || denominator <= 0)
        return font;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * numerator / denominator);
    else if (font.pixelSize() > 0)
        font.setPixelSize(scaled(font.pixelSize(), numerator, denominator));
    return font;
}

void scaleWidgetSizes(QWidget* root, int numerator, int denominator)
{
    if (!root || numerator == denominator || denominator <= 0)
        return;
    // Every descendant is visited, but root's own size is left as it is.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        scaleFixedSize(widget, numerator, denominator);
        if (auto* grid = qobject_cast<StringGrid*>(widget))
            grid->scaleBy(numerator, denominator);
    }
}

} // namespace platform
