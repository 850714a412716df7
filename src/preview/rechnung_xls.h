#pragma once
// The invoice laid out for the Excel export: which cell of the 8 x 57 grid holds which text, the
// merged blocks, and the font and alignment of each cell. Pure functions of the values of the
// windows (designer::FormValues), so that every rule is tested without a window.
#include "designer/pageitems.h"

#include <QColor>
#include <QString>
#include <vector>

namespace preview {

inline constexpr int kXlsCols = 8;
inline constexpr int kXlsRows = 57;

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

} // namespace preview
