/*
 * Converts a parsed RTF flow into a Qt text document. emitFlow walks the flow's items in order
 * inside one edit block, passing paragraphs to emitParagraph and tables to emitTable; all three
 * share one cursor, and each step leaves it where the next item goes. charFormat and blockFormat
 * translate RTF's half points, twips and colour-table indexes into Qt formats for every paragraph,
 * run and cell. Bullet paragraphs in a row share a QTextList per list number, held in a map that
 * emitFlow clears whenever a plain paragraph or a table comes between them.
 */
#include "platform/richtext/rtfemitter.h"

#include "platform/readlimits.h"
#include "platform/richtext/mergefield.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/tables.h"
#include "platform/richtext/units.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace platform::rtf {

// Index 0 and any index outside the colour table give an invalid QColor, which every caller takes
// as "keep the default colour".
QColor Emitter::color(int index) const
{
    const auto& colors = m_tables.colors;
    return index > 0 && index < int(colors.size()) ? colors[size_t(index)] : QColor();
}

QTextCharFormat Emitter::charFormat(const CharState& chr) const
{
    QTextCharFormat f;
    // A negative font number means none was set, so the document's default font number is looked
    // up; a number missing from the font table gives an empty name and falls back to
    // RichTextDocument's default family.
    const QString family = m_tables.fonts.value(chr.font < 0 ? m_tables.defaultFont : chr.font);
    f.setFontFamilies(QStringList{family.isEmpty() ? RichTextDocument::defaultFont().family() : family});
    // RTF sizes are in half points: the default 24 becomes 12 pt.
    f.setFontPointSize(chr.halfPoints / 2.0);
    if (chr.bold)
        f.setFontWeight(QFont::Bold);
    if (chr.italic)
        f.setFontItalic(true);
    if (chr.underline)
        f.setFontUnderline(true);
    if (chr.strike)
        f.setFontStrikeOut(true);
    if (chr.vertical == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chr.vertical == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (color(chr.foreground).isValid())
        f.setForeground(color(chr.foreground));
    if (color(chr.background).isValid())
        f.setBackground(color(chr.background));
    return f;
}

QTextBlockFormat Emitter::blockFormat(const ParaState& p) const
{
    QTextBlockFormat f;
    // Indexed by ParaState::align; align 0 sets nothing so Qt's left default stays, and the clamp
    // keeps a too large value such as 7 on justify.
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    if (p.align > 0)
        f.setAlignment(aligns[std::clamp(p.align, 0, 3)]);
    if (p.spaceBefore > 0)
        f.setTopMargin(twipsToFormat(p.spaceBefore));
    if (p.spaceAfter > 0)
        f.setBottomMargin(twipsToFormat(p.spaceAfter));
    // Bullet paragraphs take their indent from the list format that emitParagraph creates, so
    // their own left and first-line indents are not applied.
    if (!p.bullet) {
        if (p.leftIndent > 0)
            f.setLeftMargin(twipsToFormat(p.leftIndent));
        if (p.firstIndent != 0)
            f.setTextIndent(twipsToFormat(p.firstIndent));
    }
    if (p.rightIndent > 0)
        f.setRightMargin(twipsToFormat(p.rightIndent));
    // With lineMultiple 1 a positive value is in 240ths of single spacing, so 360 gives 150 %
    // proportional height; otherwise a positive value is a minimum height in twips and a negative
    // one an exact height, so -300 fixes lines at 300 twips.
    if (p.lineSpacing != 0) {
        if (p.lineMultiple == 1 && p.lineSpacing > 0)
            f.setLineHeight(p.lineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing > 0)
            f.setLineHeight(twipsToFormat(p.lineSpacing), QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(twipsToFormat(-double(p.lineSpacing)), QTextBlockFormat::FixedHeight);
    }
    if (color(p.background).isValid())
        f.setBackground(color(p.background));
    if (p.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return f;
}

void Emitter::emitParagraph(QTextCursor& cursor, const Paragraph& p, std::map<int, QTextList*>* lists) const
{
    cursor.setBlockFormat(blockFormat(p.para));
    // Merged: in a table cell the first paragraph's mark also carries the cell's format.
    cursor.mergeBlockCharFormat(charFormat(p.mark));
    // Table cells pass no map, so bullets inside cells get no list. The first bullet paragraph of
    // a list number turns its block into a new disc list; later ones with the same number, until
    // the map is cleared, join that list.
    if (lists && p.para.bullet) {
        const int key = p.para.list;
        auto it = lists->find(key);
        if (it == lists->end() || !it->second) {
            QTextListFormat format;
            format.setStyle(QTextListFormat::ListDisc);
            format.setIndent(1);
            QTextList* list = cursor.createList(format);
            (*lists)[key] = list;
        } else {
            it->second->add(cursor.block());
        }
    }
    // Text is inserted with its run's format directly; the field and picture helpers take the
    // cursor's format, so that is set before them.
    for (const Run& run : p.runs) {
        const QTextCharFormat format = charFormat(run.chr);
        switch (run.kind) {
        case Run::Text:
            cursor.insertText(run.text, format);
            break;
        case Run::Field:
            cursor.setCharFormat(format);
            insertMergeField(cursor, run.fieldName, run.text);
            break;
        case Run::Picture:
            cursor.setCharFormat(format);
            insertPicture(cursor, run.image, run.size);
            break;
        }
    }
}

void Emitter::emitTable(QTextCursor& cursor, const Item& item, int textWidth) const
{
    // Every row gets the columns of the widest row, at most kMostTableColumns, even a row with
    // fewer cells or definitions.
    const int columns = tableColumns(item.rows, kMostTableColumns);
    const int rows = int(item.rows.size());
    QTextTable* table = insertTable(cursor, rows, columns, textWidth);
    // A page break before the table's first paragraph begins the table on a new page.
    const std::vector<Cell>& firstCells = item.rows.front().cells;
    if (!firstCells.empty() && !firstCells.front().paragraphs.empty() &&
        firstCells.front().paragraphs.front().para.pageBreakBefore) {
        QTextTableFormat format = table->format();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(format);
    }
    // Widths come from the first row's definitions only: each right edge minus the one before, so
    // edges 2000 and 5000 give 2000 and 3000 twips; an edge left of the previous one gives 0.
    // Columns without a definition keep the widths insertTable gave them.
    const std::vector<CellDef>& defs = item.rows.front().defs;
    int left = 0;
    for (int c = 0; c < columns && c < int(defs.size()); ++c) {
        setColumnWidth(table, c, std::max(defs[size_t(c)].right - left, 0));
        left = defs[size_t(c)].right;
    }
    for (int r = 0; r < rows; ++r) {
        const Row& row = item.rows[size_t(r)];
        for (int c = 0; c < columns; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            // Borders and background are set only for columns the row defines; cells the row has
            // no content for stay empty.
            if (c < int(row.defs.size())) {
                setCellBorders(cell, row.defs[size_t(c)].borders);
                const QColor background = color(row.defs[size_t(c)].background);
                if (background.isValid()) {
                    QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    cf.setBackground(background);
                    cell.setFormat(cf);
                }
            }
            if (c >= int(row.cells.size()))
                continue;
            QTextCursor inCell = cell.firstCursorPosition();
            const auto& paragraphs = row.cells[size_t(c)].paragraphs;
            for (size_t i = 0; i < paragraphs.size(); ++i) {
                // A new cell already holds one empty block, used by the first paragraph; each
                // later one gets a fresh block with plain formats.
                if (i > 0)
                    inCell.insertBlock(QTextBlockFormat(), QTextCharFormat());
                Paragraph inTable = paragraphs[i];
                inTable.para.pageBreakBefore = false; // the table's, see above
                emitParagraph(inCell, inTable, nullptr);
            }
        }
    }
    // Moves past the table into the empty block that follows it, so the next item is not written
    // into the last cell.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

void Emitter::emitFlow(const Flow& flow, QTextDocument* target, int textWidth) const
{
    QTextCursor cursor(target);
    // One edit block: the text is laid out once at its end, not after every paragraph.
    QTextCursor whole(target);
    whole.beginEditBlock();
    bool fresh = true; // the cursor's block is empty and not yet used
    std::map<int, QTextList*> lists;
    for (const Item& item : flow.items) {
        if (!item.isTable) {
            // A new block starts from plain formats: it would otherwise take over the formats of
            // the paragraph mark before it (a bold heading's mark would make the next marks bold).
            if (!fresh)
                cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            // A plain paragraph ends every open list, so a bullet after it starts a new list even
            // with the same list number.
            if (!item.paragraph.para.bullet)
                lists.clear();
            emitParagraph(cursor, item.paragraph, &lists);
            fresh = false;
            continue;
        }
        lists.clear();
        emitTable(cursor, item, textWidth);
        // The block after a table is empty, so the next paragraph uses it instead of inserting
        // another.
        fresh = true;
    }
    whole.endEditBlock();
}

} // namespace platform::rtf
