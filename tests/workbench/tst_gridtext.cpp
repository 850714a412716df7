/*
 * Exercises the grid text reader and writer end to end through files on disk. Each slot builds a
 * StringGrid, writes it with WriteGridText or writes raw bytes itself, then reads the file back
 * with ReadGridText or ReadGridTexts. It then compares either the exact file bytes or the
 * describe() string of the grid. The file is a size line "C,R", a "cw col,width" line per column
 * and "col,row,text" cell lines, each ended by CR LF and encoded as cp1252, with a leading '+'
 * marking lines whose text uses the backspace escape. Slots that change the reader's part size or
 * event interval through the workbench::gridtext setters set them back to 256 * 1024 bytes and 50
 * ms before returning, because these settings outlive the slot.
 */
#include "platform/errors.h"
#include "platform/stringgrid.h"
#include "testsupport.h"
#include "platform/cp1252.h"
#include "workbench/gridtext.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using platform::GridFileError;
using platform::StringGrid;
using workbench::ReadGridText;
using workbench::WriteGridText;

namespace {
// Returns a marker instead of an empty array when the file cannot be opened, so a missing file
// never compares equal to an expected empty file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Puts raw bytes on disk so the reader can be fed files the writer would never produce, such as
// bare LF line ends, padded fields or binary junk.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The grid every reader case starts from: 3 x 3, widths 50, each cell "c<col>r<row>".
void startGrid(StringGrid& g, bool multiLine)
{
    g.setColCount(3);
    g.setRowCount(3);
    g.setMultiLineCells(multiLine);
    for (int c = 0; c < 3; ++c) {
        // Widths of 50 and the c<col>r<row> texts let describe() show exactly which widths and
        // cells a read touched.
        g.setColWidth(c, 50);
        for (int r = 0; r < 3; ++r)
            g.setCell(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
    }
}

// "C,R|w0 w1 ...|c,r=text;c,r=text" for every non-empty cell: the whole visible state.
QString describe(const StringGrid& g)
{
    // Cells are listed row by row and empty cells are left out, so an emptied cell disappears from
    // the string instead of showing as empty.
    QStringList widths, cells;
    for (int c = 0; c < g.colCount(); ++c)
        widths << QString::number(g.colWidth(c));
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c)
            if (!g.cell(c, r).isEmpty())
                cells << QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(g.cell(c, r));
    // Example: a 2 x 1 grid with widths 10 and 20, where only cell (1,0) holds "a", gives "2,1|10
    // 20|1,0=a".
    return QStringLiteral("%1,%2|%3|%4")
        .arg(g.colCount())
        .arg(g.rowCount())
        .arg(widths.join(QLatin1Char(' ')), cells.join(QLatin1Char(';')));
}

// A no-break space; the writer keeps it as one byte of its own, as the 0xA0 bytes in the first
// slot show, not as an ordinary blank.
const QString kNbsp = QString(QChar(0xA0));
// describe() of a grid fresh from startGrid. Tests compare against it to prove that a failed or
// refused read left the grid untouched.
const QString kStart = QStringLiteral(
    "3,3|50 50 50|0,0=c0r0;1,0=c1r0;2,0=c2r0;0,1=c0r1;1,1=c1r1;2,1=c2r1;0,2=c0r2;1,2=c1r2;2,2=c2r2");
} // namespace

// Each private slot is a separate QtTest case, and each *_data slot supplies the rows for the slot
// of the same name without the suffix.
class TestGridText : public QObject {
    Q_OBJECT
private slots:
    // Cell lines come in row order, column by column within a row, whatever order the cells were
    // set in: (0,0), (1,0), (1,1), (2,1), (0,2), (2,3). A width of 0 and a text of one blank are
    // still written, and commas and quotes go out as they stand.
    void writesTheFormatByteForByte()
    {
        testsupport::ProgramFolder folder;
        StringGrid g;
        g.setColCount(3);
        g.setRowCount(4);
        // Multi-line is needed here: only then does the CR LF inside cell (1,1) go out as a tab
        // followed by a backspace on a plain line.
        g.setMultiLineCells(true);
        g.setColWidth(0, 90);
        g.setColWidth(1, 316);
        g.setColWidth(2, 0);
        g.setCell(0, 0, kNbsp + kNbsp + QStringLiteral("Position"));
        g.setCell(1, 0, QStringLiteral("Größe"));
        g.setCell(1, 1, QStringLiteral("Zeile 1\r\nZeile 2"));
        // The euro sign and the umlauts each become a single cp1252 byte, 0x80 for the euro sign,
        // so no multi-byte encoding reaches the file.
        g.setCell(2, 1, QStringLiteral("12,50 €"));
        g.setCell(0, 2, QStringLiteral("a,b,\"c\""));
        g.setCell(2, 3, QStringLiteral(" "));
        const QString path = folder.file(QStringLiteral("r.srd"));
        WriteGridText(g, path);
        QCOMPARE(readBytes(path), QByteArray("3,4\r\n"
                                              "cw 0,90\r\n"
                                              "cw 1,316\r\n"
                                              "cw 2,0\r\n"
                                              "0,0,\xa0\xa0Position\r\n"
                                              "1,0,Gr\xf6\xdf" "e\r\n"
                                              "1,1,Zeile 1\t\bZeile 2\r\n"
                                              "2,1,12,50 \x80\r\n"
                                              "0,2,a,b,\"c\"\r\n"
                                              "2,3, \r\n"));

        // overwriting a longer file truncates it
        g.setRowCount(1);
        g.setColCount(1);
        // The second write must replace the whole file. Without truncation, the tail of the longer
        // first file would remain after the new three lines.
        WriteGridText(g, path);
        QCOMPARE(readBytes(path), QByteArray("1,1\r\ncw 0,90\r\n0,0,\xa0\xa0Position\r\n"));
    }

    // The text written is what the display handler returns, not what the cell holds. Cell (0,1),
    // holding "a", goes out as "aa", and the empty cell (0,0) is written as "H" because the
    // handler gives it text.
    void writesTheDisplayText()
    {
        testsupport::ProgramFolder folder;
        StringGrid g;
        g.setColCount(1);
        g.setRowCount(2);
        g.setColWidth(0, 10);
        g.setCell(0, 1, QStringLiteral("a"));
        g.setDisplayTextHandler([](int, int row, const QString& s) { return row == 0 ? QStringLiteral("H") : s + s; });
        const QString path = folder.file(QStringLiteral("d.srd"));
        WriteGridText(g, path);
        QCOMPARE(readBytes(path), QByteArray("1,2\r\ncw 0,10\r\n0,0,H\r\n0,1,aa\r\n"));
    }

    // With no cell text, only the size line and one width line per column are written.
    void emptyGridWritesSizeAndWidthsOnly()
    {
        testsupport::ProgramFolder folder;
        StringGrid g;
        g.setColCount(2);
        g.setRowCount(2);
        g.setColWidth(0, 35);
        g.setColWidth(1, 71);
        const QString path = folder.file(QStringLiteral("e.sad"));
        WriteGridText(g, path);
        QCOMPARE(readBytes(path), QByteArray("2,2\r\ncw 0,35\r\ncw 1,71\r\n"));

        // Reading that file into the 3 x 3 start grid shrinks it to 2 x 2 and sets the widths.
        // With no cell lines, the remaining cells keep their start texts.
        StringGrid back;
        startGrid(back, false);
        ReadGridText(back, path);
        QCOMPARE(describe(back), QStringLiteral("2,2|35 71|0,0=c0r0;1,0=c1r0;0,1=c0r1;1,1=c1r1"));
    }

    // A grid scaled to the screen writes the widths of the window's design; read on another
    // screen they are scaled to that one. Read and written again, the same numbers.
    void widthsAreStoredAtTheDesignScale()
    {
        testsupport::ProgramFolder folder;
        StringGrid large; // a window scaled by 1.6
        large.setColCount(3);
        large.setRowCount(2);
        // scaleBy(8, 5) scales by 8/5 = 1.6. The file holds the widths divided back by that factor
        // and rounded: 90 / 1.6 = 56.25 gives 56, 145 / 1.6 = 90.625 gives 91, and 0 stays 0.
        large.scaleBy(8, 5);
        for (int c = 0; c < 3; ++c)
            large.setColWidth(c, QList<int>{90, 145, 0}[c]);
        const QString path = folder.file(QStringLiteral("w.srd"));
        WriteGridText(large, path);
        QCOMPARE(readBytes(path), QByteArray("3,2\r\ncw 0,56\r\ncw 1,91\r\ncw 2,0\r\n"));

        StringGrid small; // the same window scaled by 1.28
        small.setColCount(3);
        small.setRowCount(2);
        // 32/25 = 1.28: 56 * 1.28 = 71.68 reads as 72, and 91 * 1.28 = 116.48 reads as 116.
        small.scaleBy(32, 25);
        ReadGridText(small, path);
        QCOMPARE((QList<int>{small.colWidth(0), small.colWidth(1), small.colWidth(2)}), (QList<int>{72, 116, 0}));

        // Back at 1.6, 91 * 1.6 = 145.6 reads as 146, not the 145 first set. Written again, 146 /
        // 1.6 = 91.25 rounds to 91, so the file keeps the same bytes.
        ReadGridText(large, path);
        QCOMPARE((QList<int>{large.colWidth(0), large.colWidth(1), large.colWidth(2)}), (QList<int>{90, 146, 0}));
        WriteGridText(large, path);
        QCOMPARE(readBytes(path), QByteArray("3,2\r\ncw 0,56\r\ncw 1,91\r\ncw 2,0\r\n"));
    }

    // Every text a grid holds comes back exactly into a grid like it.
    void roundTrip_data()
    {
        // The multiLine column sets both the grid written and the grid read. The single-line rows
        // therefore check that such a grid also gets breaks and escapes back whole.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("umlauts") << QStringLiteral("Äußere Wände öffnen, Überstand") << true;
        QTest::newRow("euro and cp1252 specials") << QStringLiteral("12,50 € „Zoll“ – ‰ Š ™") << true;
        QTest::newRow("no-break spaces") << QStringLiteral("Summe") + kNbsp + QStringLiteral("€") + kNbsp << true;
        QTest::newRow("line break") << QStringLiteral("Zeile 1\r\nZeile 2\r\nZeile 3") << true;
        QTest::newRow("LF without CR") << QStringLiteral("a\nb") << true;
        QTest::newRow("empty line inside") << QStringLiteral("oben\r\n\r\nunten") << true;
        QTest::newRow("commas") << QStringLiteral("1,2,3,,") << true;
        QTest::newRow("quotes and backslashes") << QStringLiteral("\"x\" 'y' \\n \\t %s %1") << true;
        QTest::newRow("blanks around") << QStringLiteral("  mitte  ") << true;
        QTest::newRow("tab without break") << QStringLiteral("a\tb") << true;
        // These two check that a text whose start looks like another kind of line is not taken for
        // one when read back.
        QTest::newRow("starts like a width line") << QStringLiteral("cw 0,5") << true;
        QTest::newRow("starts like a marked line") << QStringLiteral("+1,1,a") << true;
        QTest::newRow("long") << QString(5000, QLatin1Char('x')) << true;
        // Code points 0x81, 0x8D and 0x9D must come back as the same characters through the
        // single-byte encoding; the junk row of readerEdgeCases reads byte 0x81 as U+0081.
        QTest::newRow("C1 bytes of cp1252") << QString(QChar(0x81)) + QChar(0x8D) + QChar(0x9D) << true;
        // Texts the plain escape cannot carry go into marked lines.
        QTest::newRow("tab beside LF without CR") << QStringLiteral("Pos.\t1\nPos.\t2") << true;
        QTest::newRow("tab beside LF, single-line grid") << QStringLiteral("Pos.\t1\nPos.\t2") << false;
        QTest::newRow("tab beside CR LF") << QStringLiteral("x\ty\r\nz") << true;
        QTest::newRow("CR without LF") << QStringLiteral("a\rb") << true;
        QTest::newRow("backspace") << QStringLiteral("a\bb") << true;
        QTest::newRow("backspace beside tab and break") << QStringLiteral("\b\t\r\n\b") << true;
        QTest::newRow("backspace before the escape letters") << QStringLiteral("\br\bn\bb\bx") << true;
        QTest::newRow("ends in a backspace") << QStringLiteral("x\b") << false;
        QTest::newRow("line break, single-line grid") << QStringLiteral("Zeile 1\r\nZeile 2") << false;
        QTest::newRow("LF, single-line grid") << QStringLiteral("a\nb") << false;
        QTest::newRow("other control characters") << QString(QChar(0)) + QStringLiteral("\x01\x1b\x7f") << true;
    }
    // The cells beside and below the tested one check that a text with breaks or escapes does not
    // spill into its neighbours. Cell (5,2), in the last column and row, checks that the size line
    // keeps the full 6 x 3 shape.
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(bool, multiLine);
        testsupport::ProgramFolder folder;
        StringGrid g;
        g.setColCount(6);
        g.setRowCount(3);
        g.setMultiLineCells(multiLine);
        g.setCell(1, 1, text);
        g.setCell(2, 1, QStringLiteral("daneben"));
        g.setCell(5, 2, QStringLiteral("Netto-Summe:"));
        const QString path = folder.file(QStringLiteral("t.srd"));
        WriteGridText(g, path);
        // back starts empty, so its size and widths come only from the file; describe() compares
        // those as well as every text.
        StringGrid back;
        back.setMultiLineCells(multiLine);
        ReadGridText(back, path);
        QCOMPARE(back.cell(1, 1), text);
        QCOMPARE(describe(back), describe(g));
        // Written again, the same bytes.
        const QByteArray first = readBytes(path);
        // Writing the grid read back must give the first file again, so no text changes its
        // written form on a second pass.
        WriteGridText(back, path);
        QCOMPARE(readBytes(path), first);
    }

    // The line a cell is written on, byte for byte: the plain escape where it brings the text
    // back, the marked line where it would not.
    void cellLineForms_data()
    {
        // A plain cell line is used only where reading it gives the text back; otherwise a '+'
        // marked line with backspace escapes is written.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("CR LF") << QStringLiteral("Zeile 1\r\nZeile 2") << true << QByteArray("1,1,Zeile 1\t\bZeile 2");
        QTest::newRow("tab alone") << QStringLiteral("a\tb") << true << QByteArray("1,1,a\tb");
        QTest::newRow("LF alone, single-line grid") << QStringLiteral("a\nb") << false << QByteArray("1,1,a\bb");
        // Written plain, this would be "x\ty\bz", which reads back as x, CR, y, LF, z, because a
        // backspace on a plain line also turns tabs into CR. So the marked form is used, with
        // backspace n for the LF and the tab left as it is.
        QTest::newRow("tab beside LF") << QStringLiteral("x\ty\nz") << true << QByteArray("+1,1,x\ty\bnz");
        QTest::newRow("CR alone") << QStringLiteral("a\rb") << true << QByteArray("+1,1,a\brb");
        // On a marked line a backspace is itself escaped as backspace b, giving a, backspace, b,
        // b.
        QTest::newRow("backspace") << QStringLiteral("a\bb") << true << QByteArray("+1,1,a\bbb");
        // A single-line grid cuts a plain text at its first CR, so "\t\b" cannot be used here. The
        // marked line spells the CR LF as backspace r and backspace n instead.
        QTest::newRow("CR LF, single-line grid")
            << QStringLiteral("Zeile 1\r\nZeile 2") << false << QByteArray("+1,1,Zeile 1\br\bnZeile 2");
    }
    // Both widths are fixed so that the expected header is known; only the line for cell (1,1)
    // varies between rows.
    void cellLineForms()
    {
        QFETCH(QString, text);
        QFETCH(bool, multiLine);
        QFETCH(QByteArray, line);
        testsupport::ProgramFolder folder;
        StringGrid g;
        g.setColCount(2);
        g.setRowCount(2);
        g.setColWidth(0, 10);
        g.setColWidth(1, 10);
        g.setMultiLineCells(multiLine);
        g.setCell(1, 1, text);
        const QString path = folder.file(QStringLiteral("f.srd"));
        WriteGridText(g, path);
        QCOMPARE(readBytes(path), QByteArray("2,2\r\ncw 0,10\r\ncw 1,10\r\n") + line + "\r\n");
    }

    // Files written before marked lines existed read exactly as they always did, and a grid read
    // from one writes the same bytes again.
    void filesWrittenBeforeReadAsBefore_data()
    {
        // The same fixture gives different texts in the two grid kinds. A single-line grid keeps
        // only what comes before the first CR, so "x\ry\r\nz" arrives as "x" and "a\nb\rc" as
        // "a\nb", while texts with only LF stay whole.
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QStringList>("texts"); // of cells (1,1) (2,1) (1,2) (2,2) (1,3) (2,3)
        QTest::newRow("multi-line grid")
            << true
            << QStringList{QStringLiteral("Zeile 1\r\nZeile 2"), QStringLiteral("a\tb"), QStringLiteral("oben\nunten"),
                           QStringLiteral("x\ry\r\nz"), QStringLiteral("a\nb"), QStringLiteral("a\nb\rc")};
        QTest::newRow("single-line grid")
            << false
            << QStringList{QStringLiteral("Zeile 1"), QStringLiteral("a\tb"), QStringLiteral("oben\nunten"),
                           QStringLiteral("x"), QStringLiteral("a\nb"), QStringLiteral("a\nb")};
    }
    // Cell (0,3) of the fixture sits on a line that starts with '+', and it still reads as the
    // plain text "Vorzeichen".
    void filesWrittenBeforeReadAsBefore()
    {
        QFETCH(bool, multiLine);
        QFETCH(QStringList, texts);
        const QString fixture = QStringLiteral(KONTAVO_SOURCE_DIR "/tests/workbench/fixtures/old_forms.srd");
        StringGrid g;
        g.setMultiLineCells(multiLine);
        ReadGridText(g, fixture);
        const QStringList read{g.cell(1, 1), g.cell(2, 1), g.cell(1, 2), g.cell(2, 2), g.cell(1, 3), g.cell(2, 3)};
        QCOMPARE(read, texts);
        QCOMPARE(g.cell(0, 3), QStringLiteral("Vorzeichen"));
        // Only the multi-line grid holds every text whole, so only it can write the fixture back
        // byte for byte.
        if (!multiLine)
            return;
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("o.srd"));
        WriteGridText(g, path);
        QByteArray expected = readBytes(fixture);
        expected.replace("+0,3,", "0,3,"); // the sign a hand edit put there is not written
        QCOMPARE(readBytes(path), expected);
    }

    // Texts the format cannot carry unchanged, with what the format says comes back.
    void lossyTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QString>("expected"); // describe() of the grid read back
        QTest::newRow("break of a multi-line grid read into a single-line grid: first line only")
            << QStringLiteral("Zeile 1\r\nZeile 2") << false << QStringLiteral("2,2|64 64|1,1=Zeile 1");
        // Characters outside cp1252 are written as one '?' each, so they cannot come back.
        QTest::newRow("outside cp1252") << QStringLiteral("a\u4e2d\u2603") << true
                                        << QStringLiteral("2,2|64 64|1,1=a??");
    }
    void lossyTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, multiLine);
        QFETCH(QString, expected);
        testsupport::ProgramFolder folder;
        StringGrid g; // a multi-line grid's file
        g.setColCount(2);
        g.setRowCount(2);
        g.setMultiLineCells(true);
        g.setCell(1, 1, text);
        const QString path = folder.file(QStringLiteral("l.srd"));
        // The file always comes from a multi-line grid; the multiLine column sets only the grid
        // that reads it back.
        WriteGridText(g, path);
        StringGrid back;
        back.setMultiLineCells(multiLine);
        back.clear();
        ReadGridText(back, path);
        QCOMPARE(describe(back), expected);
    }

    // Whatever a file holds, the grid read from it writes a file that reads back the same, every
    // time: the second write is the first one byte for byte.
    void readsBackTheSameEveryTime_data()
    {
        // Hand-written plain lines with backspaces may change on the first read; for example,
        // "x\ty\bz" reads as x, CR, y, LF, z. Whatever the grid then writes must stay stable from
        // then on.
        QTest::addColumn<QByteArray>("line"); // the cell line of (1,1)
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("backspace without tab") << QByteArray("1,1,a\bb") << true;
        QTest::newRow("backspace, single-line grid") << QByteArray("1,1,a\bb\tc") << false;
        QTest::newRow("tab and backspace") << QByteArray("1,1,x\ty\bz") << true;
        QTest::newRow("tab without backspace") << QByteArray("1,1,x\ty") << true;
        QTest::newRow("backspace first") << QByteArray("1,1,\b") << true;
    }
    void readsBackTheSameEveryTime()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, multiLine);
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("z.srd"));
        // The file has no width lines, so the grids reading it keep their own widths, and the size
        // line makes them 2 x 2.
        writeBytes(path, "2,2\r\n" + line + "\r\n");
        StringGrid first;
        first.setMultiLineCells(multiLine);
        ReadGridText(first, path);
        WriteGridText(first, path);
        const QByteArray written = readBytes(path);
        StringGrid second;
        second.setMultiLineCells(multiLine);
        ReadGridText(second, path);
        QCOMPARE(describe(second), describe(first));
        WriteGridText(second, path);
        // One pass must reach the fixed point: the second write equals the first, byte for byte.
        QCOMPARE(readBytes(path), written);
    }

    // A window's grid keeps its shape: a size line that would shrink it is refused before the
    // grid changes.
    void shapeToKeep_data()
    {
        // With GridShape{3, 2}, the column count must match exactly and the row count must be at
        // least 2. So "3,9" is read, while "3,1", "1,3" and "4,3" are refused.
        QTest::addColumn<QByteArray>("sizeLine");
        QTest::addColumn<bool>("read");
        QTest::newRow("same shape") << QByteArray("3,2") << true;
        QTest::newRow("more rows") << QByteArray("3,9") << true;
        QTest::newRow("one row") << QByteArray("3,1") << false;
        QTest::newRow("fewer columns") << QByteArray("1,3") << false;
        QTest::newRow("more columns") << QByteArray("4,3") << false;
    }
    void shapeToKeep()
    {
        QFETCH(QByteArray, sizeLine);
        QFETCH(bool, read);
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("s.sad"));
        writeBytes(path, sizeLine + "\r\n0,0,neu\r\n");
        StringGrid g;
        startGrid(g, false);
        // A refused read throws NoData and leaves every cell and width of the start grid as it
        // was, which the catch branch checks against kStart.
        try {
            ReadGridText(g, path, workbench::GridShape{3, 2});
            QVERIFY(read);
            QCOMPARE(g.cell(0, 0), QStringLiteral("neu"));
        } catch (const GridFileError& e) {
            QVERIFY(!read);
            QCOMPARE(e.kind(), GridFileError::NoData);
            QCOMPARE(describe(g), kStart);
        }
    }

    void readerEdgeCases_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<QString>("expected"); // describe() after reading into the start grid

        QTest::newRow("cells not named keep their texts")
            << QByteArray("3,3\r\n1,1,neu\r\n") << true
            << QStringLiteral("3,3|50 50 50|0,0=c0r0;1,0=c1r0;2,0=c2r0;0,1=c0r1;1,1=neu;2,1=c2r1;0,2=c0r2;1,2=c1r2;2,2=c2r2");
        // Column 2 is dropped and row 3 is added empty, while the width line sets column 1 to 7
        // and the cell line fills (1,3).
        QTest::newRow("smaller size drops, larger size adds empty cells")
            << QByteArray("2,4\r\ncw 1,7\r\n1,3,x\r\n") << true
            << QStringLiteral("2,4|50 7|0,0=c0r0;1,0=c1r0;0,1=c0r1;1,1=c1r1;0,2=c0r2;1,2=c1r2;1,3=x");
        // The expected string is kStart without its last four characters "c2r2", followed by
        // "neu": cell (2,2) is replaced, column 2 is widened to 77, and the empty first line
        // leaves the size alone.
        QTest::newRow("empty first line keeps the size, applies the rest")
            << QByteArray("\r\ncw 2,77\r\n2,2,neu\r\n") << true
            << kStart.left(kStart.size() - 4).replace(QStringLiteral("50 50 50"), QStringLiteral("50 50 77")) + QStringLiteral("neu");
        // An empty file throws nothing on a grid that has rows and changes nothing. The noData
        // rows show the same empty file failing on a grid without rows.
        QTest::newRow("empty file keeps everything") << QByteArray() << true << kStart;
        // In a 2 x 2 grid, column 2 and row 2 lie outside, and negative indexes are skipped too;
        // none of these lines changes anything.
        QTest::newRow("lines outside the size are ignored")
            << QByteArray("2,2\r\ncw 2,10\r\ncw -1,10\r\n2,0,x\r\n0,2,y\r\n-1,0,z\r\n1,-1,w\r\n") << true
            << QStringLiteral("2,2|50 50|0,0=c0r0;1,0=c1r0;0,1=c0r1;1,1=c1r1");
        // A line without a comma reads as empty column and row fields, both 0, so its whole text
        // goes to cell (0,0). An empty line therefore empties that cell, as the next row shows.
        QTest::newRow("line without comma and empty line: text of cell (0,0)")
            << QByteArray("3,3\r\nohne Komma\r\n") << true
            << QString(kStart).replace(QStringLiteral("0,0=c0r0"), QStringLiteral("0,0=ohne Komma"));
        QTest::newRow("trailing empty line empties cell (0,0)")
            << QByteArray("3,3\r\n\r\n") << true
            << QString(kStart).remove(QStringLiteral("0,0=c0r0;"));
        // With only one comma the row field is empty and reads as 0, so "2,abc" sets cell (2,0).
        QTest::newRow("one comma: column, then the text")
            << QByteArray("3,3\r\n2,abc\r\n") << true
            << QString(kStart).replace(QStringLiteral("2,0=c2r0"), QStringLiteral("2,0=abc"));
        // Only the first two commas split the line; any later commas belong to the text.
        QTest::newRow("text keeps its commas")
            << QByteArray("3,3\r\n1,1,12,50 EUR, netto\r\n") << true
            << QString(kStart).replace(QStringLiteral("1,1=c1r1"), QStringLiteral("1,1=12,50 EUR, netto"));
        // Blanks before a number and a leading sign are skipped, and digits stop at the first
        // non-digit. "  3 ,+2x" gives 3 columns and 2 rows, "cw  1,  40px" gives column 1 a width
        // of 40, and "+0,00,w" sets cell (0,0).
        QTest::newRow("integers: blanks, signs, leading digits")
            << QByteArray("  3 ,+2x\r\ncw  1,  40px\r\n 1, 1,v\r\n+0,00,w\r\n") << true
            << QStringLiteral("3,2|50 40 50|0,0=w;1,0=c1r0;2,0=c2r0;0,1=c0r1;1,1=v;2,1=c2r1");
        // Without a comma, the column field is empty and reads as 0, and the number after "cw" is
        // the width.
        QTest::newRow("width line without comma: column 0, width after cw")
            << QByteArray("3,3\r\ncw 7\r\n") << true
            << QString(kStart).replace(QStringLiteral("50 50 50"), QStringLiteral("7 50 50"));
        // The width field is read from its first 255 characters only. 255 blanks push the 9 out
        // and give column 1 a width of 0, while 254 blanks leave the 9 for column 2.
        QTest::newRow("width field cut after 255 characters")
            << QByteArray("3,3\r\ncw 1,") + QByteArray(255, ' ') + QByteArray("9\r\ncw 2,") + QByteArray(254, ' ')
                   + QByteArray("9\r\n")
            << true << QString(kStart).replace(QStringLiteral("50 50 50"), QStringLiteral("50 0 9"));
        // Widths above 100000 are read as 100000, including one past the int range, and negative
        // widths are read as 0.
        QTest::newRow("hand-edited huge widths are capped, so the widths still add up")
            << QByteArray("3,3\r\ncw 0,2147483647\r\ncw 1,99999999999\r\ncw 2,-5\r\n") << true
            << QString(kStart).replace(QStringLiteral("50 50 50"), QStringLiteral("100000 100000 0"));
        // An LF alone, a CR alone and a CR LF each end a line, and the last line needs no line
        // end.
        QTest::newRow("LF and lone CR end lines, last line without end")
            << QByteArray("3,3\n1,1,a\r2,2,b\r\n0,1,c") << true
            << QStringLiteral("3,3|50 50 50|0,0=c0r0;1,0=c1r0;2,0=c2r0;0,1=c;1,1=a;2,1=c2r1;0,2=c0r2;1,2=c1r2;2,2=b");
        // On a plain line a tab turns into CR only when the same line also holds a backspace,
        // which turns into LF. So "a\tb" stays as it is, while "x\ty\bz" becomes x, CR, y, LF, z.
        QTest::newRow("restored only with a backspace")
            << QByteArray("3,3\r\n1,1,a\tb\r\n2,2,x\ty\bz\r\n") << true
            << QString(kStart).replace(QStringLiteral("1,1=c1r1"), QStringLiteral("1,1=a\tb"))
                   .replace(QStringLiteral("2,2=c2r2"), QStringLiteral("2,2=x\ry\nz"));
        // On marked lines, backspace r and backspace n stand for CR and LF even in a single-line
        // grid. A backspace before any other letter, or at the very end, is kept as it stands.
        QTest::newRow("marked lines: restored whole, in any grid")
            << QByteArray("3,3\r\n+1,1,a\tb\bnc\r\n+2,2,a\brb\bx\b\r\n") << false
            << QString(kStart).replace(QStringLiteral("1,1=c1r1"), QStringLiteral("1,1=a\tb\nc"))
                   .replace(QStringLiteral("2,2=c2r2"), QStringLiteral("2,2=a\rb\bx\b"));
        // In a single-line grid the tab becomes CR first and the text ends before that CR, so
        // "oben\t\bunten" keeps "oben". "a\bb" has no CR and keeps its LF.
        QTest::newRow("single-line grid cuts before the first CR")
            << QByteArray("3,3\r\n1,1,oben\t\bunten\r\n2,2,a\bb\r\n") << false
            << QString(kStart).replace(QStringLiteral("1,1=c1r1"), QStringLiteral("1,1=oben"))
                   .replace(QStringLiteral("2,2=c2r2"), QStringLiteral("2,2=a\nb"));
        // Unreadable fields count as 0, so the junk line with one comma goes to column 0, row 0.
        // The last line, with no comma and no line end, then sets cell (0,0) to its two bytes read
        // as cp1252. The explicit length keeps the NUL byte in the data.
        QTest::newRow("binary junk after a size line")
            << QByteArray("2,2\r\n\x00\xff\x01,\x02\r\n\x80\x81", 14) << true
            << QStringLiteral("2,2|50 50|0,0=") + QString(QChar(0x20AC)) + QChar(0x81)
                   + QStringLiteral(";1,0=c1r0;0,1=c0r1;1,1=c1r1");
        // Leading zeros do not count against the number, so the ten-digit fields still read as 1
        // and 2.
        QTest::newRow("numbers of nine digits and of ten")
            << QByteArray("3,3\r\n0000000001,1,a\r\n2,000000002,b\r\n") << true
            << QString(kStart).replace(QStringLiteral("1,1=c1r1"), QStringLiteral("1,1=a"))
                   .replace(QStringLiteral("2,2=c2r2"), QStringLiteral("2,2=b"));
        QTest::newRow("long text with cp1252 letters past sixteen bytes")
            << QByteArray("3,3\r\n1,1,Au\xdf" "enwand und Innenw\xe4nde \x80 17,5 cm \xc4\xd6\xdc\r\n") << true
            << QString(kStart).replace(QStringLiteral("1,1=c1r1"), QStringLiteral("1,1=Außenwand und Innenwände € 17,5 cm ÄÖÜ"));
        QTest::newRow("cp1252 decoding")
            << QByteArray("3,3\r\n1,1,Gr\xf6\xdf" "e \x80\xa0\r\n") << true
            << QString(kStart).replace(QStringLiteral("1,1=c1r1"), QStringLiteral("1,1=Größe €") + kNbsp);
    }
    void readerEdgeCases()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, multiLine);
        QFETCH(QString, expected);
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("x.sdd"));
        writeBytes(path, file);
        // Read in one part and in parts split after every line or few lines: the same grid, both
        // over texts already there (taken cell by cell) and into empty rows (taken row by row).
        for (const qsizetype partBytes : {qsizetype(1) << 20, qsizetype(1), qsizetype(5)}) {
            workbench::gridtext::setPartBytes(partBytes);
            StringGrid g;
            startGrid(g, multiLine);
            ReadGridText(g, path);
            QCOMPARE(describe(g), expected);
            // Clearing the texts the file did not set leaves in g what a read into empty rows
            // should give.
            for (int r = 0; r < g.rowCount(); ++r) // the texts no line set go
                for (int c = 0; c < g.colCount(); ++c)
                    if (g.cell(c, r) == QStringLiteral("c%1r%2").arg(c).arg(r))
                        g.setCell(c, r, QString());
            StringGrid empty;
            startGrid(empty, multiLine);
            // As the empty-file row proves, model().clear() drops the texts but keeps the 3 x 3
            // size and the widths of 50.
            empty.model().clear();
            ReadGridText(empty, path);
            QCOMPARE(describe(empty), describe(g));
        }
        // Restore the part size that the other slots expect, since the setting persists across
        // slots.
        workbench::gridtext::setPartBytes(256 * 1024);
    }

    // Grids read together, their files taken apart side by side in parts that interleave: each
    // grid as when read alone. A file that cannot be read stops there: the grids before it are
    // read, it is emptied (as asked), the ones after it keep their texts.
    void gridsReadTogether()
    {
        testsupport::ProgramFolder folder;
        const QString a = folder.file(QStringLiteral("a.srd")), b = folder.file(QStringLiteral("a.sdd"));
        QByteArray first("3,40\r\ncw 1,90\r\n"), second("2,30\r\n");
        // Grid a gets 40 rows of two cell lines each and grid b gets 30 rows of one, so the two
        // files run out at different times.
        for (int r = 0; r < 40; ++r)
            first += "0," + QByteArray::number(r) + ",Pos " + QByteArray::number(r) + "\r\n2," + QByteArray::number(r) + ",12,50\r\n";
        for (int r = 0; r < 30; ++r)
            second += "1," + QByteArray::number(r) + ",Au\xdf" "enwand\r\n";
        writeBytes(a, first);
        writeBytes(b, second);
        StringGrid aloneA, aloneB;
        startGrid(aloneA, true);
        startGrid(aloneB, true);
        aloneA.model().clear(); // as the read together is asked to
        aloneB.model().clear();
        ReadGridText(aloneA, a);
        ReadGridText(aloneB, b);
        // With 7-byte parts the two reads alternate many times; with 256 KiB parts each file fits
        // in one part.
        for (const qsizetype partBytes : {qsizetype(256 * 1024), qsizetype(7)}) {
            workbench::gridtext::setPartBytes(partBytes);
            StringGrid ga, gb;
            startGrid(ga, true);
            startGrid(gb, true);
            // Each entry gives a grid, its file, an empty GridShape and a flag set to true, as in
            // every call here.
            workbench::ReadGridTexts({{&ga, a, {}, true}, {&gb, b, {}, true}});
            QCOMPARE(describe(ga), describe(aloneA));
            QCOMPARE(describe(gb), describe(aloneB));
        }
        workbench::gridtext::setPartBytes(256 * 1024);

        StringGrid ga, gMissing, gLast;
        for (StringGrid* g : {&ga, &gMissing, &gLast})
            startGrid(*g, true);
        const QString missing = folder.file(QStringLiteral("fehlt.sad"));
        try {
            workbench::ReadGridTexts({{&ga, a, {}, true}, {&gMissing, missing, {}, true}, {&gLast, b, {}, true}});
            QFAIL("a missing file must fail the read");
        } catch (const platform::GridFileError& e) {
            // The CannotOpen message names the file that could not be opened.
            QCOMPARE(e.kind(), platform::GridFileError::CannotOpen);
            QVERIFY(e.message().contains(QStringLiteral("fehlt.sad")));
        }
        // Refused before any grid changed: neither the one before the missing file nor the others.
        for (StringGrid* g : {&ga, &gMissing, &gLast})
            QCOMPARE(describe(*g), kStart);

        // A long refused size line beside a short file: refused, not read for ever.
        const QString refused = folder.file(QStringLiteral("falsch.srd")), bare = folder.file(QStringLiteral("kurz.sdd"));
        // The size line is padded with 100 blanks. Its 9 x 9 size breaks shape {3, 2}, so the call
        // must throw NoData instead of going on with the short file beside it.
        writeBytes(refused, "9,9" + QByteArray(100, ' ') + "\r\n");
        writeBytes(bare, "3,3\r\n1,1,a\r\n2,2,b\r\n");
        StringGrid gRefused, gBare;
        try {
            workbench::ReadGridTexts({{&gRefused, refused, {3, 2}, true}, {&gBare, bare, {}, true}});
            QFAIL("a refused size line must fail the read");
        } catch (const platform::GridFileError& e) {
            QCOMPARE(e.kind(), platform::GridFileError::NoData);
        }
    }

    // A part of the file taken apart on its own ends after a line feed: a CR LF where a part would
    // end is one line end, not a line end and an empty line.
    void lineEndWhereAPartWouldEnd()
    {
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("b.srd"));
        QByteArray file("3,3\r\n1,1,");
        // Hmm, 558 has a trailing comment already; see 566 for the byte count.
        file += QByteArray(65535 - file.size(), 'x'); // the CR is byte 65535, its LF byte 65536
        file += "\r\n2,2,b\r\n";
        writeBytes(path, file);
        StringGrid g;
        startGrid(g, true);
        workbench::gridtext::setPartBytes(65535 - 5); // the first part would end at the CR
        ReadGridText(g, path);
        workbench::gridtext::setPartBytes(256 * 1024);
        // The header and "1,1," take 9 bytes, so the cell holds 65535 - 9 = 65526 x's, with no CR
        // left at its end.
        QCOMPARE(g.cell(1, 1), QString(65535 - 9, QLatin1Char('x')));
        // An empty line would empty cell (0,0), as the trailing-empty-line row of readerEdgeCases
        // shows. Its untouched start text therefore proves the CR LF split between parts counted
        // once.
        QCOMPARE(g.cell(2, 2), QStringLiteral("b"));
        QCOMPARE(g.cell(0, 0), QStringLiteral("c0r0")); // no empty line between CR and LF
    }

    // With an interval of 0 the reader lets pending events run while it reads, so the zero-delay
    // timer queued before the call fires before ReadGridText returns.
    void longReadProcessesPendingEvents()
    {
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("lang.srd"));
        QByteArray file("2,300\r\n");
        for (int r = 0; r < 300; ++r)
            file += "1," + QByteArray::number(r) + ",x\r\n";
        writeBytes(path, file);
        StringGrid g;
        bool fired = false;
        QTimer::singleShot(0, [&fired] { fired = true; });
        workbench::gridtext::setEventIntervalMs(0);
        ReadGridText(g, path);
        // Restore the 50 ms interval that the other slots expect.
        workbench::gridtext::setEventIntervalMs(50);
        QVERIFY(fired); // the timer ran during the read, not after it
        QCOMPARE(g.cell(1, 299), QStringLiteral("x"));
    }

    // A grid closed while its file is read in parts side by side: the read stops without touching
    // it again, before or after the first rows went into it.
    void gridClosedDuringTheRead_data()
    {
        QTest::addColumn<bool>("afterFirstRows");
        QTest::newRow("at the first pause") << false;
        QTest::newRow("once rows are in") << true;
    }
    // The timer deletes the grid from within the read's own event processing, either at once or
    // after cell (1,0) got its text. The test passes when ReadGridText returns without using the
    // deleted grid and the timer really deleted it.
    void gridClosedDuringTheRead()
    {
        QFETCH(bool, afterFirstRows);
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("lang.sdd"));
        QByteArray file("3,10000\r\n");
        for (int r = 0; r < 10000; ++r)
            file += "0," + QByteArray::number(r) + ",Pos\r\n1," + QByteArray::number(r) + ",Au\xdf" "enwand\r\n";
        writeBytes(path, file);
        workbench::gridtext::setEventIntervalMs(0);
        // 512-byte parts over 20000 cell lines give many pauses, so the deletion lands in the
        // middle of the read.
        workbench::gridtext::setPartBytes(512);
        auto* g = new StringGrid;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (g && (!afterFirstRows || !g->cell(1, 0).isEmpty())) {
                delete g;
                g = nullptr;
            }
        });
        timer.start(0);
        ReadGridText(*g, path);
        workbench::gridtext::setEventIntervalMs(50);
        workbench::gridtext::setPartBytes(256 * 1024);
        QVERIFY(!g); // the grid went during the read
    }

    // Blanks before the digits and one sign are accepted. A tab, a blank after the sign or no
    // digit at all give 0, digits stop at the first non-digit, and values beyond int saturate to
    // INT_MAX or INT_MIN.
    void readIntLikeVal_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("plain") << QStringLiteral("12") << 12;
        QTest::newRow("blanks") << QStringLiteral("   7") << 7;
        QTest::newRow("trailing junk") << QStringLiteral("12a3") << 12;
        QTest::newRow("not a number") << QStringLiteral("abc") << 0;
        QTest::newRow("minus") << QStringLiteral("-5") << -5;
        QTest::newRow("plus") << QStringLiteral("+5") << 5;
        QTest::newRow("sign only") << QStringLiteral("-") << 0;
        QTest::newRow("blank after sign") << QStringLiteral("- 5") << 0;
        QTest::newRow("leading zeros") << QStringLiteral("007") << 7;
        QTest::newRow("tab is no blank") << QStringLiteral("\t7") << 0;
        QTest::newRow("overflow saturates") << QStringLiteral("99999999999999999999") << INT_MAX;
        QTest::newRow("negative overflow") << QStringLiteral("-99999999999999999999") << INT_MIN;
    }
    // The same field is checked as a QString, as cp1252 bytes, and as the first field of a line.
    void readIntLikeVal()
    {
        QFETCH(QString, field);
        QFETCH(int, value);
        QCOMPARE(workbench::gridtext::readInt(field), value);
        // The reader reads the fields from the file's bytes, taking them off the line's front.
        const QByteArray bytes = platform::toCp1252(field);
        QCOMPARE(workbench::gridtext::readInt(QByteArrayView(bytes)), value);
        const QByteArray line = bytes + ",7,Text";
        QByteArrayView rest(line);
        // takeIntField reads the field up to the first comma and moves rest past that comma.
        QCOMPARE(workbench::gridtext::takeIntField(&rest), value);
        QCOMPARE(rest, QByteArrayView("7,Text"));
        rest = QByteArrayView(bytes); // no comma: an empty field, the line stays whole
        QCOMPARE(workbench::gridtext::takeIntField(&rest), 0);
        QCOMPARE(rest, QByteArrayView(bytes));
    }

    void errors()
    {
        testsupport::ProgramFolder folder;
        StringGrid g;
        startGrid(g, true);

        // cannot create: missing folder, a folder
        const QString noFolder = folder.file(QStringLiteral("fehlt/x.srd"));
        try {
            WriteGridText(g, noFolder);
            QFAIL("no error");
        } catch (const GridFileError& e) {
            QCOMPARE(e.kind(), GridFileError::CannotCreate);
            // The message is a fixed text followed by the full path.
            QCOMPARE(e.message(), QStringLiteral("Cannot Create ") + noFolder);
        }
        // A failed create leaves no file behind.
        QVERIFY(!QFile::exists(noFolder));
        // A folder with the file's name cannot be written as a file, so this write throws too.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ordner.srd")));
        QVERIFY_THROWS_EXCEPTION(GridFileError, WriteGridText(g, folder.file(QStringLiteral("ordner.srd"))));

        // cannot open: missing file, a folder; the grid is unchanged
        const QString missing = folder.file(QStringLiteral("fehlt.srd"));
        try {
            ReadGridText(g, missing);
            QFAIL("no error");
        } catch (const GridFileError& e) {
            QCOMPARE(e.kind(), GridFileError::CannotOpen);
            QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + missing);
        }
        try {
            ReadGridText(g, folder.file(QStringLiteral("ordner.srd")));
            QFAIL("no error");
        } catch (const GridFileError& e) {
            QCOMPARE(e.kind(), GridFileError::CannotOpen);
        }
        // Neither failed open changed the grid.
        QCOMPARE(describe(g), kStart);
    }

    void noData_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("startRows"); // row count of the grid before the read
        QTest::addColumn<QString>("after");
        // The column count 0 is applied before the error, so the grid is left with 0 columns and 3
        // rows and no widths.
        QTest::newRow("no columns: size set, then the error") << QByteArray("0,3\r\n0,0,x\r\n") << 3 << QStringLiteral("0,3||");
        QTest::newRow("no rows") << QByteArray("3,0\r\n") << 3 << QStringLiteral("3,0|50 50 50|");
        QTest::newRow("negative counts read as none") << QByteArray("-2,5\r\n") << 3 << QStringLiteral("0,5||");
        // Without a comma the column field is empty and reads as 0, and the whole "12" becomes the
        // row count, giving 0 x 12.
        QTest::newRow("size line without comma") << QByteArray("12\r\n") << 3 << QStringLiteral("0,12||");
        QTest::newRow("text instead of a size") << QByteArray("Hallo Welt\r\n") << 3 << QStringLiteral("0,0||");
        // An empty file leaves a grid that has rows untouched, but on a grid with 0 rows it is
        // NoData.
        QTest::newRow("empty file on a grid without rows") << QByteArray() << 0 << QStringLiteral("3,0|50 50 50|");
        // Counts too large to accept are refused before anything is set, unlike zero or negative
        // counts, which are applied before the error.
        QTest::newRow("absurd size: refused, grid unchanged") << QByteArray("99999999999,5\r\n") << 3 << kStart;
        QTest::newRow("absurd row count") << QByteArray("12,2000000000\r\n") << 3 << kStart;
        // Each row holds a slot for every column up to the one named: with 10,000 columns allowed,
        // a file of 270 KB took gigabytes.
        QTest::newRow("one column above the limit") << QByteArray("65,5\r\n64,0,x\r\n") << 3 << kStart;
        // 64 columns is the limit, so the 65 and 10000 columns above are both refused and the grid
        // keeps its start state.
        QTest::newRow("wide and long") << QByteArray("10000,100000\r\n9999,0,x\r\n") << 3 << kStart;
    }
    // startRows lets one row start from a grid without rows. The message is a fixed text followed
    // by the path.
    void noData()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, startRows);
        QFETCH(QString, after);
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("n.sad"));
        writeBytes(path, file);
        StringGrid g;
        startGrid(g, true);
        g.setRowCount(startRows);
        try {
            ReadGridText(g, path);
            QFAIL("no error");
        } catch (const GridFileError& e) {
            QCOMPARE(e.kind(), GridFileError::NoData);
            QCOMPARE(e.message(), QStringLiteral("File contains no data or corrupt file ") + path);
        }
        QCOMPARE(describe(g), after);
    }

    // 64 columns, the highest count accepted, reads in full: the last column, 63, gets both its
    // width and its text.
    void widestGridIsRead()
    {
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("breit.sdd"));
        writeBytes(path, QByteArray("64,2\r\ncw 63,40\r\n63,1,rechts\r\n0,1,links\r\n"));
        StringGrid g;
        ReadGridText(g, path);
        QCOMPARE(g.colCount(), workbench::kMaxGridTextColumns);
        QCOMPARE(g.colWidth(63), 40);
        QCOMPARE(g.cell(63, 1), QStringLiteral("rechts"));
        QCOMPARE(g.cell(0, 1), QStringLiteral("links"));
    }

    // (r + c) % 5 leaves one cell in five empty, so every row's cell lines skip cells. beginUpdate
    // and endUpdate bracket the bulk of setCell calls.
    void largeGridRoundTrip()
    {
        testsupport::ProgramFolder folder;
        StringGrid g;
        g.setColCount(12);
        g.setRowCount(10002);
        g.beginUpdate();
        for (int r = 0; r < g.rowCount(); ++r)
            for (int c = 0; c < 12; ++c)
                if ((r + c) % 5)
                    g.setCell(c, r, QStringLiteral("%1 Länge %2,50").arg(r).arg(c));
        g.endUpdate();
        const QString path = folder.file(QStringLiteral("gross.sdd"));
        WriteGridText(g, path);
        StringGrid back;
        // back starts empty, so its size comes from the file, and describe() compares every width
        // and text of both grids.
        ReadGridText(back, path);
        QCOMPARE(back.rowCount(), 10002);
        QCOMPARE(describe(back), describe(g));
    }
};

// Creates the Qt application object that the timer and event slots need, then runs every slot.
QTEST_MAIN(TestGridText)
#include "tst_gridtext.moc"
