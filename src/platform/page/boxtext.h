#pragma once
// A text laid out in a rectangle the way QPainter::drawText(rect, flags, text) lays it out, for
// the flags of table cells: left, right or centred; top, bottom or vertically centred; one line
// (Qt::TextSingleLine) or wrapped at words (Qt::TextWordWrap). Laid out once, it tells its width
// before it is drawn, so that a cell is shaped once for measuring and drawing; and it clips only
// where its ink would leave the rectangle or a box around it (a clip costs a graphics state of
// its own in a PDF).
#include <QFont>
#include <QRectF>
#include <QTextLayout>

class QPainter;
class QPaintDevice;

namespace platform {

class BoxText {
public:
    // Whether a text with these flags is laid out here as QPainter lays it out; where not (tabs,
    // mnemonics, justified text, text that may run right to left, underlined or struck-out fonts), the caller
    // draws with QPainter::drawText.
    static bool handles(const QString& text, int flags, const QFont& font, Qt::LayoutDirection direction);

    // font: as the painter holds it after QPainter::setFont() (QPainter::font()), so that the text
    // is resolved for the device alike; direction: the painter's layout direction.
    BoxText(const QString& text, const QFont& font, const QRectF& rect, int flags, Qt::LayoutDirection direction);
    BoxText(const BoxText&) = delete;
    BoxText& operator=(const BoxText&) = delete;

    // The advance of the whole text as one line (QFontMetricsF::horizontalAdvance), when it was
    // laid out on one line with nothing after its last letter; else negative.
    double wholeLineWidth() const { return m_wholeLineWidth; }
    // The advances of the lines laid out, added up: no more than the advance of the whole text.
    double laidOutAdvance() const;

    // Draws the text with the painter's pen, clipped to box where some ink would fall outside it,
    // and to the rectangle where the lines do not fit in it (as QPainter clips).
    void draw(QPainter& painter, const QRectF& box) const;

    // Whether all that draw(painter, box) draws lies inside area.
    bool drawsWithin(const QRectF& box, const QRectF& area) const;

private:
    bool inkInside(const QRectF& box) const;
    double lineX(const QTextLine& line) const;

    QFont m_font;
    QRectF m_rect;
    int m_flags;
    QTextLayout m_layout;
    QRectF m_bounds;
    double m_yOffset = 0;
    double m_wholeLineWidth = -1;
};

} // namespace platform
