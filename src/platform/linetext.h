#pragma once
// The one rule for a text that a field puts into a line of the program's text files (invoice
// data, customer block, company data, payment-terms sentences, customer list, letter data): it
// holds no control character. A line break would split its line and move every line after it one
// place down when the file is read; a NUL or another control character does not come back as it
// was written. The files are cp1252, so a character outside cp1252 cannot be stored either.
//
// The fields refuse such characters where they are typed or pasted (fields.h); the saves check
// the fields' texts with unstorableField() before anything is written, because the program writes
// texts into fields too.
#include <QList>
#include <QString>
#include <QStringView>

namespace platform {

// Below the blank (tab, line feed and carriage return included), DEL, and the C1 controls
// U+0080 to U+009F.
bool isControlCharacter(QChar c);
// The index of the first control character of text, or -1.
qsizetype firstControlCharacter(QStringView text);
qsizetype controlCharacterCount(QStringView text);
// How a message names the character: "einen Zeilenumbruch", "einen Tabulator", "ein Steuerzeichen".
QString controlCharacterWords(QChar c);

struct FieldText {
    QString caption; // as the window labels the field, without the colon
    QString text;
};

// The message for the first field whose text a line of a cp1252 text file cannot hold, naming the
// field and the character; empty when every text can be stored. Control characters are looked
// for in every field first, then characters outside cp1252 (only when cp1252 is true).
QString unstorableField(const QList<FieldText>& fields, bool cp1252 = true);
// The same as an error: raises KontavoError with that message and note as its last line.
void requireStorableFields(const QList<FieldText>& fields, const QString& note, bool cp1252 = true);

} // namespace platform
