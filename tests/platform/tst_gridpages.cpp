// The grid's printed pages against the plain way of painting them: every cell in turn, its
// background, its lines, then its text with QPainter::drawText clipped to the cell. The pages lay
// out each text once, clip only where ink leaves a cell and paint a row's lines before its texts;
// what they paint must be the very same pixels.
#include "platform/gridpages.h"
#include "platform/page/textfont.h"
#include "platform/stringgrid.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

using platform::GridPages;
using platform::StringGrid;

namespace {

// Millimetres per typographic point of 1/72 inch, used to turn a font's point size into
// millimetres.
constexpr double kPointMm = 25.4 / 72;
// Millimetres per pixel at 96 pixels per inch; the font size passed on is points × (25.4/72) ×
// scale ÷ (25.4/96), so 9 points at scale 1 give 12.
constexpr double kScreenMmPerPixel = 25.4 / 96;

// A style is on when either the grid's base font or the cell's own flags have it, so a bold header
// font stays bold whatever the cell says.
platform::FontStyle styleOf(const QFont& base, StringGrid::FontStyles cell)
{
    platform::FontStyle style;
    if (base.bold() || cell.testFlag(StringGrid::Bold))
        style |= platform::FontStyleFlag::Bold;
    if (base.italic() || cell.testFlag(StringGrid::Italic))
        style |= platform::FontStyleFlag::Italic;
    if (base.underline() || cell.testFlag(StringGrid::Underline))
        style |= platform::FontStyleFlag::Underline;
    if (base.strikeOut() || cell.testFlag(StringGrid::StrikeOut))
        style |= platform::FontStyleFlag::StrikeOut;
    return style;
}

// The rows of a page painted cell by cell (the title is left to the pages themselves).
void paintCellByCell(const GridPages& pages, const StringGrid& grid, int page, QPainter& painter,
                     const platform::PaintContext& context)
{
    const QPaintDevice* device = painter.device();
    const double scale = pages.scale();
    // Two grid units of padding on each side of a text, scaled like the widths.
    const double pad = 2 * scale;
    double y = pages.tableTop();
    // Header rows are painted first on every page; std::min keeps a grid with fewer rows than
    // fixed rows from reading past its end.
    const int headerRows = std::min(grid.fixedRows(), grid.rowCount());
    const auto paintRow = [&](int row) {
        // A row that is both fixed and footer takes the header font and colour, because header is
        // tested first.
        const bool header = row < headerRows, footer = row == grid.footerRow();
        const QFont& base = header ? grid.fixedFont() : footer ? grid.footerFont() : grid.font();
        const QColor fill = header ? grid.fixedColor() : footer ? grid.footerColor() : grid.cellBackground();
        // Heights and widths are in grid units; scale turns them into page units, which
        // context.toDevice maps to device pixels.
        const double h = grid.rowHeight(row) * scale;
        double x = GridPages::kMargin;
        for (int col = 0; col < grid.colCount(); ++col) {
            // A column of width 0 gets no cell and no advance, as column 2 in the test.
            if (grid.colWidth(col) == 0)
                continue;
            const double w = grid.colWidth(col) * scale;
            const QRectF cell = context.toDevice(QRectF(x, y, w, h));
            x += w;
            painter.fillRect(cell, grid.cellColor(col, row).isValid() ? grid.cellColor(col, row) : fill);
            // Lines are 0.1 page units wide but never thinner than one device pixel.
            painter.setPen(QPen(QColor(128, 128, 128), std::max(context.toDevice(0.1), 1.0)));
            painter.drawRect(cell);
            QString text = grid.displayCell(col, row);
            // An empty cell keeps its fill and lines but draws no text.
            if (text.isEmpty())
                continue;
            int flags = int(grid.colAlignment(col) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
            if (grid.multiLineCells()) {
                // CR LF and lone CR both become LF before wrapping, so "Zeile\rmit Wagenrücklauf"
                // breaks into two lines.
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                flags |= Qt::TextWordWrap;
            } else {
                // In single-line grids only the first entry that platform::textLines returns is
                // shown.
                text = platform::textLines(text).constFirst();
                flags |= Qt::TextSingleLine;
            }
            QFont font = platform::pageFont(base.family(), base.pointSizeF() * kPointMm * scale / kScreenMmPerPixel,
                                            styleOf(base, grid.fontStyle(col, row)), context.dotsPerMm, device);
            const double inner = cell.width() - 2 * context.toDevice(pad);
            const double wide = QFontMetricsF(font, device).horizontalAdvance(text);
            // Text wider than the cell inside its padding is shrunk, to no less than 80 %, and
            // only when it has no line break: 120 pixels in 100 shrink to 100/120, about 0.83; 200
            // pixels stop at 0.8 and still overflow.
            if (!text.contains(QLatin1Char('\n')) && wide > inner && inner > 0)
                font.setPointSizeF(font.pointSizeF() * std::max(0.8, inner / wide));
            painter.setFont(font);
            painter.setPen(grid.fontColor(col, row).isValid() ? grid.fontColor(col, row) : QColor(Qt::black));
            painter.save();
            // Overflowing ink is cut at the cell's edge; save and restore drop the clip again
            // before the next cell.
            painter.setClipRect(cell, Qt::IntersectClip);
            painter.drawText(cell.adjusted(context.toDevice(pad), 0, -context.toDevice(pad), 0), flags, text);
            painter.restore();
        }
        y += h;
    };
    for (int row = 0; row < headerRows; ++row)
        paintRow(row);
    // Then the page's own body rows, firstRow to lastRow inclusive, continuing below the headers.
    for (int row = pages.firstRow(page); row <= pages.lastRow(page); ++row)
        paintRow(row);
}

// A white image the size of page 0 with its resolution stored to match: 150 dpi is 150 / 25.4 dots
// per millimetre, stored as 5906 dots per metre.
QImage paper(const GridPages& pages, double dotsPerMm)
{
    const QSizeF mm = pages.pageSize(0);
    QImage image(qRound(mm.width() * dotsPerMm), qRound(mm.height() * dotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    return image;
}

} // namespace

class TestGridPages : public QObject {
    Q_OBJECT

private slots:
    void paintsAsCellByCell_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<double>("dotsPerMm");
        QTest::newRow("one line per cell, 150 dpi") << false << 150 / 25.4;
        QTest::newRow("wrapped cells, 150 dpi") << true << 150 / 25.4;
        QTest::newRow("wrapped cells, 300 dpi") << true << 300 / 25.4;
    }
    void paintsAsCellByCell()
    {
        QFETCH(bool, multiLine);
        QFETCH(double, dotsPerMm);
        StringGrid grid;
        grid.setColCount(5);
        grid.setRowCount(12);
        grid.setFixedFooters(1);
        grid.setMultiLineCells(multiLine);
        grid.setDefaultRowHeight(36);
        // Both painters are given the same named font, so any difference comes from how they lay
        // out and clip, not from the glyphs.
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(9);
        grid.setFont(font);
        QFont bold = font;
        bold.setBold(true);
        grid.setFixedFont(bold);
        grid.setFooterFont(bold);
        for (int col = 0; col < 5; ++col)
            grid.setColWidth(col, QList<int>{40, 260, 0, 60, 90}[col]);
        grid.setColAlignment(0, Qt::AlignHCenter);
        grid.setColAlignment(3, Qt::AlignRight);
        grid.setColAlignment(4, Qt::AlignRight);
        grid.setPrintTitle(QStringLiteral("LV-Positionen - Neubau"));
        grid.setRowTexts(0, {"Pos", "Beschreibung", "verdeckt", "Einheit", "Betrag"});
        // Rows with a line break, trailing and leading blanks, an empty row, texts longer than
        // their column, a tab, a lone carriage return, styled cells and a very large amount.
        const QList<QStringList> rows = {
            {"1", "Mauerwerk KS 17,5 cm", "x", "m²", "1.234,50"},
            {"2", "Außenputz zweilagig, Oberfläche gefilzt,\r\nGerüst bauseits", "", "Std", "    12,00"},
            {"3", "Fensterbänke aus Naturstein liefern und einbauen, Breite bis 30 cm, Kanten gefast  ", "", "m",
             "123.456.789,00"},
            {"4", "", "", "", ""},
            {"5", "Überstand fff", "", "Stück", "9.999.999,99"},
            {"6", "Tabelle\tmit Tab", "", "psch", "1,00"},
            {"7", "Trockenbauwandkonstruktionselement", "", "m²", "47,11"},
            {"8", "Zeile\rmit Wagenrücklauf", "", "€", "0,00"},
            {"9", "unterstrichen", "", "h", "5,00"},
            {"10", "kursiv am Rand fff", "", "kg", "7,50"},
        };
        for (int i = 0; i < rows.size(); ++i)
            grid.setRowTexts(i + 1, rows[i]);
        // Row 11 is the last of twelve rows and so the one fixed footer, painted in the footer
        // font and colour.
        grid.setRowTexts(11, {"", "Netto-Summe:", "", "€", "9.999.999.999,99"});
        grid.setCellColor(1, 1, QColor(255, 255, 200));
        grid.setFontColor(4, 3, Qt::red);
        grid.setFontStyle(1, 5, StringGrid::Bold);
        grid.setFontStyle(1, 9, StringGrid::Underline);
        grid.setFontStyle(1, 10, StringGrid::Italic);
        grid.setRowHeight(7, 14); // lower than its letters

        const GridPages pages(grid);
        // All twelve rows fit on one page, so page 0 holds the whole table.
        QCOMPARE(pages.pageCount(), 1);
        platform::PaintContext context;
        context.dotsPerMm = dotsPerMm;
        QImage expected = paper(pages, dotsPerMm);
        QImage painted = paper(pages, dotsPerMm);
        // Both images are painted with the same render hints, so the pixels can only differ in how
        // the cells are painted.
        for (QImage* image : {&expected, &painted}) {
            QPainter painter(image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            if (image == &painted)
                pages.paintPage(0, painter, context);
            else
                paintCellByCell(pages, grid, 0, painter, context);
        }
        // The title is the pages' own: compare the table below it.
        const int top = qFloor(pages.tableTop() * dotsPerMm) - 2;
        // Compared from two pixels above the table's top, tableTop × dotsPerMm rounded down, so
        // the title that paintPage alone draws stays out.
        QCOMPARE(painted.copy(0, top, painted.width(), painted.height() - top),
                 expected.copy(0, top, expected.width(), expected.height() - top));
    }
};

QTEST_MAIN(TestGridPages)
#include "tst_gridpages.moc"
