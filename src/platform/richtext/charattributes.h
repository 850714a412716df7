#pragma once
// Character attributes as the program sets them: font name, size in points, text and background
// colour and the style bits. Each setter acts on the cursor's selection, or, without a selection,
// on the format the next typed text takes.
#include <QColor>
#include <QString>

class QTextCursor;
class QTextCharFormat;

namespace platform {

enum CharStyle {
    StyleBold = 1,
    StyleItalic = 2,
    StyleUnderline = 4,
    StyleStrikeOut = 8,
    StyleSuperscript = 16,
    StyleSubscript = 32,
};

int styleBits(const QTextCharFormat& format);
// Sets the bits of format to exactly bits.
void applyStyleBits(QTextCharFormat& format, int bits);

// Style bits of the selection's first character, or of the insertion format.
int styleBits(const QTextCursor& cursor);
// Sets or clears one style bit; the other bits stay.
void setStyleBit(QTextCursor& cursor, CharStyle bit, bool on);
void setFontName(QTextCursor& cursor, const QString& family);
void setFontSize(QTextCursor& cursor, double points);
void setTextColor(QTextCursor& cursor, const QColor& color);
// An invalid colour removes the background.
void setTextBackground(QTextCursor& cursor, const QColor& color);
// Clears the character attributes of the insertion point (or the selection) to the plain font.
void resetCharAttributes(QTextCursor& cursor);

} // namespace platform
