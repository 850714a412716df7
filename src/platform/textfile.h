#pragma once
// The program's text files: cp1252, CR LF after every line. Reading accepts CR LF, LF or a lone
// CR as line end. Failures raise FileOpenError, InOutError or DamagedFileError.
//
// Reading takes regular files only, of at most kMaxTextFileBytes and kMaxTextFileLines lines, so
// that the lines in memory stay within a small multiple of the file; a NUL byte, which no text of
// the program holds and which would not survive the next save, marks the file as damaged.
// Writing goes through the safe file writer: a failed write leaves the old file whole.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

constexpr qint64 kMaxTextFileBytes = qint64(64) * 1024 * 1024;
constexpr int kMaxTextFileLines = 2000000;

// The whole content of a file, read in one piece: a regular file of at most kMaxReadBytes (see
// regularfile.h).
QByteArray readFileBytes(const QString& path);
QStringList readTextLines(const QString& path);
// The first line, or an empty text for an empty file.
QString readFirstLine(const QString& path);
// Rewrites the file with the given lines.
void writeTextLines(const QString& path, const QStringList& lines);
// Appends one line at the end, creating the file when it is missing (the file is rewritten whole).
void appendTextLine(const QString& path, const QString& line);

// The bytes of a text file holding lines (for files written together in a set).
QByteArray textFileBytes(const QStringList& lines);

// Splits text into lines the way the readers do (exposed for tests and in-memory readers).
QStringList splitTextLines(const QString& text);
// Reads the bytes of a text file into lines with the limits and checks above; path names the
// file in messages.
QStringList textLinesFromBytes(const QByteArray& bytes, const QString& path);
// The same, one line at a time (the lines are not all kept; a NUL byte may stop the reading after
// the lines before it were taken).
void forEachTextLine(const QByteArray& bytes, const QString& path, const std::function<void(const QString&)>& take,
                     int maxLines = kMaxTextFileLines);
// The bytes of a text file, with the read limits above.
QByteArray readTextFileBytes(const QString& path);

} // namespace platform
