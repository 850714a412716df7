/*
 * Builds sheets cell by cell and measures them, and collects the workbook's distinct cell formats.
 * The add functions append without looking for a cell already at the same place; find, rowSpan and
 * colSpan scan the whole cell list. The free functions convert column widths and row heights to
 * and from screen pixels.
 */
#include "platform/xls/workbook.h"

#include <algorithm>
#include <cmath>

namespace platform::xls {

Cell& Sheet::addText(int row, int col, const QString& text, int format)
{
    Cell& c = add(row, col, Cell::Kind::Text, format);
    c.text = text;
    return c;
}

Cell& Sheet::addNumber(int row, int col, double value, int format)
{
    Cell& c = add(row, col, Cell::Kind::Number, format);
    c.number = value;
    return c;
}

Cell& Sheet::add(int row, int col, Cell::Kind kind, int format)
{
    // emplace_back may reallocate, so a reference returned earlier stays valid only until the next
    // add.
    Cell& c = cells.emplace_back();
    c.row = row;
    c.col = col;
    c.kind = kind;
    c.format = format;
    return c;
}

const Cell* Sheet::find(int row, int col) const
{
    // The first cell added at that place is the one found.
    for (const Cell& c : cells)
        if (c.row == row && c.col == col)
            return &c;
    return nullptr;
}

int Sheet::rowSpan() const
{
    int n = 0;
    for (const Cell& c : cells)
        n = std::max(n, c.row + 1);
    return n;
}

int Sheet::colSpan() const
{
    int n = 0;
    for (const Cell& c : cells)
        n = std::max(n, c.col + 1);
    return n;
}

int Workbook::addFormat(const CellFormat& format)
{
    // Linear search through CellFormat's operator==, which ignores fill when filled is false.
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i] == format)
            return int(i);
    formats.push_back(format);
    return int(formats.size() - 1);
}

int colWidthToPixels(int width256)
{
    if (width256 <= 0)
        return 0;
    // Example: 2048 (eight digits) gives 2048 / 256 * 7 = 56, plus 5 = 61 pixels.
    return int(std::lround(width256 / 256.0 * 7)) + 5;
}

int pixelsToColWidth(int pixels)
{
    if (pixels <= 5)
        return 0;
    // Inverse of colWidthToPixels: 61 pixels give (61 - 5) / 7 * 256 = 2048; 5 pixels or fewer
    // give width 0.
    return int(std::lround((pixels - 5) / 7.0 * 256));
}

// 15 twips per pixel: 300 twips give 20 pixels, and pixelsToRowHeight turns 20 back into 300.
int rowHeightToPixels(int twips) { return int(std::lround(twips / 15.0)); }
int pixelsToRowHeight(int pixels) { return pixels * 15; }

} // namespace platform::xls
