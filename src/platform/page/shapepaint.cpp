// How the shapes of a page draw themselves (see pagepainter.h for the conventions).
#include "platform/page/pagepainter.h"
#include "platform/page/shapes.h"
#include "platform/page/wincolor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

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
    if (m_picture.isNull())
        return;
    const QRectF box = rect.normalized();
    // The size the box takes on the device. A picture drawn much smaller than it is gets scaled
    // down first, averaging its pixels, so that thin lines and small writing stay whole.
    const QRectF onDevice = painter.transform().mapRect(box);
    const QSize target(std::max(1, int(std::lround(onDevice.width()))), std::max(1, int(std::lround(onDevice.height()))));
    if (target.width() >= m_picture.width() && target.height() >= m_picture.height()) {
        painter.drawImage(box, m_picture);
        return;
    }
    if (m_scaled.size() != target || m_scaled.isNull())
        m_scaled = m_picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(box, m_scaled);
}

void GroupShape::paint(QPainter& painter, const QRectF&, const PaintContext& context) const
{
    for (const auto& c : m_children)
        paintShape(painter, *c, context);
}

// ---- drawing margins ---------------------------------------------------------------------------

QMarginsF PageShape::drawingMargins() const { return QMarginsF(); }

QMarginsF TextBaseShape::drawingMargins() const
{
    // Glyphs overhang their advance (italics, accents); a text in a fixed box that is too small for
    // it runs out of the box to the side of its alignment and below.
    const double overhang = m_fontHeight * 0.3;
    double sideways = 0, below = 0;
    if (!m_autoSize) {
        const QSizeF natural = naturalSize();
        sideways = std::max(0.0, natural.width() - double(docWidth()));
        below = std::max(0.0, natural.height() - double(docHeight()));
    }
    return QMarginsF(overhang + sideways, overhang, overhang + sideways, overhang + below);
}

QMarginsF PolygonShape::drawingMargins() const
{
    // The outline is centred on the edge; a mitred corner reaches further out than half the width.
    const double reach = double(m_outlineWidth);
    return QMarginsF(reach, reach, reach, reach);
}

QMarginsF LineShape::drawingMargins() const
{
    const double reach = double(m_lineWidth);
    return QMarginsF(reach, reach, reach, reach);
}

QMarginsF GroupShape::drawingMargins() const
{
    QMarginsF widest;
    for (const auto& c : m_children) {
        const QMarginsF m = c->drawingMargins();
        widest = QMarginsF(std::max(widest.left(), m.left()), std::max(widest.top(), m.top()),
                           std::max(widest.right(), m.right()), std::max(widest.bottom(), m.bottom()));
    }
    return widest;
}

} // namespace platform
