#pragma once
// An RTF document as read, before it becomes text documents: flows (body, header, footer) of
// paragraphs and tables, paragraphs of runs (text, merge fields, pictures) with the formats in
// RTF's own terms (half points, twips, indexes into the font and colour tables).
#include <QImage>
#include <QSize>
#include <QString>
#include <algorithm>
#include <vector>

namespace platform::rtf {

struct CharState {
    int font = -1;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int vertical = 0; // 1 superscript, 2 subscript
    int foreground = 0;
    int background = 0;
    bool operator==(const CharState& o) const
    {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold && italic == o.italic
            && underline == o.underline && strike == o.strike && vertical == o.vertical && foreground == o.foreground
            && background == o.background;
    }
};

struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justify
    int spaceBefore = 0, spaceAfter = 0;
    int lineSpacing = 0;
    int lineMultiple = 0;
    int leftIndent = 0, rightIndent = 0, firstIndent = 0;
    int background = 0;
    bool inTable = false;
    int list = 0;
    bool bullet = false;
    bool pageBreakBefore = false;
};

struct Run {
    enum Kind { Text, Field, Picture } kind = Text;
    QString text;
    CharState chr;
    QString fieldName;
    QImage image;
    QSize size; // of a picture, in twips
};

struct Paragraph {
    ParaState para;
    std::vector<Run> runs;
    CharState mark;
    bool touched = false;
    qsizetype length = 0; // characters of its text runs
    // A text fixed on page 1 ({\*\kontavofeld key} in the paragraph): kept apart from the flow.
    bool pageOne = false;
    QString pageOneKey;
    int posX = 0, posY = 0, frameWidth = 0;
};

struct CellDef {
    int right = 0;
    int borders = 0;
    int background = 0;
};

struct Cell {
    std::vector<Paragraph> paragraphs;
};

struct Row {
    std::vector<Cell> cells;
    std::vector<CellDef> defs;
};

struct Item {
    bool isTable = false;
    Paragraph paragraph;
    std::vector<Row> rows;
};

// The columns a table item is laid out with: as many as its widest row has cells or cell
// definitions, 1 to maxColumns.
inline int tableColumns(const std::vector<Row>& rows, int maxColumns)
{
    size_t columns = 1;
    for (const Row& row : rows)
        columns = std::max({columns, row.cells.size(), row.defs.size()});
    return int(std::min<size_t>(columns, size_t(maxColumns)));
}

struct Flow {
    std::vector<Item> items;
    Paragraph current;
    std::vector<Paragraph> cellParagraphs;
    std::vector<Cell> rowCells;
    std::vector<Row> tableRows;
    std::vector<CellDef> rowDefs;
    bool used = false;
};

} // namespace platform::rtf
