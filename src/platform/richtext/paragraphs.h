#pragma once
// Paragraph attributes of the paragraphs at the insertion point or in the selection: alignment,
// spacing in twips, bullets and background.
#include <QColor>
#include <Qt>

class QTextCursor;
class QTextBlockFormat;

namespace platform {

void setAlignment(QTextCursor& cursor, Qt::Alignment alignment);
// Exact line spacing in twips; 0 goes back to single spacing.
void setLineSpacing(QTextCursor& cursor, int twips);
// The exact line spacing of a paragraph in twips, 0 when it has none.
int lineSpacing(const QTextBlockFormat& format);
void setSpaceAfter(QTextCursor& cursor, int twips);
void setSpaceBefore(QTextCursor& cursor, int twips);
int spaceAfter(const QTextBlockFormat& format);
// An invalid colour removes the background.
void setParagraphBackground(QTextCursor& cursor, const QColor& color);
// Makes the paragraphs a bullet list (a round bullet, indented).
void setBullets(QTextCursor& cursor);

} // namespace platform
