/*
 * Lays a text out once with QTextLayout, the way QPainter::drawText would for a cell's alignment
 * and wrap flags, and keeps that layout for both measuring and drawing. handles() turns away texts
 * and fonts this layout would not match. The constructor places the lines and computes the
 * vertical offset and the bounds of the laid-out block. draw() and drawsWithin() share lineX() and
 * inkInside() to decide whether a clip is needed and what it covers.
 */
#include "platform/page/boxtext.h"

#include "platform/page/textink.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Any flag outside this set makes handles() send the caller to QPainter::drawText.
constexpr int kHandledFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop | Qt::AlignBottom
                              | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextWordWrap;

// The text as QPainter hands it to its layout: CR is a blank, LF a blank on one line and a line
// separator otherwise.
QString laidOutText(const QString& text, bool singleLine)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == QLatin1Char('\r') || (singleLine && c == QLatin1Char('\n')))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
    }
    return out;
}

// A letter that may turn its paragraph right to left (where the painter leaves the direction to the
// text).
bool rightToLeft(QChar c)
{
    switch (c.direction()) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirRLI:
    case QChar::DirFSI:
        return true;
    default:
        return false;
    }
}

} // namespace

bool BoxText::handles(const QString& text, int flags, const QFont& font, Qt::LayoutDirection direction)
{
    if ((flags & ~kHandledFlags) != 0 || direction == Qt::RightToLeft)
        return false;
    if (font.underline() || font.strikeOut() || font.overline())
        return false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t') || c.unicode() == 0x9c)
            return false;
        if (c.unicode() >= 0x590 && rightToLeft(c))
            return false;
    }
    return true;
}

BoxText::BoxText(const QString& text, const QFont& font, const QRectF& rect, int flags, Qt::LayoutDirection direction)
    : m_font(font), m_rect(rect), m_flags(flags), m_layout(laidOutText(text, flags & Qt::TextSingleLine), font)
{
    const bool wrap = flags & Qt::TextWordWrap;
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true); // the shaped glyphs stay for drawing

    double height = 0, width = 0;
    const QString& laid = m_layout.text();
    if (!laid.isEmpty()) {
        // Without wrapping, a width of 16777216 units keeps each paragraph on one line, and lines
        // break only at the line separators that laidOutText put in place of LF.
        const double lineWidth = wrap ? std::max(0.0, rect.width()) : double(0x01000000);
        const double leading = QFontMetricsF(font).leading();
        height = -leading;
        m_layout.beginLayout();
        for (;;) {
            QTextLine line = m_layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(lineWidth);
            height += leading;
            height = std::ceil(height); // lines on whole device units
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
            width = std::max(width, line.naturalTextWidth());
            // The line that reaches the rectangle's bottom is kept and no further lines are
            // created, so height can exceed rect.height(). The bounds then leave the rectangle,
            // and draw() clips.
            if (height >= rect.height())
                break;
        }
        m_layout.endLayout();
        // The whole text's advance is known only when one line holds every character and the last
        // character is not a blank; otherwise wholeLineWidth() stays -1.
        if (m_layout.lineCount() == 1 && m_layout.lineAt(0).textLength() == laid.size() && !laid.back().isSpace())
            m_wholeLineWidth = m_layout.lineAt(0).horizontalAdvance();
    }
    // With no vertical flag the offset stays 0. For example, a rectangle 20 high with text 14 high
    // gives 3 when vertically centred. Text taller than the rectangle gives a negative offset.
    if (flags & Qt::AlignBottom)
        m_yOffset = rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        m_yOffset = (rect.height() - height) / 2;
    double xOffset = 0;
    if (flags & Qt::AlignRight)
        xOffset = rect.width() - width;
    else if (flags & Qt::AlignHCenter)
        xOffset = (rect.width() - width) / 2;
    // The bounds are as wide as the widest line's natural width, while lineX() places each line by
    // its own advance.
    m_bounds = QRectF(rect.x() + xOffset, rect.y() + m_yOffset, width, height);
}

double BoxText::laidOutAdvance() const
{
    double advance = 0;
    for (int i = 0; i < m_layout.lineCount(); ++i)
        advance += m_layout.lineAt(i).horizontalAdvance();
    return advance;
}

double BoxText::lineX(const QTextLine& line) const
{
    if (m_flags & Qt::AlignRight)
        return m_rect.x() + m_rect.width() - line.horizontalAdvance();
    if (m_flags & Qt::AlignHCenter)
        return m_rect.x() + (m_rect.width() - line.horizontalAdvance()) / 2;
    return m_rect.x();
}

bool BoxText::inkInside(const QRectF& box) const
{
    const QFontMetricsF fm(m_font);
    const QString& laid = m_layout.text();
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        // The line without its blanks and separator at the end: they have no ink, and the line's
        // natural width leaves them out.
        qsizetype end = line.textStart() + line.textLength();
        while (end > line.textStart() && laid.at(end - 1).isSpace())
            --end;
        const QPointF origin(lineX(line), m_rect.y() + m_yOffset + line.y() + line.ascent());
        if (!platform::inkInside(laid.mid(line.textStart(), end - line.textStart()), m_font, fm, origin,
                                 line.naturalTextWidth(), box))
            return false;
    }
    return true;
}

bool BoxText::drawsWithin(const QRectF& box, const QRectF& area) const
{
    if (m_layout.lineCount() == 0)
        return true;
    if (!m_rect.contains(m_bounds))
        return area.contains(m_rect.intersected(box));
    return area.contains(box) || inkInside(area);
}

void BoxText::draw(QPainter& painter, const QRectF& box) const
{
    if (m_layout.lineCount() == 0)
        return;
    const bool overflows = !m_rect.contains(m_bounds);
    // inkInside() is computed only when the lines fit, since an overflow clips anyway.
    const bool clip = overflows || !inkInside(box);
    if (clip) {
        painter.save();
        // IntersectClip keeps any clip the painter already holds, and restore() removes this one
        // after drawing.
        painter.setClipRect(overflows ? m_rect.intersected(box) : box, Qt::IntersectClip);
    }
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        // QTextLine::draw adds the line's own position from setPosition(), so only the rectangle's
        // top and the offset are passed here.
        line.draw(&painter, QPointF(lineX(line), m_rect.y() + m_yOffset));
    }
    if (clip)
        painter.restore();
}

} // namespace platform
