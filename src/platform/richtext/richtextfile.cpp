#include "platform/richtext/richtextfile.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/richtext/mergefield.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/rtfextent.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "platform/regularfile.h"
#include "platform/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace platform {

namespace {

QString decodePlain(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromCp1252(bytes);
}

// The height the lines take on pages in the editors' plain font, counted generously.
double plainTextHeight(const QStringList& lines, const PageSetup& setup)
{
    std::vector<rtf::Item> items(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        rtf::Paragraph& p = items[size_t(i)].paragraph;
        p.mark.halfPoints = int(RichTextDocument::defaultFont().pointSizeF() * 2);
        rtf::Run run;
        run.text = lines[i];
        run.chr = p.mark;
        p.runs.push_back(run);
    }
    return rtf::pagedHeight(items, std::max(setup.textWidth(), 720),
                            std::max(setup.pageHeight - setup.marginTop - setup.marginBottom, 1440) - RichTextDocument::kLineAllowance, setup.pageHeight);
}

QStringList splitLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void loadDocumentFile(RichTextDocument& into, const QString& fileName)
{
    // A regular file of a size a letter or closing invoice can have (with its pictures).
    const QByteArray bytes = readRegularFile(fileName, kMostDocumentBytes);
    if (looksLikeRtf(bytes)) {
        readRtf(bytes, into, fileName);
        return;
    }
    // Counted before the text is split: each line becomes a paragraph.
    if (std::max(bytes.count('\n'), bytes.count('\r')) > kMostParagraphs)
        throw DamagedFileError(fileName, QStringLiteral("Sie hat mehr als %1 Zeilen.")
                                             .arg(QLocale(QLocale::German).toString(kMostParagraphs)));
    const QStringList lines = splitLines(decodePlain(bytes));
    if (lines.size() > kMostParagraphs)
        throw DamagedFileError(fileName, QStringLiteral("Sie hat mehr als %1 Zeilen.")
                                             .arg(QLocale(QLocale::German).toString(kMostParagraphs)));
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].size() > kMostParagraphCharacters)
            throw DamagedFileError(fileName, QStringLiteral("Zeile %1 hat mehr als %2 Zeichen.")
                                                 .arg(i + 1)
                                                 .arg(QLocale(QLocale::German).toString(kMostParagraphCharacters)));
    if (plainTextHeight(lines, into.pageSetup()) > double(kMostLayoutTwips))
        throw DamagedFileError(fileName, QStringLiteral("Ihr Text ergäbe weit über %1 Seiten.")
                                             .arg(QLocale(QLocale::German).toString(kMostLayoutTwips / into.pageSetup().pageHeight)));
    into.clear();
    setBlockLines(into.body(), lines);
}

void saveDocumentFile(const RichTextDocument& document, const QString& fileName)
{
    if (QFileInfo(fileName).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
        QByteArray bytes;
        for (const QString& line : blockLines(document.body()))
            bytes += toCp1252(line) + "\r\n";
        writeFileSafely(fileName, bytes);
        return;
    }
    writeFileSafely(fileName, writeRtf(document));
}

QStringList blockLines(const QTextDocument* text)
{
    QStringList lines;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        lines << paragraphText(block);
    return lines;
}

void setBlockLines(QTextDocument* text, const QStringList& lines)
{
    QTextCursor cursor(text);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setCharFormat(QTextCharFormat());
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertText(lines[i]);
    }
    cursor.endEditBlock();
}

void setPlainBody(RichTextDocument& document, const QString& text)
{
    setBlockLines(document.body(), splitLines(text));
}

} // namespace platform
