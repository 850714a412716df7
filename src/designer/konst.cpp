#include "designer/konst.h"

#include "platform/page/shapekinds.h"
#include "platform/page/wincolor.h"
#include "shared/rounding.h"

#include <QJsonObject>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

Qt::PenStyle penStyle(quint8 style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine; // solid and inside the frame
    }
}

Qt::BrushStyle brushStyle(quint8 style)
{
    switch (style) {
    case 1: return Qt::NoBrush;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::FDiagPattern;
    case 5: return Qt::BDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// A line of one-pixel width on whole pixels from a to b, the way a canvas draws it: each step
// goes one pixel along the longer axis, the other coordinate rounded to the nearest pixel; the
// end point itself is left out.
void drawPixelLine(QPainter& canvas, QPoint a, QPoint b)
{
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int k = 0; k < steps; ++k) {
        // a + (b - a) * k / steps, rounded with halves away from a
        const auto along = [&](int start, int delta) {
            const int twice = 2 * delta * k;
            const int q = (std::abs(twice) + steps) / (2 * steps);
            return start + (twice < 0 ? -q : q);
        };
        canvas.drawPoint(along(a.x(), dx), along(a.y(), dy));
    }
}

// Whether whole pixels of the figure are whole pixels of the device: the shape is not turned or
// scaled. A turned shape is drawn by Qt's own lines.
bool onWholePixels(const QPainter& canvas)
{
    return canvas.transform().type() <= QTransform::TxTranslate;
}

// Whether the pen is one solid pixel wide on whole pixels: then the canvas's own lines are drawn.
bool pixelPen(const QPainter& canvas)
{
    return canvas.pen().width() <= 1 && canvas.pen().style() == Qt::SolidLine && onWholePixels(canvas);
}

// A line from a to b without its end point, in the painter's pen.
void drawCanvasLine(QPainter& canvas, QPoint a, QPoint b)
{
    if (canvas.pen().style() == Qt::NoPen || a == b)
        return;
    if (pixelPen(canvas)) {
        drawPixelLine(canvas, a, b);
        return;
    }
    canvas.drawLine(a, b);
}

// A polygon filled with the painter's brush and outlined with its pen: every edge a canvas line
// from its corner to the next, so the outline runs through every corner pixel.
void drawFilledPolygon(QPainter& canvas, const QPolygon& polygon)
{
    const QPen pen = canvas.pen();
    canvas.setPen(Qt::NoPen);
    canvas.drawPolygon(polygon);
    canvas.setPen(pen);
    if (pen.style() == Qt::NoPen)
        return;
    if (!pixelPen(canvas)) {
        const QBrush brush = canvas.brush();
        canvas.setBrush(Qt::NoBrush);
        canvas.drawPolygon(polygon);
        canvas.setBrush(brush);
        return;
    }
    for (int i = 0; i < polygon.size(); ++i)
        drawCanvasLine(canvas, polygon[i], polygon[(i + 1) % polygon.size()]);
}

} // namespace

TmyCustomShape::TmyCustomShape() = default;

QMarginsF TmyCustomShape::ComputeCurbs() const
{
    const double margin = (PenWidth + 1) / 0.5;
    return QMarginsF(margin, margin, margin, margin);
}

QRect TmyCustomShape::pixelBox(const QRectF& rect)
{
    const int L = int(std::lround(rect.left()));
    const int T = int(std::lround(rect.top()));
    const int R = int(std::lround(rect.right()));
    const int B = int(std::lround(rect.bottom()));
    return QRect(QPoint(L, T), QSize(R - L, B - T));
}

void TmyCustomShape::paint(QPainter& painter, const QRectF& rect, const platform::PaintContext&) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(platform::fromWinColor(PenColor));
    pen.setWidth(PenWidth);
    pen.setStyle(penStyle(PenStyle));
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(QBrush(platform::fromWinColor(BrushColor), brushStyle(BrushStyle)));
    const QRect box = pixelBox(rect);
    PaintOnCanvas(painter, box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    painter.restore();
}

void TmyCustomShape::PaintOnCanvas(QPainter&, int, int, int, int) const {}

QPolygon TmyTriangleShape::points(int L, int T, int R, int B)
{
    return QPolygon({QPoint(L, B - 1), QPoint(R - 1, B - 1), QPoint((L + R) / 2, T)});
}

void TmyTriangleShape::PaintOnCanvas(QPainter& canvas, int L, int T, int R, int B) const
{
    drawFilledPolygon(canvas, points(L, T, R, B));
}

QPolygon TmyPentagonShape::points(int L, int T, int R, int B)
{
    const int W = R - L, H = B - T;
    const int shoulder = T + shared::roundHalfEven(H * 0.45);
    return QPolygon({QPoint(L + shared::roundHalfEven(W * 0.22), B - 1),
                     QPoint(L + shared::roundHalfEven(W * 0.78), B - 1), QPoint(R - 1, shoulder),
                     QPoint((L + R) / 2, T), QPoint(L, shoulder)});
}

void TmyPentagonShape::PaintOnCanvas(QPainter& canvas, int L, int T, int R, int B) const
{
    drawFilledPolygon(canvas, points(L, T, R, B));
}

void TmyLineShape::PaintOnCanvas(QPainter& canvas, int L, int T, int R, int B) const
{
    drawCanvasLine(canvas, QPoint(L, T), QPoint(R, B));
}

// ---- design files ------------------------------------------------------------------------------

QString TmyTriangleShape::kind() const { return QStringLiteral("mytriangle"); }
QString TmyPentagonShape::kind() const { return QStringLiteral("mypentagon"); }
QString TmyLineShape::kind() const { return QStringLiteral("myline"); }

void TmyCustomShape::writeProperties(QJsonObject& out, bool withPicture) const
{
    PageShape::writeProperties(out, withPicture);
    out.insert(QStringLiteral("penWidth"), PenWidth);
    out.insert(QStringLiteral("penStyle"), int(PenStyle));
    out.insert(QStringLiteral("penColor"), PenColor);
    out.insert(QStringLiteral("brushStyle"), int(BrushStyle));
    out.insert(QStringLiteral("brushColor"), BrushColor);
}

void TmyCustomShape::readProperties(const QJsonObject& in)
{
    PageShape::readProperties(in);
    const auto number = [&in](const char* key, int current) {
        const QJsonValue v = in.value(QLatin1String(key));
        return v.isDouble() ? v.toInt(current) : current;
    };
    PenWidth = std::clamp(number("penWidth", PenWidth), 0, 1000);
    PenStyle = quint8(std::clamp(number("penStyle", PenStyle), 0, 6));
    PenColor = number("penColor", PenColor);
    BrushStyle = quint8(std::clamp(number("brushStyle", BrushStyle), 0, 7));
    BrushColor = number("brushColor", BrushColor);
    notifyChanged();
}

void registerOwnShapeKinds()
{
    platform::registerShapeKind("mytriangle", [] { return std::make_unique<TmyTriangleShape>(); });
    platform::registerShapeKind("mypentagon", [] { return std::make_unique<TmyPentagonShape>(); });
    platform::registerShapeKind("myline", [] { return std::make_unique<TmyLineShape>(); });
}
