/*
 * Checks the texts of fields that each go into one line of a cp1252 text file. The scan helpers
 * all rest on isControlCharacter; unstorableField turns the first offending field into a German
 * message, and requireStorableFields raises that message as an error.
 */
#include "platform/linetext.h"

#include "platform/cp1252.h"
#include "platform/errors.h"

namespace platform {

bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // For example, tab 0x09 and line feed 0x0A fall below 0x20, DEL 0x7F and 0x80 to 0x9F fall in
    // the second range, and the no-break space 0xA0 passes.
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

qsizetype firstControlCharacter(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isControlCharacter(text.at(i)))
            return i;
    return -1;
}

qsizetype controlCharacterCount(QStringView text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        count += isControlCharacter(c) ? 1 : 0;
    return count;
}

QString controlCharacterWords(QChar c)
{
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        return QStringLiteral("einen Zeilenumbruch");
    if (c == QLatin1Char('\t'))
        return QStringLiteral("einen Tabulator");
    return QStringLiteral("ein Steuerzeichen");
}

QString unstorableField(const QList<FieldText>& fields, bool cp1252)
{
    // Every field is scanned for control characters before any cp1252 check, so a line break in
    // the last field is reported ahead of a non-cp1252 character in the first.
    for (const FieldText& field : fields) {
        const qsizetype at = firstControlCharacter(field.text);
        if (at >= 0)
            return QStringLiteral("Das Feld \"%1\" enthält %2.\rEin Feld wird in einer Zeile gespeichert; bitte "
                                  "entfernen Sie das Zeichen.")
                .arg(field.caption, controlCharacterWords(field.text.at(at)));
    }
    if (!cp1252)
        return QString();
    for (const FieldText& field : fields) {
        const QString character = firstNonCp1252Character(field.text);
        if (!character.isEmpty())
            return QStringLiteral("Das Zeichen \"%1\" im Feld \"%2\" kann in der Datei nicht gespeichert werden.\r"
                                  "Bitte ersetzen Sie es.")
                .arg(character, field.caption);
    }
    return QString();
}

void requireStorableFields(const QList<FieldText>& fields, const QString& note, bool cp1252)
{
    const QString message = unstorableField(fields, cp1252);
    if (!message.isEmpty())
        throw KontavoError(note.isEmpty() ? message : message + QLatin1Char('\r') + note);
}

} // namespace platform
