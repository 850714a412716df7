// How the shapes of a page draw themselves (see pagepainter.h for the conventions).
#include "platform/page/pagepainter.h"
#include "platform/page/shapes.h"
#include "platform/page/wincolor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace platform {

namespace {

// A pen width in painter units; never thinner than one unit, so that thin lines stay visible at
// small scales.
double penWidth(double mm, const PaintContext& context)
{
    return std::max(context.toDevice(mm), 1.0);
}

} // namespace

void TextShape::paint(QPainter& painter, const QRectF& rect, const PaintContext& context) const
{
    if (text().isEmpty())
        return;
    const QFont font = pageFont(fontName(), fontHeight(), fontStyle(), context.dotsPerMm,
                                painter.device());
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    painter.setPen(fromWinColor(fontColor()));
    double baseline = rect.top() + metrics.ascent();
    for (const QString& line : textLines(text())) {
        double x = rect.left();
        if (alignment() != TextAlignment::Left) {
            const double free = rect.width() - metrics.horizontalAdvance(line);
            x += alignment() == TextAlignment::Right ? free : free / 2;
        }
        painter.drawText(QPointF(x, baseline), line);
        baseline += metrics.lineSpacing();
    }
}

void PolygonShape::paint(QPainter& painter, const QRectF& rect, const PaintContext& context) const
{
    const QPainterPath path = figure(rect, context);
    if (m_useFill) {
        QColor fill = fromWinColor(m_fillColor);
        fill.setAlpha(m_fillAlpha);
        painter.fillPath(path, fill);
    }
    if (m_outlineWidth > 0) {
        QPen pen(fromWinColor(m_outlineColor), penWidth(m_outlineWidth, context));
        pen.setJoinStyle(Qt::MiterJoin);
        painter.strokePath(path, pen);
    }
}

QPainterPath RectangleShape::figure(const QRectF& rect, const PaintContext&) const
{
    QPainterPath path;
    path.addRect(rect.normalized());
    return path;
}

QPainterPath EllipseShape::figure(const QRectF& rect, const PaintContext&) const
{
    QPainterPath path;
    path.addEllipse(rect.normalized());
    return path;
}

QPainterPath RoundRectShape::figure(const QRectF& rect, const PaintContext& context) const
{
    const QRectF box = rect.normalized();
    const double rx = std::min(context.toDevice(m_cornerWidth), box.width()) / 2;
    const double ry = std::min(context.toDevice(m_cornerHeight), box.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(box, rx, ry);
    return path;
}

QPainterPath LineShape::figure(const QRectF& rect, const PaintContext&) const
{
    QPainterPath path(rect.topLeft());
    path.lineTo(rect.bottomRight());
    return path;
}

void LineShape::paint(QPainter& painter, const QRectF& rect, const PaintContext& context) const
{
    QPen pen(fromWinColor(fillColor()), penWidth(m_lineWidth, context));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(rect.topLeft(), rect.bottomRight());
}

void BitmapShape::paint(QPainter& painter, const QRectF& rect, const PaintContext&) const
{
    if (!m_picture.isNull())
        painter.drawImage(rect.normalized(), m_picture);
}

void GroupShape::paint(QPainter& painter, const QRectF&, const PaintContext& context) const
{
    for (const auto& c : m_children)
        paintShape(painter, *c, context);
}

} // namespace platform
