#include "platform/gridpages.h"

#include "platform/page/textfont.h"
#include "platform/stringgrid.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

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

double GridPages::tableTop() const { return kMargin + titleHeight(m_title); }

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
    const double pad = kPadPixels * m_scale;
    const int headerRows = std::min(m_grid.fixedRows(), m_grid.rowCount());
    const int footer = m_grid.footerRow();
    double y = tableTop();
    const auto paintRow = [&](int row) {
        const bool isHeader = row < headerRows;
        const bool isFooter = row == footer;
        const QFont& base = isHeader ? m_grid.fixedFont() : isFooter ? m_grid.footerFont() : m_grid.font();
        const QColor defaultFill = isHeader ? m_grid.fixedColor() : isFooter ? m_grid.footerColor()
                                                                             : m_grid.cellBackground();
        const double h = m_grid.rowHeight(row) * m_scale;
        double x = kMargin;
        for (int col : m_columns) {
            const double w = m_grid.colWidth(col) * m_scale;
            const QRectF cell = context.toDevice(QRectF(x, y, w, h));
            const QColor own = m_grid.cellColor(col, row);
            painter.fillRect(cell, own.isValid() ? own : defaultFill);
            painter.setPen(QPen(QColor(128, 128, 128), std::max(context.toDevice(0.1), 1.0)));
            painter.drawRect(cell);

            QString text = m_grid.displayCell(col, row);
            if (!text.isEmpty()) {
                int flags = int(m_grid.colAlignment(col) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
                if (m_grid.multiLineCells()) {
                    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                    flags |= Qt::TextWordWrap;
                } else {
                    text = textLines(text).constFirst();
                    flags |= Qt::TextSingleLine;
                }
                QFont font = pageFont(base.family(), pointsOf(base) * kPointMm * fontScale,
                                      styleOf(base, m_grid.fontStyle(col, row)), context.dotsPerMm, device);
                // A line wider than its cell is set smaller, down to four fifths, as the grid does.
                const double inner = cell.width() - 2 * context.toDevice(pad);
                const double wide = QFontMetricsF(font, device).horizontalAdvance(text);
                if (!text.contains(QLatin1Char('\n')) && wide > inner && inner > 0)
                    font.setPointSizeF(font.pointSizeF() * std::max(0.8, inner / wide));
                const QColor color = m_grid.fontColor(col, row);
                painter.setFont(font);
                painter.setPen(color.isValid() ? color : QColor(Qt::black));
                painter.save();
                painter.setClipRect(cell, Qt::IntersectClip);
                painter.drawText(cell.adjusted(context.toDevice(pad), 0, -context.toDevice(pad), 0), flags, text);
                painter.restore();
            }
            x += w;
        }
        y += h;
    };
    for (int row = 0; row < headerRows; ++row)
        paintRow(row);
    for (int row = firstRow(index); row <= lastRow(index); ++row)
        paintRow(row);
}

} // namespace platform
