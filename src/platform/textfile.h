#pragma once
// The program's text files: cp1252, CR LF after every line. Reading accepts CR LF, LF or a lone
// CR as line end. Failures raise FileOpenError or InOutError.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// The whole content of a file, read in one piece.
QByteArray readFileBytes(const QString& path);
QStringList readTextLines(const QString& path);
// The first line, or an empty text for an empty file.
QString readFirstLine(const QString& path);
// The bytes of lines as the program's text files hold them (for writing them with others at once).
QByteArray textLinesBytes(const QStringList& lines);
// Rewrites the file with the given lines.
void writeTextLines(const QString& path, const QStringList& lines);
// Appends one line at the end, creating the file when it is missing.
void appendTextLine(const QString& path, const QString& line);

// Splits text into lines the way the readers do (exposed for tests and in-memory readers).
QStringList splitTextLines(const QString& text);

} // namespace platform
