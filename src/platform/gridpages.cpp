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
    CellFonts fonts(painter, context, fontScale);
    enum Kind { Header, Body, Footer };
    const QBrush kindFills[] = {QBrush(m_grid.fixedColor()), QBrush(m_grid.cellBackground()),
                                QBrush(m_grid.footerColor())};
    double y = tableTop();
    const auto paintRow = [&](int row) {
        const Kind kind = row < headerRows ? Header : row == footer ? Footer : Body;
        const QFont& base = kind == Header ? m_grid.fixedFont() : kind == Footer ? m_grid.footerFont() : m_grid.font();
        const double h = m_grid.rowHeight(row) * m_scale;
        double x = kMargin;
        for (int col : m_columns) {
            const double w = m_grid.colWidth(col) * m_scale;
            const QRectF cell = context.toDevice(QRectF(x, y, w, h));
            x += w;
            // The background and the cell's lines in one go (the file keeps one path for both).
            const QColor own = m_grid.cellColor(col, row);
            painter.setPen(linePen);
            painter.setBrush(own.isValid() ? QBrush(own) : kindFills[kind]);
            painter.drawRect(cell);

            QString text = m_grid.displayCell(col, row);
            if (text.isEmpty())
                continue;
            int flags = int(m_grid.colAlignment(col) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
            if (m_grid.multiLineCells()) {
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                flags |= Qt::TextWordWrap;
            } else {
                text = textLines(text).constFirst();
                flags |= Qt::TextSingleLine;
            }
            const QColor color = m_grid.fontColor(col, row);
            painter.setPen(color.isValid() ? color : QColor(Qt::black));
            const QFont& font = fonts.font(kind, base, styleOf(base, m_grid.fontStyle(col, row)));
            const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
            const double innerWidth = cell.width() - 2 * pad;
            // A line wider than its cell is set smaller, down to four fifths, as the grid does.
            const auto smaller = [&](double wide) {
                QFont f = font;
                f.setPointSizeF(f.pointSizeF() * std::max(0.8, innerWidth / wide));
                return fonts.held(f);
            };
            const bool singleParagraph = !text.contains(QLatin1Char('\n'));
            if (innerWidth > 0 && cell.height() > 0
                && BoxText::handles(text, flags, font, painter.layoutDirection())) {
                // Laid out once for its width and for drawing, laid out again only when set smaller.
                std::optional<BoxText> laid;
                laid.emplace(text, font, inner, flags, painter.layoutDirection());
                if (singleParagraph) {
                    double wide = laid->wholeLineWidth();
                    if (wide < 0) {
                        // Wrapped or ending in blanks. Its exact width matters only while it would
                        // be set less than a fifth smaller; its lines tell when it is wider.
                        wide = laid->laidOutAdvance();
                        if (!(innerWidth / wide <= 0.8))
                            wide = QFontMetricsF(font).horizontalAdvance(text);
                    }
                    if (wide > innerWidth)
                        laid.emplace(text, smaller(wide), inner, flags, painter.layoutDirection());
                }
                laid->draw(painter, cell);
                continue;
            }
            const double wide = QFontMetricsF(font).horizontalAdvance(text);
            painter.setFont(singleParagraph && wide > innerWidth && innerWidth > 0 ? smaller(wide) : font);
            painter.save();
            painter.setClipRect(cell, Qt::IntersectClip);
            painter.drawText(inner, flags, text);
            painter.restore();
        }
        y += h;
    };
    for (int row = 0; row < headerRows; ++row)
        paintRow(row);
    for (int row = firstRow(index); row <= lastRow(index); ++row)
        paintRow(row);
}

} // namespace platform
