#include "platform/gridpages.h"

#include "platform/page/boxtext.h"
#include "platform/page/textfont.h"
#include "platform/stringgrid.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>

namespace platform {

namespace {

constexpr double kScreenMmPerPixel = 25.4 / 96;
constexpr double kPointMm = 25.4 / 72;
constexpr double kPadPixels = 2; // text inset from the cell's edges, in grid pixels

double titleHeight(const QString& title)
{
    return title.isEmpty() ? 0 : measureText(title, QStringLiteral("Arial"), GridPages::kTitlePoints * kPointMm,
                                             FontStyleFlag::Bold).height() + GridPages::kTitleGap;
}

// The point size of a widget font (pixel-sized fonts at 96 per inch).
double pointsOf(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96 : 9;
}

FontStyle styleOf(const QFont& base, StringGrid::FontStyles cellStyle)
{
    FontStyle style;
    if (base.bold() || cellStyle.testFlag(StringGrid::Bold))
        style |= FontStyleFlag::Bold;
    if (base.italic() || cellStyle.testFlag(StringGrid::Italic))
        style |= FontStyleFlag::Italic;
    if (base.underline() || cellStyle.testFlag(StringGrid::Underline))
        style |= FontStyleFlag::Underline;
    if (base.strikeOut() || cellStyle.testFlag(StringGrid::StrikeOut))
        style |= FontStyleFlag::StrikeOut;
    return style;
}

} // namespace

GridPages::GridPages(const StringGrid& grid) : m_grid(grid)
{
    m_title = grid.printTitle();
    m_landscape = grid.printLandscape();
    m_tableTop = kMargin + titleHeight(m_title);
    const QSizeF paper = pageSize(0);

    int pixels = 0;
    for (int col = 0; col < grid.colCount(); ++col) {
        if (grid.colWidth(col) > 0) {
            m_columns.push_back(col);
            pixels += grid.colWidth(col);
        }
    }
    const double width = paper.width() - 2 * kMargin;
    m_scale = kScreenMmPerPixel;
    if (pixels > 0 && (grid.printFitToPage() || pixels * m_scale > width))
        m_scale = width / pixels;

    // Rows go onto pages below the title and the repeated header rows.
    const int headerRows = std::min(grid.fixedRows(), grid.rowCount());
    double header = 0;
    for (int row = 0; row < headerRows; ++row)
        header += grid.rowHeight(row) * m_scale;
    const double top = tableTop() + header;
    const double bottom = paper.height() - kMargin;
    m_rowEnd = grid.rowCount();
    double y = top;
    m_pageStarts.push_back(headerRows);
    for (int row = headerRows; row < m_rowEnd; ++row) {
        const double h = grid.rowHeight(row) * m_scale;
        if (y + h > bottom + 1e-9 && row > m_pageStarts.back()) {
            m_pageStarts.push_back(row);
            y = top;
        }
        y += h;
    }
}

QSizeF GridPages::pageSize(int) const { return m_landscape ? QSizeF(297, 210) : QSizeF(210, 297); }

int GridPages::lastRow(int page) const
{
    return page + 1 < pageCount() ? m_pageStarts[size_t(page) + 1] - 1 : m_rowEnd - 1;
}

double GridPages::tableTop() const { return m_tableTop; }

namespace {

// The fonts of one page's cells, made once per kind of row and style: as the painter holds them,
// resolved for its device, so that the text layouts find their glyphs at once.
class CellFonts {
public:
    CellFonts(QPainter& painter, const PaintContext& context, double fontScale)
        : m_painter(painter), m_context(context), m_fontScale(fontScale) {}

    const QFont& font(int kind, const QFont& base, FontStyle style)
    {
        std::optional<QFont>& made = m_fonts[size_t(kind)][size_t(style.toInt()) & 15];
        if (!made)
            made = held(pageFont(base.family(), pointsOf(base) * kPointMm * m_fontScale, style,
                                 m_context.dotsPerMm, m_painter.device()));
        return *made;
    }

    // A font as the painter holds it.
    QFont held(const QFont& font)
    {
        m_painter.setFont(font);
        return m_painter.font();
    }

private:
    QPainter& m_painter;
    const PaintContext& m_context;
    double m_fontScale;
    std::array<std::array<std::optional<QFont>, 16>, 3> m_fonts;
};

} // namespace

void GridPages::paintPage(int index, QPainter& painter, const PaintContext& context) const
{
    if (index < 0 || index >= pageCount())
        return;
    const QPaintDevice* device = painter.device();
    if (!m_title.isEmpty()) {
        const QFont font = pageFont(QStringLiteral("Arial"), kTitlePoints * kPointMm, FontStyleFlag::Bold,
                                    context.dotsPerMm, device);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QPointF at = context.toDevice(QPointF(kMargin, kMargin));
        painter.drawText(QPointF(at.x(), at.y() + QFontMetricsF(font, device).ascent()), m_title);
    }

    const double fontScale = m_scale / kScreenMmPerPixel; // fonts grow and shrink with the columns
    const double pad = context.toDevice(kPadPixels * m_scale);
    const int headerRows = std::min(m_grid.fixedRows(), m_grid.rowCount());
    const int footer = m_grid.footerRow();
    const QPen linePen(QColor(128, 128, 128), std::max(context.toDevice(0.1), 1.0));
    // How close a cell's ink may come to the line on its right before the line must be drawn over
    // it: half the line and a quarter millimetre.
    const double guard = linePen.widthF() / 2 + context.toDevice(0.25);
    CellFonts fonts(painter, context, fontScale);
    enum Kind { Header, Body, Footer };
    const QBrush kindFills[] = {QBrush(m_grid.fixedColor()), QBrush(m_grid.cellBackground()),
                                QBrush(m_grid.footerColor())};
    const Qt::LayoutDirection direction = painter.layoutDirection();

    struct Cell {
        QRectF rect;
        QBrush fill;
        QString text; // empty: no text
        int flags = 0;
        QColor color;
        QFont font;                  // for QPainter::drawText
        std::optional<BoxText> laid; // else drawn with QPainter::drawText
    };
    std::vector<Cell> cells(m_columns.size());

    // A cell's text, laid out once for its width and for drawing, again only when set smaller.
    const auto layOut = [&](Cell& c, const QFont& font) {
        const QRectF inner = c.rect.adjusted(pad, 0, -pad, 0);
        const double innerWidth = c.rect.width() - 2 * pad;
        // A line wider than its cell is set smaller, down to four fifths, as the grid does.
        const auto smaller = [&](double wide) {
            QFont f = font;
            f.setPointSizeF(f.pointSizeF() * std::max(0.8, innerWidth / wide));
            return fonts.held(f);
        };
        const bool singleParagraph = !c.text.contains(QLatin1Char('\n'));
        if (innerWidth > 0 && c.rect.height() > 0 && BoxText::handles(c.text, c.flags, font, direction)) {
            c.laid.emplace(c.text, font, inner, c.flags, direction);
            if (!singleParagraph)
                return;
            double wide = c.laid->wholeLineWidth();
            if (wide < 0) {
                // Wrapped or ending in blanks. Its exact width matters only while it would be set
                // less than a fifth smaller; its lines tell when it is wider.
                wide = c.laid->laidOutAdvance();
                if (!(innerWidth / wide <= 0.8))
                    wide = QFontMetricsF(font).horizontalAdvance(c.text);
            }
            if (wide > innerWidth)
                c.laid.emplace(c.text, smaller(wide), inner, c.flags, direction);
            return;
        }
        const double wide = QFontMetricsF(font).horizontalAdvance(c.text);
        c.font = singleParagraph && wide > innerWidth && innerWidth > 0 ? smaller(wide) : font;
    };
    const auto paintBox = [&](const Cell& c) {
        painter.setPen(linePen);
        painter.setBrush(c.fill);
        painter.drawRect(c.rect); // background and lines in one go (one path in the file)
    };
    const auto paintText = [&](const Cell& c) {
        if (c.text.isEmpty())
            return;
        painter.setPen(c.color);
        if (c.laid) {
            c.laid->draw(painter, c.rect);
            return;
        }
        painter.setFont(c.font);
        painter.save();
        painter.setClipRect(c.rect, Qt::IntersectClip);
        painter.drawText(c.rect.adjusted(pad, 0, -pad, 0), c.flags, c.text);
        painter.restore();
    };

    double y = tableTop();
    const auto paintRow = [&](int row) {
        const Kind kind = row < headerRows ? Header : row == footer ? Footer : Body;
        const QFont& base = kind == Header ? m_grid.fixedFont() : kind == Footer ? m_grid.footerFont() : m_grid.font();
        const double h = m_grid.rowHeight(row) * m_scale;
        double x = kMargin;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const int col = m_columns[i];
            const double w = m_grid.colWidth(col) * m_scale;
            Cell& c = cells[i];
            c.rect = context.toDevice(QRectF(x, y, w, h));
            x += w;
            const QColor own = m_grid.cellColor(col, row);
            c.fill = own.isValid() ? QBrush(own) : kindFills[kind];
            c.laid.reset();
            c.text = m_grid.displayCell(col, row);
            if (c.text.isEmpty())
                continue;
            c.flags = int(m_grid.colAlignment(col) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
            if (m_grid.multiLineCells()) {
                c.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                c.flags |= Qt::TextWordWrap;
            } else {
                c.text = textLines(c.text).constFirst();
                c.flags |= Qt::TextSingleLine;
            }
            const QColor color = m_grid.fontColor(col, row);
            c.color = color.isValid() ? color : QColor(Qt::black);
            layOut(c, fonts.font(kind, base, styleOf(base, m_grid.fontStyle(col, row))));
        }
        // The backgrounds and lines of the row first, then its texts, so that the pen changes twice
        // a row rather than twice a cell. The line right of a cell is then drawn before the cell's
        // text: where some ink comes close to it, the row is painted cell by cell.
        bool apart = true;
        for (size_t i = 0; i + 1 < cells.size() && apart; ++i) {
            const Cell& c = cells[i];
            apart = c.text.isEmpty()
                    || (c.laid && c.laid->drawsWithin(c.rect, c.rect.adjusted(0, 0, -guard, 0)));
        }
        for (const Cell& c : cells) {
            paintBox(c);
            if (!apart)
                paintText(c);
        }
        if (apart)
            for (const Cell& c : cells)
                paintText(c);
        y += h;
    };
    for (int row = 0; row < headerRows; ++row)
        paintRow(row);
    for (int row = firstRow(index); row <= lastRow(index); ++row)
        paintRow(row);
}

} // namespace platform
