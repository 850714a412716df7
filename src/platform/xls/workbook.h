#pragma once
// A workbook as the .xls writer takes it and the reader gives it: sheets of cells with their
// formats (font, horizontal alignment, number format), merged blocks, column widths, row heights
// and pictures anchored to cells. Rows and columns count from 0; an .xls sheet holds at most
// 65,536 rows and 256 columns.
#include <QByteArray>
#include <QRgb>
#include <QString>
#include <map>
#include <vector>

namespace platform::xls {

inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxCols = 256;

struct Font {
    QString name = QStringLiteral("Arial");
    double size = 10;          // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QRgb color = qRgb(0, 0, 0);

    bool operator==(const Font& o) const
    {
        return name == o.name && size == o.size && bold == o.bold && italic == o.italic
               && underline == o.underline && color == o.color;
    }
};

enum class HAlign : quint8 { General, Left, Center, Right };

struct CellFormat {
    Font font;
    HAlign align = HAlign::General;
    QString numberFormat;      // Excel's format code; empty for "General"
    bool wrap = false;         // the text breaks into lines (at line feeds and at the cell's edge)
    bool filled = false;       // a solid background of colour fill
    QRgb fill = qRgb(255, 255, 255);

    bool operator==(const CellFormat& o) const
    {
        return font == o.font && align == o.align && numberFormat == o.numberFormat && wrap == o.wrap
               && filled == o.filled && (!filled || fill == o.fill);
    }
};

struct Cell {
    enum class Kind : quint8 { Blank, Text, Number, Boolean, Error };
    int row = 0;
    int col = 0;
    Kind kind = Kind::Blank;
    int format = 0;            // index into Workbook::formats
    double number = 0;         // Number; Boolean 0 or 1; Error: the error code
    QString text;              // Text
};

struct Range {
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
    bool operator==(const Range& o) const
    {
        return firstRow == o.firstRow && lastRow == o.lastRow && firstCol == o.firstCol && lastCol == o.lastCol;
    }
};

// A picture lies over the cells from its top-left to its bottom-right corner. A corner is a cell
// and an offset into it: dx in 1/1024 of the column's width, dy in 1/256 of the row's height.
struct Picture {
    enum class Type : quint8 { Png, Jpeg, Dib };
    Type type = Type::Png;
    QByteArray data;           // PNG or JPEG file bytes, or a bitmap without its file header (DIB)
    int col1 = 0, row1 = 0, col2 = 1, row2 = 1;
    int dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
};

struct Sheet {
    QString name;
    std::vector<Cell> cells;       // at most one per row and column
    std::vector<Range> merges;
    std::map<int, int> colWidths;  // column -> width in 1/256 of the width of a digit
    std::map<int, int> rowHeights; // row -> height in twips (1/20 point)
    int defaultColWidth = 0;       // in characters; 0 for Excel's default (8)
    int defaultRowHeight = 0;      // in twips; 0 for Excel's default (255)
    std::vector<Picture> pictures;

    Cell& addText(int row, int col, const QString& text, int format = 0);
    Cell& addNumber(int row, int col, double value, int format = 0);
    Cell& add(int row, int col, Cell::Kind kind, int format = 0);
    // The cell at row, col, or nullptr (a linear search: for tests and small sheets).
    const Cell* find(int row, int col) const;
    // One past the last row and column holding a cell (0 for an empty sheet).
    int rowSpan() const;
    int colSpan() const;
};

struct Workbook {
    // formats[0] is the default format (Arial 10, general alignment) unless a reader replaced it.
    std::vector<CellFormat> formats{CellFormat()};
    std::vector<Sheet> sheets;
    bool date1904 = false;     // dates count from 1904-01-01 instead of 1899-12-30

    // The index of format, added when it is not there yet.
    int addFormat(const CellFormat& format);
};

// Column widths and row heights in screen pixels as Excel shows them with its default font
// (Arial 10: a digit is 7 pixels wide, 5 pixels of padding; 96 pixels per inch).
int colWidthToPixels(int width256);
int pixelsToColWidth(int pixels);
int rowHeightToPixels(int twips);
int pixelsToRowHeight(int pixels);

} // namespace platform::xls
