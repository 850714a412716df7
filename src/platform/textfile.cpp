#include "platform/textfile.h"

#include "platform/cp1252.h"
#include "platform/errors.h"

#include <QFile>
#include <QSaveFile>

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

QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileOpenError(path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw InOutError(path);
    return bytes;
}

QStringList readTextLines(const QString& path)
{
    return splitTextLines(fromCp1252(readFileBytes(path)));
}

QString readFirstLine(const QString& path)
{
    const QStringList lines = readTextLines(path);
    return lines.isEmpty() ? QString() : lines.constFirst();
}

QByteArray textLinesBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

void writeTextLines(const QString& path, const QStringList& lines)
{
    // Written to a temporary file and renamed, so a failed write leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileOpenError(path);
    const QByteArray bytes = textLinesBytes(lines);
    if (file.write(bytes) != bytes.size())
        throw InOutError(path);
    if (!file.commit())
        throw InOutError(path);
}

void appendTextLine(const QString& path, const QString& line)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileOpenError(path);
    const QByteArray bytes = textLinesBytes({line});
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw InOutError(path);
}

} // namespace platform
