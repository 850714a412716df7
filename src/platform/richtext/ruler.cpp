/*
 * Paints a ruler from geometry pushed in through setGeometryValues: a grey band for the page,
 * white between its margins, ticks and centimetre numbers on top. Every position is twips mapped
 * to pixels as origin plus twips times scale.
 */
#include "platform/richtext/ruler.h"

#include <QPainter>
#include <cmath>

namespace platform {

Ruler::Ruler(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation)
{
    // The opaque-paint promise holds because paintEvent fills the whole rect before drawing
    // anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize Ruler::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(200, kThickness) : QSize(kThickness, 200);
}

void Ruler::setGeometryValues(double origin, double scale, int pageLength, int marginStart, int marginEnd)
{
    // Identical values return early, so repeated calls from layout trigger no repaint.
    if (origin == m_origin && scale == m_scale && pageLength == m_length && marginStart == m_marginStart
        && marginEnd == m_marginEnd)
        return;
    m_origin = origin;
    m_scale = scale;
    m_length = pageLength;
    m_marginStart = marginStart;
    m_marginEnd = marginEnd;
    update();
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int thick = horizontal ? height() : width();
    p.fillRect(rect(), QColor(200, 200, 200));
    auto span = [&](double from, double to, const QColor& color) {
        // Converts twips to pixels; the band is inset 3 pixels from both long edges of the ruler.
        const double a = m_origin + from * m_scale, b = m_origin + to * m_scale;
        const QRectF r = horizontal ? QRectF(a, 3, b - a, thick - 6) : QRectF(3, a, thick - 6, b - a);
        p.fillRect(r, color);
    };
    span(0, m_length, QColor(170, 170, 170));
    span(m_marginStart, m_length - m_marginEnd, Qt::white);

    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(QColor(60, 60, 60));
    // A quarter centimetre in twips, using 566.929 twips per centimetre as cmToTwips does; the
    // default page of 11906 twips gives 84 steps, hence 21 numbers.
    const double quarter = 566.929 / 4;
    const int steps = int(m_length / quarter);
    for (int i = 1; i <= steps; ++i) {
        const double pos = m_origin + i * quarter * m_scale;
        const double centimetre = quarter * 4 * m_scale;
        const double room = horizontal ? 14 : 20;
        if (i % 4 == 0) {
            // Numbers thin out when a centimetre is narrower than a label needs: at scale 1/60 a
            // centimetre is 9.45 pixels, under 14 but twice that is not, so every second number
            // shows on a horizontal ruler.
            const int every = centimetre >= room ? 1 : centimetre * 2 >= room ? 2 : 5;
            if ((i / 4) % every == 0) {
                const QString label = QString::number(i / 4);
                const QRectF box = horizontal ? QRectF(pos - 10, 0, 20, thick) : QRectF(0, pos - 6, thick, 12);
                p.drawText(box, Qt::AlignCenter, label);
            }
        } else if (quarter * m_scale >= 5) {
            const double len = i % 2 == 0 ? 6 : 3;
            if (horizontal)
                p.drawLine(QPointF(pos, thick / 2.0 - len / 2), QPointF(pos, thick / 2.0 + len / 2));
            else
                p.drawLine(QPointF(thick / 2.0 - len / 2, pos), QPointF(thick / 2.0 + len / 2, pos));
        }
    }
}

} // namespace platform
