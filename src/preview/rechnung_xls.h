#pragma once
// The invoice laid out for the Excel export: which cell of the 8 x 57 grid holds which text, the
// merged blocks, and the font and alignment of each cell. Pure functions of the values of the
// windows (designer::FormValues), so that every rule is tested without a window.
#include "designer/pageitems.h"

#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace preview {

inline constexpr int kXlsCols = 8;
inline constexpr int kXlsRows = 57;
// The widths of the grid's columns in pixels.
inline constexpr std::array<int, 8> kXlsColWidths = {70, 70, 59, 67, 114, 123, 9, 132};

struct XlsCell {
    int col, row;
    QString text;
};

struct XlsMerge {
    int col, row, cols, rows;
};

struct XlsInvoice {
    std::vector<XlsCell> cells;   // in the order they are written
    std::vector<XlsMerge> merges;
    XlsMerge logo;                // the cell (and block) of the standard logo
};

XlsInvoice invoiceCells(const designer::FormValues& values);

// "%12s" of the amount text, two no-break spaces, "Euro".
QString xlsAmount(const QString& amount);

// The font a cell of the export gets: the grid's font (Tahoma 8) unless the cell has its own.
struct XlsCellFont {
    bool own = false;             // false: the grid's font
    int size = 8;
    bool bold = false;
    bool underline = false;
    QColor color = Qt::black;
};
XlsCellFont invoiceCellFont(int col, int row);

// The horizontal alignment: centred in rows 54 to 56, right-aligned in column 7 of the amount rows,
// left otherwise.
Qt::Alignment invoiceCellAlignment(int col, int row);

// Lets a spreadsheet show every text whole. A left-aligned text in a block of one row takes in
// the empty cells to the block's right as far as it needs (the block grows); a text outside a
// block runs on into the empty cells beside it (rightwards when left-aligned, leftwards when
// right-aligned); a block of several rows wraps, so it holds that many lines. Where that is not
// enough, the block's last column, or the text's own column, is widened. Returns the column widths
// in pixels (the grid's, widened). textWidth: the width in pixels a text takes in a cell's font.
std::array<int, kXlsCols> fitTexts(XlsInvoice& invoice,
                                   const std::function<double(const QString&, const XlsCellFont&)>& textWidth);

} // namespace preview
