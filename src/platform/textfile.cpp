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

void forEachTextLine(const QByteArray& bytes, const QString& path, const std::function<void(const QString&)>& take,
                     int maxLines)
{
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    int count = 0;
    const auto line = [&](qsizetype end) {
        if (count >= maxLines)
            throw FileOpenError(path, QStringLiteral("Sie hat mehr als %1 Zeilen, mehr als eine Datei dieses "
                                                     "Programms hat.")
                                          .arg(QLocale().toString(maxLines)));
        ++count;
        take(fromCp1252(QByteArray::fromRawData(d + start, end - start)));
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char c = d[i];
        if (c == '\0')
            throw DamagedFileError(path, QStringLiteral("Zeile %1 enthält ein Nullzeichen.").arg(count + 1));
        if (c == '\r' || c == '\n') {
            line(i);
            if (c == '\r' && i + 1 < n && d[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        line(n);
}

QStringList textLinesFromBytes(const QByteArray& bytes, const QString& path)
{
    QStringList lines;
    forEachTextLine(bytes, path, [&lines](const QString& line) { lines << line; });
    return lines;
}

QByteArray readFileBytes(const QString& path) { return readRegularFile(path); }

QByteArray readTextFileBytes(const QString& path) { return readRegularFile(path, kMaxTextFileBytes); }

QStringList readTextLines(const QString& path)
{
    return textLinesFromBytes(readTextFileBytes(path), path);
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
