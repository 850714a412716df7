/*
 * Reads and sets character attributes on text cursors and formats. Style bits map onto a
 * QTextCharFormat in both directions. The setters build a format holding only the changed
 * attribute and merge it into the selection or the insertion format. Clearing a background, or
 * clearing the super/subscript position of a selection, goes character by character instead, since
 * a merge can only add properties.
 */
#include "platform/richtext/charattributes.h"

#include <QTextCursor>

namespace platform {

namespace {

void merge(QTextCursor& cursor, const QTextCharFormat& change)
{
    cursor.mergeCharFormat(change);
}

} // namespace

int styleBits(const QTextCharFormat& format)
{
    int bits = 0;
    // DemiBold and heavier count as bold, so a semi-bold font shows the bold bit.
    if (format.fontWeight() >= QFont::DemiBold)
        bits |= StyleBold;
    if (format.fontItalic())
        bits |= StyleItalic;
    if (format.fontUnderline())
        bits |= StyleUnderline;
    if (format.fontStrikeOut())
        bits |= StyleStrikeOut;
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        bits |= StyleSuperscript;
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        bits |= StyleSubscript;
    return bits;
}

void applyStyleBits(QTextCharFormat& format, int bits)
{
    format.setFontWeight(bits & StyleBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(bits & StyleItalic);
    format.setFontUnderline(bits & StyleUnderline);
    format.setFontStrikeOut(bits & StyleStrikeOut);
    // Superscript and subscript share one attribute: with both bits set, superscript wins.
    if (bits & StyleSuperscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (bits & StyleSubscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
}

int styleBits(const QTextCursor& cursor)
{
    // charFormat() gives the format of the character before the position, so start + 1 reads the
    // selection's first character: a selection from position 10 to 15 reads the format at 11.
    if (cursor.hasSelection()) {
        QTextCursor first(cursor.document());
        first.setPosition(cursor.selectionStart() + 1);
        return styleBits(first.charFormat());
    }
    return styleBits(cursor.charFormat());
}

void setStyleBit(QTextCursor& cursor, CharStyle bit, bool on)
{
    QTextCharFormat change;
    switch (bit) {
    case StyleBold:
        change.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case StyleItalic:
        change.setFontItalic(on);
        break;
    case StyleUnderline:
        change.setFontUnderline(on);
        break;
    case StyleStrikeOut:
        change.setFontStrikeOut(on);
        break;
    case StyleSuperscript:
    case StyleSubscript: {
        // The two positions share one attribute: clearing one leaves the other as it was.
        const auto wanted = bit == StyleSuperscript ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript;
        if (on) {
            change.setVerticalAlignment(wanted);
        } else {
            // Without a selection only the insertion format is looked at: clearing subscript while
            // the insertion format is superscript changes nothing.
            if (!cursor.hasSelection()) {
                if (cursor.charFormat().verticalAlignment() != wanted)
                    return;
                change.setVerticalAlignment(QTextCharFormat::AlignNormal);
                break;
            }
            // Per character run: only runs in the cleared position go back to normal.
            const int start = cursor.selectionStart(), end = cursor.selectionEnd();
            QTextCursor run(cursor.document());
            // One character at a time, so that only characters in the cleared position change: a
            // selection holding one superscript and one subscript character, cleared of
            // superscript, keeps its subscript.
            for (int pos = start; pos < end; ++pos) {
                run.setPosition(pos);
                run.setPosition(pos + 1, QTextCursor::KeepAnchor);
                if (run.charFormat().verticalAlignment() == wanted) {
                    QTextCharFormat normal;
                    normal.setVerticalAlignment(QTextCharFormat::AlignNormal);
                    run.mergeCharFormat(normal);
                }
            }
            return;
        }
        break;
    }
    }
    merge(cursor, change);
}

void setFontName(QTextCursor& cursor, const QString& family)
{
    QTextCharFormat change;
    change.setFontFamilies(QStringList{family});
    merge(cursor, change);
}

void setFontSize(QTextCursor& cursor, double points)
{
    // Zero or negative sizes change nothing.
    if (points <= 0)
        return;
    QTextCharFormat change;
    change.setFontPointSize(points);
    merge(cursor, change);
}

void setTextColor(QTextCursor& cursor, const QColor& color)
{
    QTextCharFormat change;
    change.setForeground(color);
    merge(cursor, change);
}

void setTextBackground(QTextCursor& cursor, const QColor& color)
{
    // An attribute cannot be removed by merging, so the background is cleared from each
    // character's own format and that format is set back. Setting one format on the whole
    // selection would give every character the same attributes.
    if (!color.isValid()) {
        if (cursor.hasSelection()) {
            const int start = cursor.selectionStart(), end = cursor.selectionEnd();
            QTextCursor run(cursor.document());
            for (int pos = start; pos < end; ++pos) {
                run.setPosition(pos);
                run.setPosition(pos + 1, QTextCursor::KeepAnchor);
                QTextCharFormat f = run.charFormat();
                f.clearBackground();
                run.setCharFormat(f);
            }
        } else {
            QTextCharFormat f = cursor.charFormat();
            f.clearBackground();
            cursor.setCharFormat(f);
        }
        return;
    }
    QTextCharFormat change;
    change.setBackground(color);
    merge(cursor, change);
}

void resetCharAttributes(QTextCursor& cursor)
{
    // An empty format replaces all character attributes, not only the style bits.
    cursor.setCharFormat(QTextCharFormat());
}

} // namespace platform
