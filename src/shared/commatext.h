#pragma once
// Comma text: a list of texts stored as one line, the way Delphi's TStrings.CommaText writes and
// reads it. Used by the bill-of-quantities files (".shd", ".sld") and the customer list
// ("kdndat.dat").
//
// Writing joins the texts with commas. A text holding a blank, a character below the blank, a
// comma or a double quote is put in double quotes, its own double quotes doubled. Empty texts are
// written as nothing ("a,,b"), except a list of one empty text, which is written as "" so that it
// does not read back as an empty list.
//
// Reading is more lenient than writing: blanks and the characters below the blank separate texts
// just as commas do, and a NUL character ends the line. A quote opens a quoted text only at the
// start of a text; a quote that is never closed runs to the end of the line (Delphi would also
// drop that line's last character; we keep it). Reading what joinCommaText wrote gives back the
// same list, empty texts included, for any texts without a NUL character.
#include <QString>
#include <QStringList>

namespace shared {

QString joinCommaText(const QStringList& texts);
QStringList splitCommaText(const QString& line);

} // namespace shared
