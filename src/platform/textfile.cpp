#include "platform/textfile.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/regularfile.h"
#include "platform/safefile.h"

#include <QFileInfo>
#include <QLocale>

namespace platform {

namespace {

// Calls take(start, end) for each line of the n characters at d: a line ends at CR LF, LF or a
// lone CR; a last line without an end counts when it is not empty.
template <class Char, class Take>
void eachLine(const Char* d, qsizetype n, Take take)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = d[i];
        if (c == Char('\r') || c == Char('\n')) {
            take(start, i);
            if (c == Char('\r') && i + 1 < n && d[i + 1] == Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        take(start, n);
}

} // namespace

QStringList splitTextLines(const QString& text)
{
    QStringList lines;
    eachLine(reinterpret_cast<const char16_t*>(text.utf16()), text.size(),
             [&](qsizetype start, qsizetype end) { lines << text.mid(start, end - start); });
    return lines;
}

void forEachTextLine(const QByteArray& bytes, const QString& path, const std::function<void(const QString&)>& take,
                     int maxLines)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        int before = 0; // lines that end, or have begun, before the NUL
        eachLine(bytes.constData(), nul, [&before](qsizetype, qsizetype) { ++before; });
        const bool startsLine = nul == 0 || bytes.at(nul - 1) == '\r' || bytes.at(nul - 1) == '\n';
        throw DamagedFileError(path,
                               QStringLiteral("Zeile %1 enthält ein Nullzeichen.").arg(startsLine ? before + 1 : before));
    }
    int count = 0;
    eachLine(bytes.constData(), bytes.size(), [&](qsizetype start, qsizetype end) {
        if (count >= maxLines)
            throw FileOpenError(path, QStringLiteral("Sie hat mehr als %1 Zeilen, mehr als eine Datei dieses "
                                                     "Programms hat.")
                                          .arg(QLocale().toString(maxLines)));
        ++count;
        take(fromCp1252(QByteArray::fromRawData(bytes.constData() + start, end - start)));
    });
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
