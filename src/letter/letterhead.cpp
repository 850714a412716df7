/*
 * Builds the company letter head into a rich-text editor. buildLetterHead empties the editor, sets
 * an A4 page with the letter's margins, puts the logo into the header and fills a four-by-five
 * footer table in 7 pt Arial. The table's texts come from footerCellTexts and run row by row, so
 * cell (row, column) takes texts[row * 5 + column]. Both the normal and the failing path leave the
 * active block on the body.
 */
#include "letter/letterhead.h"

#include "platform/richtext/richtexteditor.h"
#include "platform/richtext/units.h"

#include <QStringList>
#include <QTextTable>

namespace {
const QChar kNbsp(0x00A0);
}

QStringList footerCellTexts(const CompanyFooter& c, bool closingMode)
{
    const QString ust = closingMode ? QStringLiteral("Ust.Idnr.:") : QStringLiteral("Ust.IdNr.:");
    // Four rows of five texts each. Email, web and the VAT ID put label and value into one cell,
    // joined by a no-break space so they do not wrap apart. The last row ends with two empty
    // cells.
    return {
        QStringLiteral("Bank :"), c.bank, QStringLiteral("Steuer-Nr.:"), c.steuer, QStringLiteral("Email:") + kNbsp + c.email,
        QStringLiteral("BLZ :"), c.blz, QStringLiteral("Handelsregister:"), c.handel, QStringLiteral("Web:") + kNbsp + c.web,
        QStringLiteral("Kto-Nr.:"), c.kto, QStringLiteral("Geschäftsführer/"), c.inh, ust + kNbsp + c.ust,
        QStringLiteral("Kto-Inhaber:"), c.inhkto, QStringLiteral("Inhaber:"), QString(), QString(),
    };
}

void buildLetterHead(platform::RichTextEditor& editor, const CompanyFooter& company, bool closingMode,
                     const QString& logoFile)
{
    using platform::cmToTwips;
    // Clearing first makes a second call replace the letter head instead of adding to it.
    editor.clearAll();
    platform::PageSetup setup;
    setup.pageWidth = cmToTwips(21);
    setup.pageHeight = cmToTwips(29.7);
    setup.marginLeft = cmToTwips(1.5);
    setup.marginRight = cmToTwips(1);
    setup.marginTop = cmToTwips(1);
    setup.marginBottom = cmToTwips(0.8);
    setup.headerY = 300;
    setup.footerY = 300;
    editor.setPageSetup(setup);

    editor.setActiveBlock(platform::TextBlock::Header);
    // A logo that cannot be loaded leaves the page set-up in place, returns typing to the body and
    // passes the exception on to the caller.
    try {
        editor.insertPictureFile(logoFile);
    } catch (...) {
        // The set-up stops here; typing goes on in the body.
        editor.setActiveBlock(platform::TextBlock::Body);
        throw;
    }

    editor.setActiveBlock(platform::TextBlock::Body);
    editor.setActiveBlock(platform::TextBlock::Footer);
    editor.resetCharAttributes();
    editor.setFontName(QStringLiteral("Arial"));
    editor.setFontSize(7);

    const QStringList texts = footerCellTexts(company, closingMode);
    QTextTable* table = editor.insertTable(4, 5);
    for (int column = 0; column < 5; ++column)
        platform::setColumnWidth(table, column, cmToTwips(kFooterColumnsCm[column]));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            QTextCursor cursor = cell.firstCursorPosition();
            // The 7 pt size goes both into the block's char format and into the insert format, so
            // the cell's paragraph mark and its text share the size; only cell (0, 0) also names
            // the family.
            QTextCharFormat format = cursor.charFormat();
            if (row == 0 && column == 0)
                format.setFontFamilies(QStringList{QStringLiteral("arial")});
            format.setFontPointSize(7);
            cursor.mergeBlockCharFormat(format);
            cursor.setCharFormat(format);
            if (column == 4) {
                QTextBlockFormat block = cursor.blockFormat();
                block.setAlignment(Qt::AlignRight);
                cursor.setBlockFormat(block);
            }
            // Only the first row gets a top border, which draws a single line above the footer.
            if (row == 0)
                platform::setCellBorders(cell, platform::BorderTop);
            cursor.insertText(texts[row * 5 + column], format);
        }
    }
    editor.setActiveBlock(platform::TextBlock::Body);
}
