/*
 * Turns a StringGrid into an .xls sheet. addSheet reads texts, styles and row heights from the
 * grid's model, and widths, fonts and alignments from the grid. It builds one workbook format per
 * distinct combination, then adds the stored merges and places the stored pictures by pixel
 * position. xlsExport wraps this in a new one-sheet workbook, with a progress task for long grids,
 * and writes the file. Merges, pictures, number columns and the cell events are set on this object
 * before exporting.
 */
#include "platform/gridexcel.h"

#include "platform/errors.h"
#include "platform/progress.h"
#include "platform/stringgrid.h"
#include "platform/xls/xlsfile.h"

#include <QBuffer>
#include <algorithm>

namespace platform {

namespace {

// Grids above this many rows show the progress window while they are written.
constexpr int kRowsWithoutProgress = 2000;

// Right is tested first, so right wins over centre; anything else, justified included, is left.
xls::HAlign toHAlign(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return xls::HAlign::Right;
    if (alignment & Qt::AlignHCenter)
        return xls::HAlign::Center;
    return xls::HAlign::Left;
}

xls::Font toFont(const QFont& font, const QColor& color)
{
    xls::Font f;
    f.name = font.family();
    // A font set in pixels has no point size (pointSizeF gives -1) and is converted at three
    // quarters, so 16 px gives 12 pt.
    f.size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    // A cell without a colour of its own is written black.
    f.color = color.isValid() ? color.rgb() : qRgb(0, 0, 0);
    return f;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QString defaultSheetName() { return QStringLiteral("Tabelle1"); }

// Stored as first and last row and column, both inclusive: cols 3 and rows 2 at (1, 4) give rows 4
// to 5 and columns 1 to 3. Empty blocks are ignored, and an identical block is stored once.
void GridExcelIO::mergeCells(int col, int row, int cols, int rows)
{
    if (cols < 1 || rows < 1)
        return;
    xls::Range r{row, row + rows - 1, col, col + cols - 1};
    if (std::find(m_merges.begin(), m_merges.end(), r) == m_merges.end())
        m_merges.push_back(r);
}

// Pictures are kept in the order added; a cell may get several.
void GridExcelIO::addCellPicture(int col, int row, const QImage& image) { m_pictures.push_back({col, row, image}); }

bool GridExcelIO::addSheet(xls::Workbook& wb, const QString& sheetName, ProgressTask* task, qint64 stepOffset) const
{
    // Texts, styles and row heights come from the grid's model; widths and fonts from the widget.
    const StringGrid& grid = *m_grid;
    const GridModel& model = grid.model();
    xls::Sheet sheet;
    // An empty name falls back to defaultSheetName().
    sheet.name = sheetName.isEmpty() ? defaultSheetName() : sheetName;
    // A sheet holds 65,536 rows and 256 columns: a larger grid is refused rather than cut short.
    if (grid.rowCount() > xls::kMaxRows || grid.colCount() > xls::kMaxCols)
        throw KontavoError(QStringLiteral("Die Tabelle hat %1 Zeilen und %2 Spalten; ein Excel-Tabellenblatt (.xls) fasst "
                                          "höchstens 65536 Zeilen und 256 Spalten. Es wurde nichts gespeichert.")
                               .arg(grid.rowCount())
                               .arg(grid.colCount()));
    const int rows = grid.rowCount();
    const int cols = grid.colCount();
    for (int col = 0; col < cols; ++col)
        sheet.colWidths[col] = xls::pixelsToColWidth(grid.colWidth(col));
    // Only rows whose height differs from the model's default get a height of their own below.
    sheet.defaultRowHeight = xls::pixelsToRowHeight(model.defaultRowHeight());

    // Formats repeat from row to row: look them up by their parts.
    struct Key {
        int style;
        QRgb color;
        int align;
        bool number;
        bool wrap;
        int base; // 0 body, 1 header, 2 footer
        bool operator<(const Key& o) const
        {
            return std::tie(style, color, align, number, wrap, base)
                   < std::tie(o.style, o.color, o.align, o.number, o.wrap, o.base);
        }
    };
    // Each combination of parts maps to the workbook format it was given, so that cells alike
    // share one format.
    std::map<Key, int> plainFormats;
    // True when (col, row) is the top-left cell of a stored block spanning more than one row.
    const auto startsTallBlock = [this](int col, int row) {
        for (const xls::Range& r : m_merges)
            if (r.firstCol == col && r.firstRow == row && r.lastRow > r.firstRow)
                return true;
        return false;
    };
    const int footer = model.footerRow();
    // Room is reserved for about half the grid's cells holding text.
    sheet.cells.reserve(size_t(rows) * size_t(cols) / 2);

    for (int row = 0; row < rows; ++row) {
        if (model.rowHeight(row) != model.defaultRowHeight())
            sheet.rowHeights[row] = xls::pixelsToRowHeight(model.rowHeight(row));
        // Fixed rows use the header font, the footer row the footer font, every other row the body
        // font.
        const int base = row < model.fixedRows() ? 1 : row == footer ? 2 : 0;
        for (int col = 0; col < cols; ++col) {
            QString text = model.displayCell(col, row);
            // Empty cells get no entry and no format.
            if (text.isEmpty())
                continue;
            // Lines of a multi-line cell break at line feeds in a spreadsheet; a text that starts a
            // merged block of several rows wraps within the block.
            const bool wrap = (grid.multiLineCells() && (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))))
                              || startsTallBlock(col, row);
            if (wrap)
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            double value = 0;
            // Only body rows of the number columns can hold numbers, and only when the text reads
            // as one.
            const bool number = row >= model.fixedRows() && numberColumns.count(col)
                                && GridModel::readNumber(text, &value);
            const GridModel::FontStyles style = model.fontStyle(col, row);
            const QColor color = model.fontColor(col, row);
            Qt::Alignment alignment = grid.colAlignment(col);
            // With either event set, nothing is cached, because the callbacks may give each cell
            // its own font or alignment; each non-empty cell then gets a new format.
            const bool events = getCellFont || getAlignment;
            const Key key{int(style), color.isValid() ? color.rgb() : qRgb(0, 0, 0), int(alignment), number, wrap, base};
            const auto cached = events ? plainFormats.end() : plainFormats.find(key);
            int format;
            if (cached != plainFormats.end()) {
                format = cached->second;
            } else {
                QFont font = base == 1 ? grid.fixedFont() : base == 2 ? grid.footerFont() : grid.font();
                // Style bits only add to the base font: a bold header font stays bold.
                font.setBold(font.bold() || (style & GridModel::Bold));
                font.setItalic(font.italic() || (style & GridModel::Italic));
                font.setUnderline(font.underline() || (style & GridModel::Underline));
                QColor fontColor = color.isValid() ? color : QColor(Qt::black);
                if (getCellFont)
                    getCellFont(col, row, font, fontColor);
                if (getAlignment)
                    getAlignment(col, row, alignment);
                xls::CellFormat f;
                f.font = toFont(font, fontColor);
                f.align = toHAlign(alignment);
                f.wrap = wrap;
                if (number)
                    f.numberFormat = QStringLiteral("#,##0.00");
                format = wb.addFormat(f);
                if (!events)
                    plainFormats.emplace(key, format);
            }
            if (number)
                sheet.addNumber(row, col, value, format);
            else
                sheet.addText(row, col, text, format);
        }
        // The step count is the rows done so far after stepOffset. A false from step returns
        // before the sheet is pushed, so the workbook does not get it.
        if (task && !task->step(stepOffset + row + 1))
            return false;
    }

    // Blocks that start outside the grid are dropped; one that starts inside but reaches past an
    // edge is kept as stored.
    for (const xls::Range& r : m_merges)
        if (r.firstRow < rows && r.firstCol < cols)
            sheet.merges.push_back(r);

    // Pictures: proportionally into the cell or its merged block, at the left and top.
    const auto colLeft = [&](int col) {
        int x = 0;
        for (int c = 0; c < col; ++c)
            x += grid.colWidth(c);
        return x;
    };
    const auto rowTop = [&](int row) {
        int y = 0;
        for (int r = 0; r < row; ++r)
            y += model.rowHeight(r);
        return y;
    };
    for (const CellPicture& p : m_pictures) {
        // Empty images and pictures outside the grid are skipped.
        if (p.image.isNull() || p.col >= cols || p.row >= rows)
            continue;
        xls::Range block{p.row, p.row, p.col, p.col};
        // When several stored blocks start at the cell, the last one is used.
        for (const xls::Range& r : m_merges)
            if (r.firstRow == p.row && r.firstCol == p.col)
                block = r;
        const int left = colLeft(block.firstCol), top = rowTop(block.firstRow);
        // The block is clipped to the grid's edges before its pixel size is taken.
        const int width = colLeft(std::min(block.lastCol + 1, cols)) - left;
        const int height = rowTop(std::min(block.lastRow + 1, rows)) - top;
        if (width <= 0 || height <= 0)
            continue;
        // Fitted without distortion: a 200x100 image into a 64x80 cell gives 64x32.
        const QSize size = p.image.size().scaled(width, height, Qt::KeepAspectRatio);
        // A point in pixels as a cell and an offset in the cell's 1/1024 (columns) or 1/256 (rows).
        const auto locate = [](int pos, int count, const std::function<int(int)>& extent, int unit, int* cell, int* offset) {
            int i = 0;
            // Walks the cells, subtracting each extent, until pos falls inside one. With widths
            // 64, 64 and pos 100 it stops at column 1 with pos 36, giving a column offset of
            // 36*1024/64 = 576. The last cell takes any position beyond the grid, and the offset
            // is clamped to unit-1.
            while (i < count - 1 && pos >= extent(i)) {
                pos -= extent(i);
                ++i;
            }
            // At least 1, so a zero-width column or zero-height row does not divide by zero.
            const int e = std::max(1, extent(i));
            *cell = i;
            *offset = std::clamp(pos * unit / e, 0, unit - 1);
        };
        xls::Picture picture;
        picture.type = xls::Picture::Type::Png;
        picture.data = pngBytes(p.image);
        const auto colWidth = [&](int c) { return grid.colWidth(c); };
        const auto rowHeight = [&](int r) { return model.rowHeight(r); };
        locate(left, cols, colWidth, 1024, &picture.col1, &picture.dx1);
        locate(top, rows, rowHeight, 256, &picture.row1, &picture.dy1);
        // The picture's bottom-right corner, located the same way from its scaled size.
        locate(left + size.width(), cols, colWidth, 1024, &picture.col2, &picture.dx2);
        locate(top + size.height(), rows, rowHeight, 256, &picture.row2, &picture.dy2);
        sheet.pictures.push_back(picture);
    }
    wb.sheets.push_back(std::move(sheet));
    return true;
}

bool GridExcelIO::xlsExport(const QString& fileName, const QString& sheetName) const
{
    xls::Workbook wb;
    // The task's range is the row count, matching the steps addSheet reports as row + 1.
    if (m_grid->rowCount() > kRowsWithoutProgress) {
        ProgressTask task(QStringLiteral("Excel-Datei wird erstellt …"), m_grid->rowCount());
        if (!addSheet(wb, sheetName, &task))
            return false;
    } else {
        // Without a task addSheet always returns true, or throws.
        addSheet(wb, sheetName);
    }
    // The file is written only after the sheet is complete; a KontavoError from addSheet leaves
    // without writing.
    xls::writeWorkbookFile(fileName, wb);
    return true;
}

} // namespace platform
