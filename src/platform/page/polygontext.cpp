/*
 * Turns a text into a filled outline bent by an effect. PolygonText::outline() takes the plain
 * glyph outline and lets the subclass's bend() deform it. It caches the result under a key built
 * from the text, font and effectKey(), so each setter only has to change its value and call
 * effectChanged(). mapPath() does the deforming for all three effects: it cuts the outline into
 * short straight steps and maps each point, so that straight edges can bend. paint() then
 * stretches the cached outline from its bounding box into the shape's rectangle.
 */
#include "platform/page/polygontext.h"

#include "platform/page/wincolor.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Maps every point of a path through f. Curves are flattened and long straight pieces cut into
// steps of at most `step` millimetres first, so that the bent outline follows the mapping.
QPainterPath mapPath(const QPainterPath& path, double step, const std::function<QPointF(QPointF)>& f)
{
    QPainterPath result;
    result.setFillRule(path.fillRule());
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        if (polygon.size() < 2)
            continue;
        QPolygonF mapped;
        mapped.reserve(polygon.size() * 2);
        mapped << f(polygon.first());
        for (int i = 1; i < polygon.size(); ++i) {
            const QPointF a = polygon[i - 1], b = polygon[i];
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            const int pieces = std::max(1, int(std::ceil(length / step)));
            for (int k = 1; k <= pieces; ++k)
                mapped << f(a + (b - a) * (double(k) / pieces));
        }
        result.addPolygon(mapped);
        result.closeSubpath();
    }
    return result;
}

double fineStep(const QPainterPath& plain)
{
    // The step is a twentieth of the outline's height, but never below 0.01 mm, so a tiny or flat
    // outline can't produce an unbounded number of points. For example, a 5 mm high outline gives
    // 0.25 mm steps.
    return std::max(plain.boundingRect().height() / 20.0, 0.01);
}

} // namespace

// ---- PolygonText ---------------------------------------------------------------------------------

QPainterPath PolygonText::outline() const
{
    if (text().isEmpty())
        return QPainterPath();
    // The unit separator keeps neighbouring fields from running together. Heights are written with
    // 9 significant digits, which is enough to tell any two floats apart.
    const QChar separator(0x1f);
    const QString key = text() + separator + fontName() + separator + QString::number(double(fontHeight()), 'g', 9)
                        + separator + QString::number(int(fontStyle())) + separator + effectKey();
    if (key != m_outlineKey) {
        const QPainterPath bent = bend(textOutline(text(), fontName(), fontHeight(), fontStyle()));
        // Moving the bounding box to the origin lets paint() and naturalSize() use its size
        // directly.
        m_outline = bent.translated(-bent.boundingRect().topLeft());
        m_outlineKey = key;
    }
    return m_outline;
}

QSizeF PolygonText::naturalSize() const
{
    const QPainterPath path = outline();
    // When there is no outline, for example for empty text, the measured plain text gives the size
    // instead.
    if (path.isEmpty())
        return measureText(text(), fontName(), fontHeight(), fontStyle());
    return path.boundingRect().size();
}

void PolygonText::paint(QPainter& painter, const QRectF& rect, const PaintContext&) const
{
    const QPainterPath path = outline();
    const QRectF box = path.boundingRect();
    if (path.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    const QRectF target = rect.normalized();
    // Translating first and then scaling maps the box's origin onto the target's top-left corner
    // and stretches each axis on its own. For example, a 40 x 10 outline drawn into an 80 x 10
    // rectangle is doubled in width only.
    QTransform toRect;
    toRect.translate(target.left(), target.top());
    toRect.scale(target.width() / box.width(), target.height() / box.height());
    painter.fillPath(toRect.map(path), fromWinColor(fontColor()));
}

// ---- CurvedText ----------------------------------------------------------------------------------

CurvedText::CurvedText() { textChanged(); }

void CurvedText::setCurveAngle(float degrees)
{
    // When the value is unchanged, it returns early and skips the resize and repaint that
    // effectChanged() causes.
    if (degrees == m_curveAngle)
        return;
    m_curveAngle = degrees;
    effectChanged();
}

QString CurvedText::effectKey() const { return QString::number(double(m_curveAngle), 'g', 9); }

QPainterPath CurvedText::bend(const QPainterPath& plain) const
{
    const QRectF box = plain.boundingRect();
    const double sweep = double(m_curveAngle) * kPi / 180.0;
    // Sweeps below 1e-6 radians are treated as straight text, which also keeps r = width / sweep
    // finite.
    if (std::abs(sweep) < 1e-6 || box.width() <= 0)
        return plain;
    // The text's width becomes an arc of the sweep; its middle line lies on the circle of radius
    // r, whose centre lies below the text for a positive sweep and above it for a negative one.
    const double r = box.width() / sweep;
    const double middle = box.center().y();
    const double centreX = box.center().x();
    return mapPath(plain, fineStep(plain), [=](QPointF p) {
        // For example, with a width of 60 mm and a sweep of 90 degrees, r is about 38.2 mm and the
        // ends get theta = ±45 degrees. The middle line then drops about 11.2 mm at both ends, so
        // the text bows upwards. Points above the middle line get a larger radius.
        const double theta = (p.x() - centreX) / r;
        const double radius = r + (middle - p.y());
        return QPointF(centreX + radius * std::sin(theta), middle + r - radius * std::cos(theta));
    });
}

// ---- WavyText ------------------------------------------------------------------------------------

WavyText::WavyText() { textChanged(); }

void WavyText::setWaveX(const Wave& wave)
{
    if (wave == m_waveX)
        return;
    m_waveX = wave;
    effectChanged();
}

void WavyText::setWaveY(const Wave& wave)
{
    if (wave == m_waveY)
        return;
    m_waveY = wave;
    effectChanged();
}

QString WavyText::effectKey() const
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(double(m_waveX.waveLength), 0, 'g', 9)
        .arg(double(m_waveX.amplitude), 0, 'g', 9)
        .arg(double(m_waveY.waveLength), 0, 'g', 9)
        .arg(double(m_waveY.amplitude), 0, 'g', 9);
}

QPainterPath WavyText::bend(const QPainterPath& plain) const
{
    const bool alongX = m_waveX.waveLength != 0 && m_waveX.amplitude != 0;
    const bool alongY = m_waveY.waveLength != 0 && m_waveY.amplitude != 0;
    if (!alongX && !alongY)
        return plain;
    const Wave wx = m_waveX, wy = m_waveY;
    // Short waves need finer steps to stay round.
    double step = fineStep(plain);
    // For example, a 4 mm wave gives steps of at most 0.25 mm, which is 16 per wavelength. The
    // absolute value lets negative lengths work as well.
    if (alongX)
        step = std::min(step, std::abs(double(wx.waveLength)) / 16);
    if (alongY)
        step = std::min(step, std::abs(double(wy.waveLength)) / 16);
    return mapPath(plain, std::max(step, 0.005), [=](QPointF p) {
        // Both offsets are computed from the unshifted point, so neither wave changes the other.
        QPointF q = p;
        if (alongX)
            q.ry() += wx.amplitude * std::sin(2 * kPi * p.x() / wx.waveLength);
        if (alongY)
            q.rx() += wy.amplitude * std::sin(2 * kPi * p.y() / wy.waveLength);
        return q;
    });
}

// ---- ProjectiveText ------------------------------------------------------------------------------

ProjectiveText::ProjectiveText() { textChanged(); }

ProjectiveText::Corners ProjectiveText::defaultCorners()
{
    return {QPointF(0, 0), QPointF(1, 0.25), QPointF(1, 0.75), QPointF(0, 1)};
}

void ProjectiveText::setCorners(const Corners& corners)
{
    if (corners == m_corners)
        return;
    m_corners = corners;
    effectChanged();
}

QString ProjectiveText::effectKey() const
{
    QString key;
    for (const QPointF& c : m_corners)
        key += QStringLiteral("%1 %2 ").arg(c.x(), 0, 'g', 17).arg(c.y(), 0, 'g', 17);
    return key;
}

QPainterPath ProjectiveText::bend(const QPainterPath& plain) const
{
    const QRectF box = plain.boundingRect();
    if (box.width() <= 0 || box.height() <= 0)
        return plain;
    QPolygonF quad;
    for (const QPointF& c : m_corners)
        quad << QPointF(box.left() + c.x() * box.width(), box.top() + c.y() * box.height());
    QTransform perspective;
    // QPolygonF of a rectangle has five points, the first repeated at the end. The first four are
    // its corners in the same order as m_corners. If no mapping between the two figures exists,
    // the text stays flat.
    if (!QTransform::quadToQuad(QPolygonF(box).mid(0, 4), quad, perspective))
        return plain;
    return mapPath(plain, fineStep(plain), [&](QPointF p) { return perspective.map(p); });
}

} // namespace platform
