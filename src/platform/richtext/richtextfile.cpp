/*
 * Loads a file into a RichTextDocument by its content and saves a document by its file extension,
 * refusing on save anything the loader would refuse on open. Loading reads a size-limited regular
 * file and hands RTF to readRtf; any other bytes are decoded (UTF-8 with or without a byte-order
 * mark, else code page 1252), split into lines and checked by plainLinesRefusal before the body is
 * replaced. Saving, through documentFileBytes, checks paragraph lengths in body, header and
 * footer, then builds either CR LF text checked by the same plainLinesRefusal or RTF that is read
 * back through readRtf. blockLines and setBlockLines convert between a text block and plain lines
 * for both paths.
 */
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

// Picks the encoding in three steps: a UTF-8 byte-order mark is stripped and the rest read as
// UTF-8; otherwise the bytes are tried as strict UTF-8; only if that reports an error are they
// read as code page 1252. For example, a lone byte 0xE4 is invalid UTF-8 and so becomes "ä"
// through code page 1252.
QString decodePlain(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Stateless, so hasError() reflects only this one call on the whole buffer.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromCp1252(bytes);
}

// The height the lines take on pages in the editors' plain font, counted generously.
double plainTextHeight(const QStringList& lines, const PageSetup& setup)
{
    // Each line becomes one paragraph whose mark and single run use the default font size in half
    // points, for example 10 pt gives 20.
    std::vector<rtf::Item> items(size_t(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        rtf::Paragraph& p = items[size_t(i)].paragraph;
        p.mark.halfPoints = int(RichTextDocument::defaultFont().pointSizeF() * 2);
        rtf::Run run;
        run.text = lines[i];
        run.chr = p.mark;
        p.runs.push_back(run);
    }
    // The usable height is the page minus its top and bottom margins, at least 1440 twips, minus
    // RichTextDocument::kLineAllowance. The text width passed on is likewise at least 720 twips.
    const int usable = std::max(setup.pageHeight - setup.marginTop - setup.marginBottom, 1440)
        - RichTextDocument::kLineAllowance;
    return rtf::pagedHeight(items, std::max(setup.textWidth(), 720), usable, setup.pageHeight);
}

// German digit grouping for messages, for example 1000000 gives "1.000.000".
QString german(qint64 n) { return QLocale(QLocale::German).toString(n); }

QString tooManyLines() { return QStringLiteral("Sie hat mehr als %1 Zeilen.").arg(german(kMostParagraphs)); }

// Why lines of a plain-text document would not open (an empty text when they would).
QString plainLinesRefusal(const QStringList& lines, const PageSetup& setup)
{
    // The checks run in this order and the first one that fails gives the reason, so the costly
    // layout runs only after the counts pass.
    if (lines.size() > kMostParagraphs)
        return tooManyLines();
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].size() > kMostParagraphCharacters)
            return QStringLiteral("Zeile %1 hat mehr als %2 Zeichen.").arg(i + 1).arg(german(kMostParagraphCharacters));
    if (plainTextHeight(lines, setup) > double(kMostLayoutTwips))
        return QStringLiteral("Ihr Text ergäbe weit über %1 Seiten.").arg(german(kMostLayoutTwips / setup.pageHeight));
    return QString();
}

QStringList splitLines(QString text)
{
    // CR LF is replaced first so it counts as one break and not two; a lone CR is then treated as
    // a break too.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only one trailing empty line is dropped, the one after a final line end: "a\nb\n" gives
    // ["a","b"], "\n" gives [""], and "" stays [""], so the result is never empty.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void loadDocumentFile(RichTextDocument& into, const QString& fileName)
{
    // A regular file of a size a letter or closing invoice can have (with its pictures).
    const QByteArray bytes = readRegularFile(fileName, kMostDocumentBytes);
    // RTF is recognised by content, not by the file's extension.
    if (looksLikeRtf(bytes)) {
        readRtf(bytes, into, fileName);
        return;
    }
    // Counted before the text is split: each line becomes a paragraph.
    if (std::max(bytes.count('\n'), bytes.count('\r')) > kMostParagraphs)
        throw DamagedFileError(fileName, tooManyLines());
    const QStringList lines = splitLines(decodePlain(bytes));
    const QString refusal = plainLinesRefusal(lines, into.pageSetup());
    if (!refusal.isEmpty())
        throw DamagedFileError(fileName, refusal);
    // The document is cleared only after every check has passed, so a refused plain file leaves it
    // as it was.
    into.clear();
    setBlockLines(into.body(), lines);
}

namespace {

// Never returns. The message puts the refusal reason, then a CR break, then the note that an
// existing file is unchanged.
[[noreturn]] void refuse(const QString& fileName, const QString& reason)
{
    throw KontavoError(QStringLiteral("\"%1\" wird nicht gespeichert: %2\rEine vorhandene Datei dieses Namens bleibt "
                                      "unverändert.")
                           .arg(fileName, reason));
}

// The longest paragraph of a block, table cells included, and its number counted from 1.
std::pair<qsizetype, int> longestParagraph(const QTextDocument* text)
{
    // length() counts the block's separator, hence the minus one. Blocks are numbered in document
    // order, table cells included, and on a tie the first block is kept.
    std::pair<qsizetype, int> longest{0, 0};
    int number = 0;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        ++number;
        if (block.length() - 1 > longest.first)
            longest = {block.length() - 1, number};
    }
    return longest;
}

} // namespace

QByteArray documentFileBytes(const RichTextDocument& document, const QString& fileName)
{
    // All three texts are checked before the format is chosen, so the same limit applies to .txt
    // and RTF. For .txt this also refuses an overlong header or footer, although only the body is
    // written.
    for (const QTextDocument* text : {document.body(), document.header(), document.footer()}) {
        const auto [length, number] = longestParagraph(text);
        if (length > kMostParagraphCharacters)
            refuse(fileName, QStringLiteral("Absatz %1 hat %2 Zeichen, geöffnet werden Absätze bis %3 Zeichen. Teilen "
                                            "Sie ihn mit der Eingabetaste in kürzere Absätze.")
                                 .arg(number)
                                 .arg(german(length), german(kMostParagraphCharacters)));
    }
    // The suffix is compared case-insensitively: "Brief.TXT" is plain text, while "Brief.txt.rtf"
    // has the suffix "rtf" and becomes RTF.
    const bool plain = QFileInfo(fileName).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
    QByteArray bytes;
    if (plain) {
        const QStringList lines = blockLines(document.body());
        // Whatever else the reader would turn down in a text file.
        const QString refusal = plainLinesRefusal(lines, document.pageSetup());
        if (!refusal.isEmpty())
            refuse(fileName, QStringLiteral("Das Programm könnte die Datei nicht wieder öffnen (%1)").arg(refusal));
        // Every line, the last one included, ends in CR LF. Because splitLines drops one trailing
        // empty line, the file loads back to the same lines.
        for (const QString& line : lines)
            bytes += toCp1252(line) + "\r\n";
    } else {
        bytes = writeRtf(document);
    }
    // The size limit is checked for both formats, before the costlier read-back.
    if (bytes.size() > kMostDocumentBytes)
        refuse(fileName, QStringLiteral("Die Datei wäre %1 Bytes groß, geöffnet werden Dateien bis %2 Bytes (16 MB). "
                                        "Kürzen Sie den Text oder nehmen Sie große Bilder heraus.")
                             .arg(german(bytes.size()), german(kMostDocumentBytes)));
    if (!plain) {
        // Whatever else the reader would turn down is found by reading the bytes back.
        try {
            // The RTF is parsed into a throwaway document. Only RtfError becomes a refusal; any
            // other exception passes through unchanged.
            RichTextDocument back;
            readRtf(bytes, back);
        } catch (const RtfError& e) {
            refuse(fileName, QStringLiteral("Das Programm könnte die Datei nicht wieder öffnen (%1)").arg(e.message()));
        }
    }
    return bytes;
}

void saveDocumentFile(const RichTextDocument& document, const QString& fileName)
{
    // documentFileBytes runs, and may throw, before writeFileSafely is called, so a refused
    // document never reaches the file.
    writeFileSafely(fileName, documentFileBytes(document, fileName));
}

QStringList blockLines(const QTextDocument* text)
{
    // One entry per block, table cells included, each as paragraphText gives it.
    QStringList lines;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        lines << paragraphText(block);
    return lines;
}

void setBlockLines(QTextDocument* text, const QStringList& lines)
{
    // The edit block groups the whole replacement into one undo step.
    QTextCursor cursor(text);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Both formats are reset so the new text inherits nothing from the removed content.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setCharFormat(QTextCharFormat());
    // The first line goes into the block left after the removal, and each further line opens a new
    // block. An empty list leaves one empty paragraph.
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
