#include "platform/richtext/paragraphs.h"

#include "platform/richtext/units.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextList>
#include <cmath>

namespace platform {

namespace {

void mergeBlock(QTextCursor& cursor, const QTextBlockFormat& change)
{
    cursor.mergeBlockFormat(change);
}

} // namespace

void setAlignment(QTextCursor& cursor, Qt::Alignment alignment)
{
    QTextBlockFormat change;
    change.setAlignment(alignment | Qt::AlignAbsolute);
    mergeBlock(cursor, change);
}

void setLineSpacing(QTextCursor& cursor, int twips)
{
    QTextBlockFormat change;
    if (twips > 0)
        change.setLineHeight(twipsToFormat(twips), QTextBlockFormat::FixedHeight);
    else
        change.setLineHeight(100, QTextBlockFormat::SingleHeight);
    mergeBlock(cursor, change);
}

int lineSpacing(const QTextBlockFormat& format)
{
    if (format.lineHeightType() != QTextBlockFormat::FixedHeight)
        return 0;
    return int(std::lround(formatToTwips(format.lineHeight())));
}

void setSpaceAfter(QTextCursor& cursor, int twips)
{
    QTextBlockFormat change;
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
    QTextCursor each(cursor.document());
    each.setPosition(cursor.selectionStart());
    const int end = cursor.selectionEnd();
    while (true) {
        QTextBlockFormat f = each.blockFormat();
        f.clearBackground();
        each.setBlockFormat(f);
        if (!each.movePosition(QTextCursor::NextBlock) || each.position() > end)
            break;
    }
}

void setBullets(QTextCursor& cursor)
{
    QTextListFormat format;
    format.setStyle(QTextListFormat::ListDisc);
    format.setIndent(1);
    if (QTextList* list = cursor.currentList()) {
        list->setFormat(format);
        return;
    }
    cursor.createList(format);
}

} // namespace platform
