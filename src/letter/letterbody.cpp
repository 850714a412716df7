#include "letter/letterbody.h"

#include "platform/richtext/richtexteditor.h"
#include "platform/richtext/tables.h"
#include "platform/richtext/units.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace letter {

namespace {

// The character format of a paragraph: the editor's plain text, with the paragraph's size and
// weight when it has them.
QTextCharFormat zeichenFormat(int punkt, bool fett)
{
    QTextCharFormat format;
    format.setFont(platform::RichTextDocument::defaultFont());
    if (punkt > 0)
        format.setFontPointSize(punkt);
    format.setFontWeight(fett ? QFont::Bold : QFont::Normal);
    return format;
}

void seitenumbruchDavor(QTextCursor& cursor)
{
    QTextBlockFormat block = cursor.blockFormat();
    block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(block);
}

void tabelleSetzen(QTextCursor& cursor, const TextTabelle& t, int textbreite)
{
    const int spalten = int(t.breitenCm.size());
    const int zeilen = int(t.zeilen.size());
    QTextTable* table = platform::insertTable(
        cursor, zeilen, spalten, textbreite, t.name, [&](int row, int column, QTextTableCell& cell) {
            const TabellenZelle& z = t.zeilen[row - 1][column - 1];
            QTextCursor inCell = cell.firstCursorPosition();
            QTextBlockFormat block = inCell.blockFormat();
            block.setAlignment(z.rechts ? Qt::AlignRight : Qt::AlignLeft);
            inCell.setBlockFormat(block);
            const QTextCharFormat format = zeichenFormat(kTabellenPunkt, z.fett);
            inCell.setBlockCharFormat(format);
            inCell.insertText(z.text, format);
        });
    for (int c = 0; c < spalten; ++c)
        platform::setColumnWidth(table, c, platform::cmToTwips(t.breitenCm[c]));
    if (t.neueSeite) {
        QTextTableFormat format = table->format();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        table->setFormat(format);
    }
}

} // namespace

void textSetzen(platform::RichTextEditor& editor, const TextAufbau& aufbau)
{
    editor.setActiveBlock(platform::TextBlock::Body);
    editor.clearBody();
    QTextCursor cursor(editor.document()->body());
    const int textbreite = editor.pageSetup().textWidth();
    cursor.beginEditBlock();
    // The cursor stands in an empty paragraph of its own: at the start and behind every table.
    bool leererAbsatz = true;
    for (const TextElement& element : aufbau) {
        if (const auto* a = std::get_if<TextAbsatz>(&element)) {
            if (!leererAbsatz)
                cursor.insertBlock();
            const QTextCharFormat format = zeichenFormat(a->punkt, a->fett);
            cursor.setBlockCharFormat(format);
            cursor.setCharFormat(format);
            if (a->neueSeite)
                seitenumbruchDavor(cursor);
            cursor.insertText(a->text, format);
            leererAbsatz = false;
        } else {
            // The table follows the paragraph before it directly: the empty paragraphs composed
            // before a table are all it gets, none is added.
            const auto& t = std::get<TextTabelle>(element);
            cursor.movePosition(QTextCursor::EndOfBlock);
            tabelleSetzen(cursor, t, textbreite);
            leererAbsatz = true;
        }
    }
    cursor.endEditBlock();
    editor.setTextCursor(cursor);
}

} // namespace letter
