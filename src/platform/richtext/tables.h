#pragma once
// Tables with fixed column widths in twips, cell borders per side, and a per-cell callback that
// fills a new table. Tables are never sized by their content.
#include <QString>
#include <QVector>
#include <functional>

class QTextCursor;
class QTextTable;
class QTextTableCell;
class QTextDocument;

namespace platform {

// Border sides of a cell, as flags.
enum CellBorder { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8, BorderAll = 15 };

// Width of a drawn cell border: half a point.
constexpr int kCellBorderTwips = 10;

// Called once per cell of a new table, rows and columns counted from 1.
using TableCellCallback = std::function<void(int row, int column, QTextTableCell& cell)>;

// Inserts a table of rows x columns at the cursor, borderless, each column 1/columns of the text
// width until set, with the given name (empty: none); callback, if any, fills the cells. The cursor
// stands behind the table afterwards.
QTextTable* insertTable(QTextCursor& cursor, int rows, int columns, int textWidthTwips,
                        const QString& name = QString(), const TableCellCallback& callback = {});

// The table's name ("" when it has none) and the table of that name in a document.
QString tableName(const QTextTable* table);
QTextTable* findTable(QTextDocument* document, const QString& name);
// All tables of a document in text order.
QVector<QTextTable*> tablesOf(QTextDocument* document);

void setColumnWidth(QTextTable* table, int column, int twips);
int columnWidth(const QTextTable* table, int column);
void setCellBorders(QTextTableCell& cell, int sides);
int cellBorders(const QTextTableCell& cell);
// Sets the text of a cell, keeping the character format of its start.
void setCellText(QTextTableCell& cell, const QString& text);
// The text of a cell's paragraphs joined by line ends.
QString cellText(const QTextTableCell& cell);

} // namespace platform
