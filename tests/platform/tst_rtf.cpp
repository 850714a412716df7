// RTF reading and writing: round trips of every supported feature, our files read by an independent
// reader (unrtf), files of other programs read by ours, and damaged input.
#include "platform/errors.h"
#include "platform/richtext/charattributes.h"
#include "platform/richtext/mergefield.h"
#include "platform/richtext/paragraphs.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/richtextfile.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "platform/richtext/tables.h"
#include "platform/richtext/units.h"
#include "testsupport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include <sys/stat.h>

using namespace platform;

namespace {

// Gives "-" when no brush is set, so that a missing color and a set color never describe alike;
// otherwise gives the color's hex name.
QString colorText(const QBrush& brush)
{
    return brush.style() == Qt::NoBrush ? QStringLiteral("-") : brush.color().name();
}

// Reduces a character format to one bracketed string for comparing documents. A format with no
// font family reads as Arial, and a size of zero or less reads as 10, so a run that leaves these
// unset compares equal to one that sets them to those values.
QString describeChar(const QTextCharFormat& f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return QStringLiteral("[%1 %2 s%3 fg%4 bg%5]")
        .arg(families.value(0, QStringLiteral("Arial")))
        .arg(f.fontPointSize() > 0 ? f.fontPointSize() : 10)
        .arg(styleBits(f))
        .arg(colorText(f.foreground()), colorText(f.background()));
}

// Describes a paragraph as its block format followed by one entry per fragment. Margins, indent
// and fixed line heights are rounded to whole twips, so small float errors from the unit
// conversion do not fail a comparison. A proportional line height is printed as the raw percentage
// instead.
QString describeBlock(const QTextBlock& block)
{
    const QTextBlockFormat f = block.blockFormat();
    // Only the horizontal bits of the alignment are kept, so a vertical flag cannot make two
    // left-aligned paragraphs differ.
    QString out = QStringLiteral("P a%1 sb%2 sa%3 lh%4/%5 li%6 fi%7 bg%8 list%9 mark%10:")
                      .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                      .arg(qRound(formatToTwips(f.topMargin())))
                      .arg(qRound(formatToTwips(f.bottomMargin())))
                      .arg(f.lineHeightType())
                      .arg(f.lineHeightType() == QTextBlockFormat::ProportionalHeight ? f.lineHeight()
                                                                                     : qRound(formatToTwips(f.lineHeight())))
                      .arg(qRound(formatToTwips(f.leftMargin())))
                      .arg(qRound(formatToTwips(f.textIndent())))
                      .arg(colorText(f.background()))
                      .arg(block.textList() ? 1 : 0)
                      .arg(describeChar(block.charFormat()));
    // Each fragment is printed as a merge field (its name and current text), a picture (drawn size
    // and the hex color of pixel (1,1)), or quoted text, checked in that order.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        const QTextCharFormat cf = fr.charFormat();
        if (isMergeField(cf))
            out += QStringLiteral(" {field %1=%2}%3").arg(cf.stringProperty(kMergeFieldName), mergeFieldText(block.document(), cf), describeChar(cf));
        else if (cf.isImageFormat())
            out += QStringLiteral(" {picture %1x%2 %3}")
                       .arg(pictureSize(cf.toImageFormat()).width())
                       .arg(pictureSize(cf.toImageFormat()).height())
                       .arg(pictureOf(block.document(), cf.toImageFormat()).pixel(1, 1), 0, 16);
        else
            out += QStringLiteral(" \"%1\"%2").arg(fr.text(), describeChar(cf));
    }
    return out;
}

// Walks the direct children of a frame in document order. A table prints a header line with its
// rows, columns and column widths, then every cell in row-major order with its border bits, and
// then the cell's paragraphs indented by two spaces. A child frame that is not a table has no
// valid current block, so it adds nothing.
QStringList describeFrame(QTextFrame* frame)
{
    QStringList out;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            QStringList widths;
            for (int c = 0; c < table->columns(); ++c)
                widths << QString::number(columnWidth(table, c));
            out << QStringLiteral("T %1x%2 w%3").arg(table->rows()).arg(table->columns()).arg(widths.join(','));
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    QTextTableCell cell = table->cellAt(r, c);
                    out << QStringLiteral(" C%1,%2 b%3").arg(r).arg(c).arg(cellBorders(cell));
                    for (auto ci = cell.begin(); !ci.atEnd(); ++ci)
                        out << QStringLiteral("  ") + describeBlock(ci.currentBlock());
                }
        } else if (it.currentBlock().isValid()) {
            out << describeBlock(it.currentBlock());
        }
    }
    return out;
}

// Lists the page setup on the first line, then the header, footer and body, each under its own
// label. The lines are joined with newlines, so a failed QCOMPARE shows which line differs.
QString describe(const RichTextDocument& d)
{
    const PageSetup s = d.pageSetup();
    QStringList out{QStringLiteral("page %1 %2 %3 %4 %5 %6 %7 %8")
                        .arg(s.pageWidth).arg(s.pageHeight).arg(s.marginLeft).arg(s.marginRight)
                        .arg(s.marginTop).arg(s.marginBottom).arg(s.headerY).arg(s.footerY)};
    out << QStringLiteral("header") << describeFrame(d.header()->rootFrame());
    out << QStringLiteral("footer") << describeFrame(d.footer()->rootFrame());
    out << QStringLiteral("body") << describeFrame(d.body()->rootFrame());
    return out.join(QLatin1Char('\n'));
}

// Makes a solid 40×20 picture. Any pixel, including the one describeBlock samples at (1,1), shows
// whether the picture data survived.
QImage testPicture()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

// A document with every feature the writer knows.
void fillDocument(RichTextDocument& d)
{
    // The page setup values are chosen so that most fields differ from each other; a field swapped
    // by the writer or reader would change the "page" line of describe.
    PageSetup s;
    s.pageWidth = 11906;
    s.pageHeight = 16838;
    s.marginLeft = 850;
    s.marginRight = 567;
    s.marginTop = 567;
    s.marginBottom = 454;
    s.headerY = 300;
    s.footerY = 300;
    d.setPageSetup(s);

    QTextCursor h(d.header());
    // The header starts with a picture and then text in the same paragraph. The drawn size given
    // here is the size describeBlock prints back through pictureSize.
    insertPicture(h, testPicture(), QSize(2000, 1000));
    h.insertText(QStringLiteral(" Kopf"));

    QTextCursor f(d.footer());
    QTextCharFormat small;
    small.setFontFamilies({QStringLiteral("Arial")});
    small.setFontPointSize(7);
    f.setCharFormat(small);
    // The footer table gets three column widths of its own after insertion. describeFrame prints
    // them through columnWidth, so the widths must survive the round trip.
    QTextTable* table = insertTable(f, 2, 3, 10000);
    setColumnWidth(table, 0, 1134);
    setColumnWidth(table, 1, 2835);
    setColumnWidth(table, 2, 3402);
    // Only the top row gets a top border, and cell (1,2) gets all borders; the other two cells
    // have none. The test therefore covers three different border states.
    for (int c = 0; c < 3; ++c) {
        QTextTableCell top = table->cellAt(0, c);
        setCellBorders(top, BorderTop);
        setCellText(top, QStringLiteral("Bank %1").arg(c));
    }
    QTextTableCell boxed = table->cellAt(1, 2);
    setCellBorders(boxed, BorderAll);
    // The non-breaking space must come back as that character, not as an ordinary space.
    setCellText(boxed, QStringLiteral("Email:") + QChar(0xA0) + QStringLiteral("a@b.de"));

    QTextCursor b(d.body());
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    // This text mixes Latin-1 letters, characters outside the code page, a character outside the
    // Basic Multilingual Plane (a surrogate pair in the string), the RTF special characters { }
    // and \, and a tab.
    b.insertText(QStringLiteral("Grüße € – „Zitat“ ✓ 𝄞 {Klammer} \\ Ende\tTab"), plain);
    QTextCharFormat styled = plain;
    styled.setFontFamilies({QStringLiteral("Times New Roman")});
    styled.setFontPointSize(13);
    // All four style bits are set at once, along with a second font, a size, and foreground and
    // background colors.
    applyStyleBits(styled, StyleBold | StyleItalic | StyleUnderline | StyleStrikeOut);
    styled.setForeground(QColor(153, 51, 0));
    styled.setBackground(QColor(255, 255, 0));
    b.insertText(QStringLiteral(" fett"), styled);
    // Superscript and subscript get runs of their own, each based on the plain format.
    QTextCharFormat sup = plain;
    applyStyleBits(sup, StyleSuperscript);
    b.insertText(QStringLiteral("2"), sup);
    QTextCharFormat sub = plain;
    applyStyleBits(sub, StyleSubscript);
    b.insertText(QStringLiteral("x"), sub);

    // This paragraph sets every paragraph attribute the helpers offer.
    b.insertBlock();
    setAlignment(b, Qt::AlignHCenter);
    setLineSpacing(b, 300);
    setSpaceAfter(b, 120);
    setSpaceBefore(b, 60);
    setParagraphBackground(b, QColor(204, 255, 204));
    b.insertText(QStringLiteral("Mitte"), plain);
    // insertBlock copies the current block format. The next paragraph therefore resets each
    // attribute to zero, or to an invalid color; otherwise it would inherit the centered
    // alignment, spacing and background.
    b.insertBlock();
    setAlignment(b, Qt::AlignRight);
    setLineSpacing(b, 0);
    setSpaceAfter(b, 0);
    setSpaceBefore(b, 0);
    setParagraphBackground(b, QColor());
    b.insertText(QStringLiteral("Rechts "), plain);
    // Sets the plain format on the cursor, so it is the current format when the merge field is
    // inserted.
    b.setCharFormat(plain);
    insertMergeField(b, QStringLiteral("Empfänger"), QStringLiteral("Frau Meier"));
    b.insertText(QStringLiteral(" und "), plain);
    // A merge field with an empty text checks a field that has no result.
    insertMergeField(b, QStringLiteral("Plz_Ort"), QString());
    b.insertBlock();
    setAlignment(b, Qt::AlignLeft);
    setBullets(b);
    b.insertText(QStringLiteral("Punkt eins"), plain);
    // The new paragraph inherits the bullet list from the one before, so both items belong to it.
    b.insertBlock();
    b.insertText(QStringLiteral("Punkt zwei"), plain);
    b.insertBlock();
    // An empty block format takes the cursor out of the list before the table.
    b.setBlockFormat(QTextBlockFormat());
    QTextTable* t2 = insertTable(b, 2, 2, 8000, QString());
    setColumnWidth(t2, 0, 3000);
    setColumnWidth(t2, 1, 5000);
    QTextTableCell two = t2->cellAt(0, 1);
    // Gives the cell two paragraphs in different formats, so multi-paragraph cells are covered.
    QTextCursor inCell = two.firstCursorPosition();
    inCell.insertText(QStringLiteral("erste Zeile"), plain);
    inCell.insertBlock();
    inCell.insertText(QStringLiteral("zweite Zeile"), styled);
    QTextTableCell other = t2->cellAt(1, 0);
    setCellText(other, QStringLiteral("unten"));
    b.insertText(QStringLiteral("nach der Tabelle"), plain);
    // The document ends with an empty paragraph.
    b.insertBlock();
}

// Writes the RTF into a temporary directory and runs unrtf in text mode there. If unrtf does not
// finish within 20 seconds, an empty string comes back, and every later contains() check fails
// instead of hanging. The output is decoded as Latin-1, and only ASCII words are looked for in it.
QString runUnrtf(const QByteArray& rtf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("x.rtf")));
    file.open(QIODevice::WriteOnly);
    file.write(rtf);
    file.close();
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), file.fileName()});
    if (!process.waitForFinished(20000))
        return QString();
    return QString::fromLatin1(process.readAllStandardOutput());
}

// Reads a file from the source tree's fixture directory. An unreadable file gives an empty array,
// which callers check before use.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(KONTAVO_SOURCE_DIR "/tests/platform/fixtures/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

class TestRtf : public QObject {
    Q_OBJECT
private slots:
    // The loaded document must describe exactly like the original. Writing it again must also give
    // identical bytes, so the writer is deterministic and the reader keeps everything the writer
    // puts out.
    void everyFeatureSurvivesARoundTrip()
    {
        RichTextDocument original;
        fillDocument(original);
        const QByteArray rtf = writeRtf(original);
        RichTextDocument loaded;
        readRtf(rtf, loaded);
        QCOMPARE(describe(loaded), describe(original));
        // Written twice, the same bytes: nothing drifts.
        QCOMPARE(writeRtf(loaded), rtf);
    }

    // A bold heading's paragraph mark does not make the marks of the paragraphs after it bold
    // (their empty lines would grow and move the page breaks of a reloaded closing invoice).
    void paragraphMarksKeepTheirOwnFormat()
    {
        // Block 0 is a bold 13 pt heading. Blocks 1 (empty) and 2 (the greeting) are created with
        // a plain 11 pt paragraph mark.
        RichTextDocument original;
        QTextCursor c(original.body());
        QTextCharFormat heading;
        heading.setFontFamilies({QStringLiteral("Arial")});
        heading.setFontPointSize(13);
        heading.setFontWeight(QFont::Bold);
        QTextCharFormat plain;
        plain.setFontFamilies({QStringLiteral("Arial")});
        plain.setFontPointSize(11);
        // setBlockCharFormat gives the heading's paragraph mark the bold format. This bold mark is
        // the one that must not spread to later paragraphs.
        c.setBlockCharFormat(heading);
        c.insertText(QStringLiteral("Schlussrechnung"), heading);
        c.insertBlock(QTextBlockFormat(), plain);
        c.insertBlock(QTextBlockFormat(), plain);
        c.insertText(QStringLiteral("Sehr geehrte Damen und Herren,"), plain);
        const QByteArray rtf = writeRtf(original);
        RichTextDocument loaded;
        readRtf(rtf, loaded);
        // Checks only the marks of blocks 1 and 2; block 0 is meant to stay bold.
        for (int n : {1, 2}) {
            const QTextCharFormat mark = loaded.body()->findBlockByNumber(n).charFormat();
            QVERIFY(mark.fontWeight() != QFont::Bold);
            QCOMPARE(mark.fontPointSize(), 11.0);
        }
        QCOMPARE(writeRtf(loaded), rtf);
    }

    // A document file that would stop the program for minutes (a paragraph of millions of
    // characters, plain or RTF) or that is no regular file is refused with a message.
    void documentsThatCannotBeLaidOutAreRefused_data()
    {
        // The "<fifo>" row is a marker: instead of writing bytes, the test creates a named pipe at
        // the path. The other rows put 150,000 characters in one paragraph, which is over the
        // 100,000 limit named in the messages.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain line") << (QByteArray("Sehr geehrte\r\n") + QByteArray(150000, 'x')) << "Zeile 2 hat mehr als 100.000 Zeichen";
        QTest::newRow("RTF paragraph") << (QByteArray("{\\rtf1 ") + QByteArray(150000, 'x') + "}") << "mehr als 100.000 Zeichen";
        QTest::newRow("pipe") << QByteArray("<fifo>") << "keine gewöhnliche Datei";
    }
    void documentsThatCannotBeLaidOutAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("brief.rtf"));
        // mkfifo returns 0 on success; the file mode lets only the owner read and write.
        if (bytes == "<fifo>") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        RichTextDocument doc;
        // loadDocumentFile must throw. The QFAIL runs only if it returns normally.
        try {
            loadDocumentFile(doc, path);
            QFAIL("read");
        } catch (const platform::KontavoError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        // A long paragraph below the limit reads.
        QFile file(dir.filePath(QStringLiteral("lang.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(90000, 'y')) == 90000);
        file.close();
        loadDocumentFile(doc, file.fileName());
        QCOMPARE(doc.body()->firstBlock().text().size(), 90000);
    }

    // What the readers refuse is refused at the save already, as text and as RTF.
    void documentsBeyondTheLimitsAreNotSaved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("text") << "brief.txt";
        QTest::newRow("RTF") << "brief.rtf";
    }
    // The loop adds kMostParagraphs + 1 lines, one more than allowed, and the message must name
    // the limit.
    void documentsBeyondTheLimitsAreNotSaved()
    {
        QFETCH(QString, name);
        RichTextDocument doc;
        QStringList lines;
        for (int i = 0; i <= kMostParagraphs; ++i)
            lines << QStringLiteral("Zeile");
        setBlockLines(doc.body(), lines);
        QTemporaryDir dir;
        try {
            saveDocumentFile(doc, dir.filePath(name));
            QFAIL("saved");
        } catch (const KontavoError& e) {
            QVERIFY2(e.message().contains(QLatin1String("50.000")), qPrintable(e.message()));
        }
        // A refused save must leave no file behind, not even an empty one.
        QVERIFY(!QFile::exists(dir.filePath(name)));
        // A text of some 400 pages is saved and opens.
        lines = lines.mid(0, 20000);
        setBlockLines(doc.body(), lines);
        saveDocumentFile(doc, dir.filePath(name));
        loadDocumentFile(doc, dir.filePath(name));
        QCOMPARE(doc.body()->blockCount(), 20000);
    }

    void charactersOutsideTheCodePageAreWrittenAsUnicodeWithAHexFallback()
    {
        RichTextDocument d;
        QTextCursor(d.body()).insertText(QStringLiteral("ä✓?"));
        const QByteArray rtf = writeRtf(d);
        QVERIFY(rtf.contains("\\'e4\\u10003\\'3f?"));
    }

    void independentReaderSeesTextAndTables()
    {
        // Skips, rather than fails, when unrtf is not on the PATH.
        if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
            QSKIP("unrtf is not installed");
        RichTextDocument d;
        fillDocument(d);
        const QString text = runUnrtf(writeRtf(d));
        // unrtf leaves headers and footers out in every output format; they are checked with
        // LibreOffice below when it is installed.
        for (const char* expected : {"Mitte", "Rechts", "Frau Meier",
                                     "Punkt eins", "erste Zeile", "zweite Zeile", "unten", "nach der Tabelle", "Ende"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }

    // unrtf drops headers and footers; LibreOffice (not part of the setup) shows them when present.
    void libreOfficeSeesHeaderFooterAndBody()
    {
        // Skips when soffice cannot be found.
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        RichTextDocument d;
        fillDocument(d);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("brief.rtf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(writeRtf(d));
        file.close();
        QProcess convert;
        // The -env:UserInstallation option points LibreOffice at a profile inside the temporary
        // directory, so the conversion does not use the user's own profile.
        convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("odt"),
                                QStringLiteral("--outdir"), dir.path(), file.fileName()});
        // A word processor that is installed but cannot start here (a busy or broken installation)
        // tells nothing about our file.
        if (!convert.waitForFinished(120000) || !QFileInfo::exists(dir.filePath(QStringLiteral("brief.odt"))))
            QSKIP("LibreOffice did not convert the file");
        // unzip -p prints styles.xml and content.xml one after the other. In ODF, headers and
        // footers live in styles.xml, so both files are needed to find every expected string.
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), dir.filePath(QStringLiteral("brief.odt")),
                                              QStringLiteral("styles.xml"), QStringLiteral("content.xml")});
        QVERIFY(unzip.waitForFinished(20000));
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        QVERIFY(xml.contains(QLatin1String("<style:header>")));
        // "draw:image" shows the header picture arrived. The bullet character shows the list
        // arrived. The border string shows the top border of the footer's first row.
        for (const char* expected : {"Kopf", "Bank 2", "a@b.de", "Frau Meier", "zweite Zeile", "nach der Tabelle", "draw:image",
                                     "text:bullet-char", "fo:border-top=\"0.5pt solid #000000\""})
            QVERIFY2(xml.contains(QString::fromUtf8(expected)), expected);
    }

    // Files saved by LibreOffice Writer: a letter made there, and our feature document saved again.
    void filesOfOtherProgramsAreRead_data()
    {
        // The body, header and footer columns hold one entry per paragraph as blockLines returns
        // them. Cell paragraphs and empty paragraphs count as entries.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("body");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("footer");
        QTest::addColumn<int>("headerPictures");
        QTest::newRow("letter") << "libreoffice_letter.rtf"
                                << QStringList{"Zahlungserinnerung", "Sehr geehrte Damen und Herren,",
                                               "die Rechnung über 1.234,56 € ist noch offen. Grüße aus Düsseldorf – „bitte“ bald.",
                                               "Erster Punkt", "Zweiter Punkt", "Netto", "1.000,00", "Mit freundlichen Grüßen", ""}
                                << QStringList{"Muster Bau GmbH ", ""}
                                << QStringList{"", "Bank :", "Sparkasse Köln", "BLZ :", "370 501 98", ""} << 1;
        QTest::newRow("features saved again") << "libreoffice_features.rtf"
                                              << QStringList{"Grüße € – „Zitat“ ✓ 𝄞 {Klammer} \\ Ende\tTab fett2x", "Mitte",
                                                             "Rechts Frau Meier und ", "Punkt eins", "Punkt zwei", "", "",
                                                             "erste Zeile", "zweite Zeile", "unten", "", "nach der Tabelle", ""}
                                              << QStringList{" Kopf", ""}
                                              << QStringList{"", "Bank 0", "Bank 1", "Bank 2", "", "", "Email:\u00a0a@b.de", "", ""}
                                              << 1;
    }
    void filesOfOtherProgramsAreRead()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, body);
        QFETCH(QStringList, header);
        QFETCH(QStringList, footer);
        QFETCH(int, headerPictures);
        // The fixture name must be plain ASCII, because it is converted to Latin-1 bytes for the
        // path.
        const QByteArray rtf = fixture(name.toLatin1().constData());
        // An empty array means the fixture could not be read. Stopping here keeps the reader from
        // being blamed for a missing file.
        QVERIFY(!rtf.isEmpty());
        RichTextDocument d;
        readRtf(rtf, d);
        QCOMPARE(blockLines(d.body()), body);
        QCOMPARE(blockLines(d.header()), header);
        QCOMPARE(blockLines(d.footer()), footer);
        int pictures = 0;
        // Counts only header pictures whose data decodes to a non-null image; a picture that
        // failed to decode is not counted.
        for (QTextBlock b = d.header()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat() && !pictureOf(d.header(), it.fragment().charFormat().toImageFormat()).isNull())
                    ++pictures;
        QCOMPARE(pictures, headerPictures);
        QCOMPARE(d.pageSetup().pageWidth, 11906);
        // Both fixtures have exactly one footer table, and only its first cell's top border is
        // checked.
        const QVector<QTextTable*> footerTables = tablesOf(d.footer());
        QCOMPARE(footerTables.size(), 1);
        QTextTableCell first = footerTables[0]->cellAt(0, 0);
        QCOMPARE(cellBorders(first), int(BorderTop));
    }

    void letterFromLibreOfficeKeepsItsFormats()
    {
        RichTextDocument d;
        readRtf(fixture("libreoffice_letter.rtf"), d);
        const QTextBlock title = d.body()->begin();
        QCOMPARE(styleBits(title.begin().fragment().charFormat()), int(StyleBold));
        QCOMPARE(title.begin().fragment().charFormat().fontPointSize(), 14.0);
        // The third paragraph is the one with "die Rechnung …". Its second fragment is the italic
        // red run.
        QTextBlock text = title.next().next();
        auto run = text.begin();
        ++run;
        QCOMPARE(run.fragment().text(), QStringLiteral("noch offen"));
        QCOMPARE(styleBits(run.fragment().charFormat()), int(StyleItalic));
        QCOMPARE(run.fragment().charFormat().foreground().color(), QColor(0xc0, 0, 0));
        // The two paragraphs after it are the list items.
        QVERIFY(text.next().textList());
        QVERIFY(text.next().next().textList());
        QCOMPARE(d.body()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(d.header()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QTextTable* footer = tablesOf(d.footer()).value(0);
        QVERIFY(footer);
        QCOMPARE(columnWidth(footer, 0), 1709); // 3 cm as LibreOffice rounds it
        QTextTableCell plain = footer->cellAt(1, 0);
        // Cell (1,0) has no borders, while cell (0,0) above it has a top border; the reader must
        // not spread the border down the column.
        QCOMPARE(cellBorders(plain), 0);
    }

    void damagedOrForeignInputNeverCrashes_data()
    {
        // A "fails" row must make readRtf throw RtfError. Every other row must read without
        // throwing.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("fails");
        QTest::newRow("not rtf") << QByteArray("Hallo Welt") << true;
        QTest::newRow("broken off") << QByteArray("{\\rtf1\\ansi {\\b fett") << true;
        QTest::newRow("too deep") << (QByteArray("{\\rtf1 ") + QByteArray(100000, '{')) << true;
        QTest::newRow("bin past the end") << QByteArray("{\\rtf1 {\\pict\\bin999999 }}") << true;
        QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 Text}}}}") << false;
        QTest::newRow("unknown words and groups") << QByteArray("{\\rtf1{\\*\\foo bar}\\zzz12 Text{\\unknown x}}") << false;
        QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb\\'4}") << false;
        QTest::newRow("huge parameters") << QByteArray("{\\rtf1\\fs99999999999\\uc-5\\u-99999999999 x\\cellx-5\\row\\cell}") << false;
        QTest::newRow("broken picture") << QByteArray("{\\rtf1{\\pict\\pngblip 0102zz}{\\pict\\dibitmap0 00}}") << false;
        QTest::newRow("field without result") << QByteArray("{\\rtf1{\\field{\\*\\fldinst MERGEFIELD}}}") << false;
        QTest::newRow("row without cells") << QByteArray("{\\rtf1\\trowd\\cellx100\\row\\intbl a\\cell b}") << false;
    }
    void damagedOrForeignInputNeverCrashes()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, fails);
        RichTextDocument d;
        bool failed = false;
        try {
            // The file name is passed in so that the error message can name it. The catch block
            // checks for this name.
            readRtf(input, d, QStringLiteral("brief.rtf"));
        } catch (const RtfError& e) {
            failed = true;
            QVERIFY(e.message().contains(QLatin1String("brief.rtf")));
        }
        QCOMPARE(failed, fails);
        // The document is usable either way.
        QTextCursor(d.body()).insertText(QStringLiteral("x"));
        QVERIFY(d.pageCount() >= 1);
    }

    // Constructions other writers use: a first-page header beside the normal one, a picture in
    // \\shppict with its \\nonshppict twin, a device-independent bitmap, old \\pn bullets,
    // \\ucN with longer fallbacks, \\slmult1 spacing and exact spacing.
    void constructionsOfOtherWritersAreRead()
    {
        // Builds a valid bitmap for the \dibitmap picture. It is saved as BMP first so its pixel
        // data can be hex-encoded.
        QImage dib(2, 2, QImage::Format_RGB32);
        dib.fill(QColor(10, 20, 30));
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        dib.save(&buffer, "BMP");
        const QByteArray dibHex = bmp.mid(14).toHex(); // without the file header
        const QByteArray rtf = "{\\rtf1\\ansi\\titlepg{\\headerf First}{\\headerr Normal}"
                               "{\\*\\shppict{\\pict\\pngblip\\picwgoal100\\pichgoal100 " + QByteArray("89504e47") + "}}"
                               "{\\nonshppict{\\pict\\wmetafile8 0102}}"
                               "{\\pict\\dibitmap0\\picw2\\pich2\\picwgoal600\\pichgoal600 " + dibHex + "}\\par"
                               "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}Punkt\\par"
                               "\\pard\\uc2 A\\u8364 XYB\\sl360\\slmult1\\par"
                               "\\pard\\sl-300\\slmult0 genau}";
        RichTextDocument d;
        readRtf(rtf, d);
        QCOMPARE(blockLines(d.header()), QStringList({"Normal"}));
        // The first paragraph holds only the picture, so blockLines lists it as an empty string.
        QCOMPARE(blockLines(d.body()), QStringList({"", "Punkt", QStringLiteral("A€B"), "genau"}));
        const QTextFragment picture = d.body()->begin().begin().fragment();
        QVERIFY(picture.charFormat().isImageFormat());
        QCOMPARE(picture.length(), 1); // the broken PNG and the metafile twin are dropped
        // The drawn size comes from \picwgoal600\pichgoal600, not from the 2×2 pixel size.
        QCOMPARE(pictureSize(picture.charFormat().toImageFormat()), QSize(600, 600));
        // The decoded DIB must keep the fill color; a wrong row order or channel order would
        // change it.
        QCOMPARE(QColor(pictureOf(d.body(), picture.charFormat().toImageFormat()).pixel(0, 0)), QColor(10, 20, 30));
        QTextBlock bullet = d.body()->begin().next();
        QVERIFY(bullet.textList());
        QTextBlock proportional = bullet.next();
        QCOMPARE(proportional.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(proportional.blockFormat().lineHeight(), 150.0);
        QCOMPARE(lineSpacing(proportional.next().blockFormat()), 300);
    }

    // Texts fixed on page 1 go out as frames placed on the page and come back by their keys, apart
    // from the body; a frame of another writer (no key) stays text of the body.
    void textsFixedOnPageOneComeBackApartFromTheBody()
    {
        // The two empty lines and the greeting make up the body, which must come back unchanged
        // with the fixed texts taken apart from it.
        RichTextDocument d;
        setBlockLines(d.body(), {"", "", "Sehr geehrte Damen und Herren,"});
        // The entries cover a keyed text with a non-breaking space, "&" and braces; an entry with
        // an empty key; an entry with empty text; and a non-bold one.
        const QList<PageOneText> fixed{
            {"Empfänger", "Anna Schmidt\u00a0& Söhne {GmbH}", QRect(907, 3685, 6747, 227), true, false},
            {"", "Projekt:", QRect(7710, 3401, 1644, 170), true, false},
            {"Absender", "", QRect(907, 3458, 6747, 113), true, true},
            {"Datum", "13.12.2026", QRect(9411, 5386, 1644, 170), false, false},
        };
        d.setPageOneTexts(fixed);
        const QByteArray rtf = writeRtf(d);
        // The first entry must be written as a frame positioned relative to the page, at its box's
        // left and top and with its width.
        QVERIFY(rtf.contains("\\pvpg\\phpg\\posx907\\posy3685\\absw6747"));
        RichTextDocument back;
        readRtf(rtf, back);
        QCOMPARE(blockLines(back.body()), blockLines(d.body()));
        QCOMPARE(back.pageOneTexts().size(), fixed.size());
        for (int i = 0; i < fixed.size(); ++i) {
            QCOMPARE(back.pageOneTexts()[i].key, fixed[i].key);
            QCOMPARE(back.pageOneTexts()[i].text, fixed[i].text);
            // Only the top-left corner is compared, not the box's size.
            QCOMPARE(back.pageOneTexts()[i].boxTwips.topLeft(), fixed[i].boxTwips.topLeft());
            QCOMPARE(back.pageOneTexts()[i].bold, fixed[i].bold);
            QCOMPARE(back.pageOneTexts()[i].italic, fixed[i].italic);
        }
        QCOMPARE(back.pageOneText("Datum"), QString("13.12.2026"));
        // The document read back must write the same bytes again.
        QCOMPARE(writeRtf(back), rtf);

        // Read again and cleared, the document forgets them.
        back.clear();
        // clear() must also drop the fixed texts read from the file.
        QVERIFY(back.pageOneTexts().isEmpty());

        RichTextDocument foreign;
        // This frame has a page position but no key, so it must stay in the body as text before
        // "Text".
        readRtf("{\\rtf1\\ansi{\\pard\\pvpg\\phpg\\posx900\\posy3600 Rahmen\\par}\\pard Text\\par}", foreign);
        QVERIFY(foreign.pageOneTexts().isEmpty());
        QCOMPARE(blockLines(foreign.body()).mid(0, 2), QStringList({"Rahmen", "Text"}));
    }

    // What a file may ask of the layout: the largest font reads as 150 pt, a header may have 200
    // lines but not one more, and a picture is decoded at the size it is drawn.
    void readDocumentsStayWithinTheLayoutsLimits()
    {
        RichTextDocument doc;
        // \fs counts half points, so \fs3276 asks for 1638 pt. The reader caps it at 150 pt.
        readRtf("{\\rtf1\\fs3276 gross\\par}", doc);
        QTextCursor c(doc.body());
        // Moves past the first character, so charFormat reports the format of "g" and not that of
        // the position before it.
        c.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(c.charFormat().fontPointSize(), 150.0);

        // 199 paragraphs ended by \par, plus one last unended paragraph, give exactly 200 header
        // lines.
        const QByteArray lines = QByteArray("\\pard Zeile\\par ").repeated(199);
        readRtf("{\\rtf1{\\header" + lines + "\\pard Zeile}Text}", doc);
        QCOMPARE(doc.header()->blockCount(), 200);
        try {
            // One more \par makes 201 lines, which must be refused. The same document object is
            // read into again.
            readRtf("{\\rtf1{\\header" + lines + "\\pard Zeile\\par\\pard Zeile}Text}", doc);
            QFAIL("read");
        } catch (const RtfError& e) {
            QVERIFY2(e.message().contains(QLatin1String("Kopfzeile hat mehr als 200 Zeilen")), qPrintable(e.message()));
        }

        QImage photo(3000, 1500, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
        // \picwgoal1440 is one inch. A 3000×1500 photo drawn one inch wide must be decoded at 200
        // dots per inch, which is 200×100 pixels, not at full size.
        readRtf("{\\rtf1{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + png.toHex() + "}}", doc);
        const QTextImageFormat format = doc.body()->begin().begin().fragment().charFormat().toImageFormat();
        QCOMPARE(pictureSize(format), QSize(1440, 720)); // an inch wide, as drawn
        QCOMPARE(pictureOf(doc.body(), format).size(), QSize(200, 100)); // at 200 dots per inch
    }

    void unknownControlWordsAreSkippedAndKnownOnesStillApply()
    {
        // The \panose group inside the second font entry must not become part of the font name.
        // The \* destination and \viewkind4 must be skipped. \plain\f1\fs28\b must still give
        // Times New Roman at 14 pt (28 half points), bold. \qr must still right-align the second
        // paragraph.
        RichTextDocument d;
        readRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman{\\*\\panose 0}Times New Roman;}}"
                "{\\*\\unknowndest skip me}{\\stylesheet{\\s0 Normal;}}\\viewkind4\\pard\\plain\\f1\\fs28\\b "
                "Eins\\par\\pard\\qr Zwei}",
                d);
        QCOMPARE(blockLines(d.body()), QStringList({"Eins", "Zwei"}));
        const QTextCharFormat f = d.body()->begin().begin().fragment().charFormat();
        QCOMPARE(f.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
        QCOMPARE(f.fontPointSize(), 14.0);
        QCOMPARE(d.body()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
};

// QTEST_MAIN supplies main() and runs every private slot as a test. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
