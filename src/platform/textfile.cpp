#include "platform/textfile.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/regularfile.h"
#include "platform/safefile.h"

#include <QFileInfo>
#include <QLocale>

namespace platform {

QStringList splitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QStringList textLinesFromBytes(const QByteArray& bytes, const QString& path)
{
    QStringList lines;
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        if (lines.size() >= kMaxTextFileLines)
            throw FileOpenError(path, QStringLiteral("Sie hat mehr als %1 Zeilen, mehr als eine Datei dieses "
                                                     "Programms hat.")
                                          .arg(QLocale().toString(kMaxTextFileLines)));
        lines << fromCp1252(QByteArray::fromRawData(d + start, end - start));
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char c = d[i];
        if (c == '\0')
            throw DamagedFileError(path, QStringLiteral("Zeile %1 enthält ein Nullzeichen.").arg(lines.size() + 1));
        if (c == '\r' || c == '\n') {
            take(i);
            if (c == '\r' && i + 1 < n && d[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        take(n);
    return lines;
}

QStringList readTextLines(const QString& path)
{
    return textLinesFromBytes(readRegularFile(path, kMaxTextFileBytes), path);
}

QString readFirstLine(const QString& path)
{
    const QStringList lines = readTextLines(path);
    return lines.isEmpty() ? QString() : lines.constFirst();
}

QByteArray textFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

void writeTextLines(const QString& path, const QStringList& lines) { writeFileSafely(path, textFileBytes(lines)); }

void appendTextLine(const QString& path, const QString& line)
{
    QByteArray bytes;
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        bytes = readRegularFile(path, kMaxTextFileBytes);
    // A last line without its end gets one, so that the new line stays a line of its own.
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        bytes += "\r\n";
    writeFileSafely(path, bytes + textFileBytes({line}));
}

} // namespace platform
