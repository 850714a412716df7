#pragma once
// The grid exporter (the role of TMS's TAdvGridExcelIO): writes a string grid into a sheet of an
// .xls workbook, from row 0 and column 0: every cell's text, the merged blocks and the cell
// picture, the column widths and row heights, and per cell the font and alignment that the grid
// shows or that the two cell events give. Cells of the number columns that read as numbers go in
// as numbers (shown with two decimals), so that a spreadsheet can sum them.
//
// Our StringGrid has no merged cells or cell pictures of its own; the exporter keeps them for the
// grid it is bound to.
#include "platform/xls/workbook.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>
#include <set>
#include <vector>

namespace platform {

class ProgressTask;
class StringGrid;

class GridExcelIO {
public:
    explicit GridExcelIO(StringGrid* grid = nullptr) : m_grid(grid) {}
    StringGrid* grid() const { return m_grid; }
    void setGrid(StringGrid* grid) { m_grid = grid; }

    // Merged blocks: cols x rows cells from (col, row). The text of a block of several rows wraps
    // within the block.
    void mergeCells(int col, int row, int cols, int rows);
    void clearMerges() { m_merges.clear(); }
    const std::vector<xls::Range>& merges() const { return m_merges; }

    // A picture in cell (col, row): stretched proportionally into the cell, or into the merged
    // block the cell starts, at its left and top edges.
    void addCellPicture(int col, int row, const QImage& image);
    void clearPictures() { m_pictures.clear(); }
    int pictureCount() const { return int(m_pictures.size()); }

    // The cell events (GetCellColor, GetAlignment): the font of a cell, starting from the grid's
    // font with the cell's style and colour; the alignment, starting from the column's.
    std::function<void(int col, int row, QFont& font, QColor& color)> getCellFont;
    std::function<void(int col, int row, Qt::Alignment& alignment)> getAlignment;

    // Columns whose number texts go in as numbers.
    std::set<int> numberColumns;

    // Adds the grid as a sheet to workbook. With a task, each row is a step after stepOffset
    // steps; a cancelled task makes it return false without adding the sheet. A grid beyond a
    // sheet's 65,536 rows or 256 columns raises KontavoError.
    bool addSheet(xls::Workbook& workbook, const QString& sheetName, ProgressTask* task = nullptr,
                  qint64 stepOffset = 0) const;

    // Writes the grid as a new workbook with one sheet into fileName, replacing the file. Shows a
    // progress window with "Abbrechen" for large grids; false when the user cancelled (nothing is
    // written then).
    bool xlsExport(const QString& fileName, const QString& sheetName = QString()) const;

private:
    struct CellPicture {
        int col, row;
        QImage image;
    };
    StringGrid* m_grid;
    std::vector<xls::Range> m_merges;
    std::vector<CellPicture> m_pictures;
};

// The exporter's sheet name when none is given.
QString defaultSheetName();

} // namespace platform
