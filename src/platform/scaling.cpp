#include "platform/scaling.h"

#include "platform/stringgrid.h"

#include <QPair>
#include <QWidget>

namespace platform {

namespace {
int scaled(int value, int numerator, int denominator)
{
    return int(qint64(value) * numerator / denominator);
}

void scaleFixedSize(QWidget* widget, int numerator, int denominator)
{
    const QSize min = widget->minimumSize();
    const QSize max = widget->maximumSize();
    if (min.width() > 0 && min.width() == max.width())
        widget->setFixedWidth(scaled(min.width(), numerator, denominator));
    if (min.height() > 0 && min.height() == max.height())
        widget->setFixedHeight(scaled(min.height(), numerator, denominator));
}

// Fixed sizes and the grids' geometry (with the grids' own fonts when fonts says so).
void scaleSizes(const QList<QWidget*>& widgets, int numerator, int denominator, StringGrid::ScaleFonts fonts)
{
    for (QWidget* widget : widgets) {
        scaleFixedSize(widget, numerator, denominator);
        if (auto* grid = qobject_cast<StringGrid*>(widget))
            grid->scaleBy(numerator, denominator, fonts);
    }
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

void scaleWidgetTree(QWidget* root, int numerator, int denominator)
{
    if (!root || numerator == denominator || denominator <= 0)
        return;
    // Every control with a font of its own gets its shown font at the scaled size, taken before
    // anything changed, so a font that followed its parent's size is not scaled twice; the
    // others follow the scaled window font.
    QList<QPair<QWidget*, QFont>> ownFonts;
    const QList<QWidget*> children = root->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (child->testAttribute(Qt::WA_SetFont))
            ownFonts.append({child, scaledFont(child->font(), numerator, denominator)});
    root->setFont(scaledFont(root->font(), numerator, denominator));
    for (const auto& [child, font] : ownFonts)
        child->setFont(font);
    scaleSizes(children, numerator, denominator, StringGrid::ScaleFonts::Yes);
}

void scaleWidgetSizes(QWidget* root, int numerator, int denominator)
{
    if (!root || numerator == denominator || denominator <= 0)
        return;
    scaleSizes(root->findChildren<QWidget*>(), numerator, denominator, StringGrid::ScaleFonts::No);
}

} // namespace platform
