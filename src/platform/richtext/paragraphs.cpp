/*
 * Sets paragraph attributes through a cursor. Setting a value merges a format holding that one
 * attribute into each paragraph the cursor touches. Removing one (single spacing, no background)
 * goes through forEachBlock, which rewrites each paragraph's own format, since a merge cannot take
 * a property away.
 */
#include "platform/richtext/paragraphs.h"

#include "platform/richtext/units.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextList>
#include <cmath>

namespace platform {

namespace {

void mergeBlock(QTextCursor& cursor, const QTextBlockFormat& change)
{
    cursor.mergeBlockFormat(change);
}

// Changes the format of every paragraph at the insertion point or in the selection.
template <class Change>
void forEachBlock(QTextCursor& cursor, Change change)
{
    QTextDocument* document = cursor.document();
    QTextBlock block = document->findBlock(cursor.selectionStart());
    // Both ends count: a selection ending inside a paragraph still changes that paragraph. Without
    // a selection, both are the cursor's paragraph.
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    // One edit block, so the whole change is undone in one step.
    cursor.beginEditBlock();
    while (block.isValid()) {
        QTextCursor each(block);
        QTextBlockFormat f = block.blockFormat();
        change(f);
        each.setBlockFormat(f);
        if (block == last)
            break;
        block = block.next();
    }
    cursor.endEditBlock();
}

} // namespace

void setAlignment(QTextCursor& cursor, Qt::Alignment alignment)
{
    QTextBlockFormat change;
    change.setAlignment(alignment);
    mergeBlock(cursor, change);
}

void setLineSpacing(QTextCursor& cursor, int twips)
{
    // Only a positive value sets fixed spacing; 0 or less clears both line height properties.
    if (twips > 0) {
        QTextBlockFormat change;
        change.setLineHeight(twipsToFormat(twips), QTextBlockFormat::FixedHeight);
        mergeBlock(cursor, change);
        return;
    }
    forEachBlock(cursor, [](QTextBlockFormat& f) {
        f.clearProperty(QTextFormat::LineHeight);
        f.clearProperty(QTextFormat::LineHeightType);
    });
}

int lineSpacing(const QTextBlockFormat& format)
{
    // Proportional or other line heights count as single spacing.
    if (format.lineHeightType() != QTextBlockFormat::FixedHeight)
        return 0;
    return int(std::lround(formatToTwips(format.lineHeight())));
}

void setSpaceAfter(QTextCursor& cursor, int twips)
{
    QTextBlockFormat change;
    // Negative spacing is taken as 0.
    change.setBottomMargin(twipsToFormat(std::max(twips, 0)));
    mergeBlock(cursor, change);
}

void setSpaceBefore(QTextCursor& cursor, int twips)
{
    QTextBlockFormat change;
    change.setTopMargin(twipsToFormat(std::max(twips, 0)));
    mergeBlock(cursor, change);
}

int spaceAfter(const QTextBlockFormat& format) { return int(std::lround(formatToTwips(format.bottomMargin()))); }

void setParagraphBackground(QTextCursor& cursor, const QColor& color)
{
    if (color.isValid()) {
        QTextBlockFormat change;
        change.setBackground(color);
        mergeBlock(cursor, change);
        return;
    }
    forEachBlock(cursor, [](QTextBlockFormat& f) { f.clearBackground(); });
}

void setBullets(QTextCursor& cursor)
{
    QTextListFormat format;
    format.setStyle(QTextListFormat::ListDisc);
    format.setIndent(1);
    // Inside a list the whole list takes the new format, not only the selected paragraphs.
    if (QTextList* list = cursor.currentList()) {
        list->setFormat(format);
        return;
    }
    cursor.createList(format);
}

} // namespace platform
