/*
 * Builds and inspects tables in a QTextDocument, storing column widths as fixed format lengths
 * converted from twips and a table's name as a custom property of its format. insertTable gives
 * every cell the cursor's character format before the callback sees any cell, so text filled in
 * matches the surrounding font. Lookups walk the frame tree, nested frames included, and sort by
 * position. Borders are read back by the rule they are written with: a side counts only with
 * nonzero width and a visible style.
 */
#include "platform/richtext/tables.h"

#include "platform/richtext/mergefield.h"
#include "platform/richtext/units.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The name lives in the table's own format, so it needs no separate map to stay attached to the
// table.
constexpr int kTableNameProperty = QTextFormat::UserProperty + 10;

void collectTables(QTextFrame* frame, QVector<QTextTable*>& out)
{
    // Recursion descends into every child frame, so tables inside cells are collected too.
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            out.append(table);
        collectTables(child, out);
    }
}

} // namespace

QTextTable* insertTable(QTextCursor& cursor, int rows, int columns, int textWidthTwips, const QString& name,
                        const TableCellCallback& callback)
{
    // Zero or negative counts become 1.
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setBorderCollapse(true);
    format.setCellPadding(0);
    format.setCellSpacing(0);
    format.setMargin(0);
    format.setAlignment(Qt::AlignLeft);
    QVector<QTextLength> widths;
    for (int c = 0; c < columns; ++c)
        widths.append(QTextLength(QTextLength::FixedLength, twipsToFormat(double(textWidthTwips) / columns)));
    format.setColumnWidthConstraints(widths);
    if (!name.isEmpty())
        format.setProperty(kTableNameProperty, name);
    // Taken before insertion so every cell starts in the font current at the cursor.
    const QTextCharFormat charFormat = cursor.charFormat();
    // An empty paragraph before the table (a text that starts with a table always has one) takes
    // the table's font, so that it is no higher than a line of the table.
    if (cursor.block().length() == 1)
        cursor.mergeBlockCharFormat(charFormat);
    QTextTable* table = cursor.insertTable(rows, columns, format);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextCursor inCell = cell.firstCursorPosition();
            inCell.setBlockCharFormat(charFormat);
            inCell.setCharFormat(charFormat);
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            cf.merge(charFormat);
            cf.setPadding(0);
            cell.setFormat(cf);
        }
    // The callback runs only after all cells are formatted, so it may read or change any cell.
    if (callback)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                callback(r + 1, c + 1, cell);
            }
    // The last position lies inside the final cell; the next block is the paragraph after the
    // table.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    return table;
}

QString tableName(const QTextTable* table)
{
    return table ? table->format().stringProperty(kTableNameProperty) : QString();
}

QVector<QTextTable*> tablesOf(QTextDocument* document)
{
    QVector<QTextTable*> tables;
    collectTables(document->rootFrame(), tables);
    // Collection follows the frame tree rather than the text, hence the sort by start position.
    std::sort(tables.begin(), tables.end(),
              [](QTextTable* a, QTextTable* b) { return a->firstPosition() < b->firstPosition(); });
    return tables;
}

QTextTable* findTable(QTextDocument* document, const QString& name)
{
    // With duplicate names, the table earliest in the text is returned.
    for (QTextTable* table : tablesOf(document))
        if (tableName(table) == name)
            return table;
    return nullptr;
}

void setColumnWidth(QTextTable* table, int column, int twips)
{
    if (!table || column < 0 || column >= table->columns())
        return;
    QTextTableFormat format = table->format();
    QVector<QTextLength> widths = format.columnWidthConstraints();
    // Missing constraints are padded with one inch (1440 twips) each so the requested index
    // exists.
    while (widths.size() < table->columns())
        widths.append(QTextLength(QTextLength::FixedLength, twipsToFormat(1440)));
    // Negative widths are clamped to 0.
    widths[column] = QTextLength(QTextLength::FixedLength, twipsToFormat(std::max(twips, 0)));
    format.setColumnWidthConstraints(widths);
    table->setFormat(format);
}

int columnWidth(const QTextTable* table, int column)
{
    const QVector<QTextLength> widths = table->format().columnWidthConstraints();
    // Out-of-range columns and widths that are not fixed lengths read as 0; others round back to
    // whole twips, 201.56 format pixels giving 3023.
    if (column < 0 || column >= widths.size() || widths[column].type() != QTextLength::FixedLength)
        return 0;
    return int(std::lround(formatToTwips(widths[column].rawValue())));
}

void setCellBorders(QTextTableCell& cell, int sides)
{
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    const qreal width = twipsToFormat(kCellBorderTwips);
    // Sets one side through member-function pointers: on means 10 twips wide, solid and black; off
    // clears width, style and brush together.
    auto side = [&](int flag, auto setWidth, auto setStyle, auto setBrush) {
        const bool on = sides & flag;
        (format.*setWidth)(on ? width : 0);
        (format.*setStyle)(on ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
        (format.*setBrush)(on ? QBrush(Qt::black) : QBrush());
    };
    side(BorderLeft, &QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setLeftBorderStyle,
         &QTextTableCellFormat::setLeftBorderBrush);
    side(BorderTop, &QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle,
         &QTextTableCellFormat::setTopBorderBrush);
    side(BorderRight, &QTextTableCellFormat::setRightBorder, &QTextTableCellFormat::setRightBorderStyle,
         &QTextTableCellFormat::setRightBorderBrush);
    side(BorderBottom, &QTextTableCellFormat::setBottomBorder, &QTextTableCellFormat::setBottomBorderStyle,
         &QTextTableCellFormat::setBottomBorderBrush);
    cell.setFormat(format);
}

int cellBorders(const QTextTableCell& cell)
{
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    int sides = 0;
    // Both a width and a style are required, matching what setCellBorders writes.
    auto drawn = [](qreal width, QTextFrameFormat::BorderStyle style) {
        return width > 0 && style != QTextFrameFormat::BorderStyle_None;
    };
    if (drawn(f.leftBorder(), f.leftBorderStyle()))
        sides |= BorderLeft;
    if (drawn(f.topBorder(), f.topBorderStyle()))
        sides |= BorderTop;
    if (drawn(f.rightBorder(), f.rightBorderStyle()))
        sides |= BorderRight;
    if (drawn(f.bottomBorder(), f.bottomBorderStyle()))
        sides |= BorderBottom;
    return sides;
}

void setCellText(QTextTableCell& cell, const QString& text)
{
    QTextCursor cursor = cell.firstCursorPosition();
    const QTextCharFormat format = cursor.charFormat();
    // Selects from the cell's start to its end and replaces it all, in the format read before the
    // selection.
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    cursor.insertText(text, format);
}

QString cellText(const QTextTableCell& cell)
{
    QStringList lines;
    for (auto it = cell.begin(); !it.atEnd(); ++it)
        if (it.currentBlock().isValid())
            lines << paragraphText(it.currentBlock());
    return lines.join(QLatin1Char('\n'));
}

} // namespace platform
