// The .xls writer and reader: files we write are read back by python3-xlrd, xls2csv, gsf and our
// own reader; real Excel files are read as xlrd reads them; damaged files are refused with a
// reason and never read outside their bytes.
#include "platform/xls/biff.h"
#include "platform/xls/compoundfile.h"
#include "platform/xls/xlserror.h"
#include "platform/xls/xlsfile.h"
#include "xlsreaders.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace platform::xls;

namespace {

// Builds the absolute path of a test file under the source tree's tests/data/xls directory.
QString fixture(const char* name) { return QStringLiteral(KONTAVO_SOURCE_DIR "/tests/data/xls/") + QLatin1String(name); }

// Encodes a solid one-colour image of w by h pixels as PNG in memory, so a picture can be embedded
// without a file on disk.
QByteArray pngBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(qRgb(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Two sheets with every kind of cell and format the writer knows, a picture, and strings that
// cross the record size limit.
Workbook sampleWorkbook()
{
    // The four formats cover a bold coloured font, a small italic underlined font in a non-palette
    // colour, a number format with right alignment, and a centred cell with a fill.
    Workbook wb;
    CellFormat blueBold;
    blueBold.font.name = QStringLiteral("Tahoma");
    blueBold.font.size = 11;
    blueBold.font.bold = true;
    blueBold.font.color = qRgb(0, 0, 255);
    CellFormat styled;
    styled.font.name = QStringLiteral("Tahoma");
    styled.font.size = 7.5;
    styled.font.italic = true;
    styled.font.underline = true;
    styled.font.color = qRgb(18, 52, 86); // not in Excel's default palette
    styled.align = HAlign::Right;
    CellFormat amount;
    amount.numberFormat = QStringLiteral("#,##0.00");
    amount.align = HAlign::Right;
    CellFormat centred;
    centred.align = HAlign::Center;
    centred.filled = true;
    centred.fill = qRgb(255, 204, 153); // a colour of Excel's default palette
    // addFormat returns the index that the cells below pass as their format.
    const int fBlue = wb.addFormat(blueBold), fStyled = wb.addFormat(styled), fAmount = wb.addFormat(amount),
              fCentred = wb.addFormat(centred);

    Sheet first;
    first.name = QStringLiteral("Rechnung");
    // This text appears again at row 6, so the shared string table must hold it once and refer to
    // it twice.
    first.addText(0, 0, QStringLiteral("Grüße – 5 €"), fBlue);
    first.addText(0, 3, QStringLiteral("Straße\u00A0-\u00A0Ort"), fStyled);
    first.addNumber(1, 1, 1234.5, fAmount);
    first.addNumber(1, 2, -0.125);
    // An empty text cell still carries a format, so the centred fill must survive without any
    // content.
    first.addText(2, 0, QString(), fCentred);
    first.addText(3, 0, QStringLiteral("漢字 und Umlaute äöü"));
    first.addText(4, 0, QString(9000, QLatin1Char('x')) + QStringLiteral("Ende"));   // beyond one record
    first.addText(5, 0, QString(5000, QChar(0x4E2D)) + QStringLiteral("Ende"));      // 16-bit, beyond one record
    first.addText(6, 0, QStringLiteral("Grüße – 5 €"));                              // shared string used twice
    // Merges are given as first row, last row, first column, last column, inclusive; the xlrd test
    // reads {0, 0, 0, 2} back as [0, 1, 0, 3].
    first.merges.push_back({0, 0, 0, 2});
    first.merges.push_back({10, 11, 4, 7});
    first.colWidths[0] = 4000;
    first.colWidths[4] = 1000;
    first.rowHeights[0] = 500;
    // Row 40 holds no cells, so its height must be written and read even for an empty row.
    first.rowHeights[40] = 300;
    Picture picture;
    picture.data = pngBytes(40, 20);
    picture.col1 = 1;
    picture.row1 = 2;
    picture.col2 = 3;
    picture.row2 = 4;
    // dx2 and dy2 are offsets inside the end cell (col2, row2); the read-back test expects exactly
    // 512 and 128.
    picture.dx2 = 512;
    picture.dy2 = 128;
    first.pictures.push_back(picture);
    wb.sheets.push_back(first);

    Sheet second;
    // The brackets in this name come back from xlrd as underscores.
    second.name = QStringLiteral("Zweite [Seite]");
    // The 300 rows of two cells each make 600 cells; row 299 holds "Zeile 299" and 299 * 1.5 =
    // 448.5.
    for (int row = 0; row < 300; ++row) {
        second.addText(row, 0, QStringLiteral("Zeile %1").arg(row));
        second.addNumber(row, 1, row * 1.5, fAmount);
    }
    wb.sheets.push_back(second);
    return wb;
}

// Linear search of a dumped sheet's "cells" array by row and column; an absent cell gives an empty
// object, whose values all read as undefined.
QJsonObject cellOf(const QJsonObject& sheet, int row, int col)
{
    for (const QJsonValue& v : sheet.value(QStringLiteral("cells")).toArray()) {
        const QJsonObject c = v.toObject();
        if (c.value(QStringLiteral("r")).toInt() == row && c.value(QStringLiteral("c")).toInt() == col)
            return c;
    }
    return {};
}

// Returns the kind of the XlsError thrown while parsing; -1 is returned when the bytes parse, so
// any test that expects a refusal then fails.
XlsError::Kind refusal(const QByteArray& bytes)
{
    try {
        parseWorkbookFile(bytes);
    } catch (const XlsError& e) {
        return e.kind();
    }
    return XlsError::Kind(-1);
}

// The offset of the directory entry named name in a file we wrote (the directory follows the
// stream sectors).
qsizetype directoryEntry(const QByteArray& file, const QString& name)
{
    // Offset 48 of the compound file header holds the first directory sector; the 512-byte header
    // comes first, so sector n starts at (n + 1) * 512.
    const quint32 firstDir = qFromLittleEndian<quint32>(file.constData() + 48);
    const qsizetype dir = qsizetype(firstDir + 1) * 512;
    // Only the first four entries are searched: at 128 bytes each they fill exactly one 512-byte
    // sector. The entry must therefore be among them, or -1 is returned.
    for (int i = 0; i < 4; ++i) {
        const qsizetype at = dir + 128 * i;
        QString entryName;
        // Entry names are UTF-16LE of at most 31 characters before a terminating zero.
        for (int k = 0; k < 31; ++k) {
            const quint16 c = qFromLittleEndian<quint16>(file.constData() + at + 2 * k);
            if (!c)
                break;
            entryName.append(QChar(c));
        }
        if (entryName == name)
            return at;
    }
    return -1;
}

// Overwrites four bytes at the given offset with v in little-endian order, in place.
void put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

} // namespace

// Each slot is a Qt Test case; a slot with a _data partner runs once per row that partner adds.
class TestXls : public QObject {
    Q_OBJECT
private slots:
    void writtenWorkbookReadByXlrd();
    void writtenWorkbookReadBackByOurReader();
    void sharedStringIndex();
    void containerReadByOtherTools_data();
    void containerReadByOtherTools();
    void fileBeyondHeaderFatSectors();
    void realExcelFiles_data();
    void realExcelFiles();
    void oldExcelCodePages();
    void cellRecordsOfEveryKind_data();
    void cellRecordsOfEveryKind();
    void streamsReadAsGsfReadsThem();
    void refusedFiles_data();
    void refusedFiles();
    void damagedFilesNeverReadOutside();
    void fileLevelMessages();
};

void TestXls::writtenWorkbookReadByXlrd()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("probe.xls"));
    // The file is written to a temporary directory and dumped as JSON by python3-xlrd, so every
    // expectation below is xlrd's view of our output.
    writeWorkbookFile(path, sampleWorkbook());
    QString error;
    const QJsonObject dump = testsupport::xlrdDump(path, &error);
    QVERIFY2(!dump.isEmpty(), qPrintable(error));
    // xlrd reports 80 for a BIFF8 workbook; the real-file rows expect 70 for Excel 95 files.
    QCOMPARE(dump.value(QStringLiteral("biff")).toInt(), 80);
    const QJsonArray sheets = dump.value(QStringLiteral("sheets")).toArray();
    QCOMPARE(sheets.size(), 2);
    const QJsonObject s = sheets[0].toObject();
    QCOMPARE(s.value(QStringLiteral("name")).toString(), QStringLiteral("Rechnung"));
    QCOMPARE(sheets[1].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Zweite _Seite_"));

    const QJsonObject title = cellOf(s, 0, 0);
    QCOMPARE(title.value(QStringLiteral("v")).toString(), QStringLiteral("Grüße – 5 €"));
    QCOMPARE(title.value(QStringLiteral("font")).toString(), QStringLiteral("Tahoma"));
    QCOMPARE(title.value(QStringLiteral("size")).toDouble(), 11.0);
    QVERIFY(title.value(QStringLiteral("bold")).toBool());
    QCOMPARE(title.value(QStringLiteral("color")).toArray(), (QJsonArray{0, 0, 255}));

    const QJsonObject styled = cellOf(s, 0, 3);
    QCOMPARE(styled.value(QStringLiteral("v")).toString(), QStringLiteral("Straße\u00A0-\u00A0Ort"));
    QCOMPARE(styled.value(QStringLiteral("size")).toDouble(), 7.5);
    QVERIFY(styled.value(QStringLiteral("italic")).toBool());
    QVERIFY(!styled.value(QStringLiteral("bold")).toBool());
    // underline compares as the integer 1 and colour as an RGB triple, so the custom colour 18,
    // 52, 86 must reach xlrd exactly rather than as a nearby palette colour.
    QCOMPARE(styled.value(QStringLiteral("underline")).toInt(), 1);
    QCOMPARE(styled.value(QStringLiteral("color")).toArray(), (QJsonArray{18, 52, 86}));
    // xlrd reports right alignment as 3 and centred alignment (row 2 below) as 2.
    QCOMPARE(styled.value(QStringLiteral("align")).toInt(), 3);

    const QJsonObject number = cellOf(s, 1, 1);
    // A "t" of 2 is xlrd's number type; text is 1.
    QCOMPARE(number.value(QStringLiteral("t")).toInt(), 2);
    QCOMPARE(number.value(QStringLiteral("v")).toDouble(), 1234.5);
    QCOMPARE(number.value(QStringLiteral("fmt")).toString(), QStringLiteral("#,##0.00"));
    QCOMPARE(cellOf(s, 1, 2).value(QStringLiteral("v")).toDouble(), -0.125);
    QCOMPARE(cellOf(s, 2, 0).value(QStringLiteral("align")).toInt(), 2);
    QCOMPARE(cellOf(s, 2, 0).value(QStringLiteral("fill")).toArray(), (QJsonArray{255, 204, 153}));
    // A cell without a fill must report a null fill, not a default colour.
    QVERIFY(cellOf(s, 0, 0).value(QStringLiteral("fill")).isNull());
    QCOMPARE(cellOf(s, 3, 0).value(QStringLiteral("v")).toString(), QStringLiteral("漢字 und Umlaute äöü"));
    // These two strings are longer than one record allows, so they only compare equal if the
    // CONTINUE splitting is right for both 8-bit and 16-bit text.
    QCOMPARE(cellOf(s, 4, 0).value(QStringLiteral("v")).toString(), QString(9000, QLatin1Char('x')) + QStringLiteral("Ende"));
    QCOMPARE(cellOf(s, 5, 0).value(QStringLiteral("v")).toString(), QString(5000, QChar(0x4E2D)) + QStringLiteral("Ende"));
    QCOMPARE(cellOf(s, 6, 0).value(QStringLiteral("v")).toString(), QStringLiteral("Grüße – 5 €"));

    // xlrd gives merges as half-open ranges, so each last row and last column is one above the
    // written value.
    QCOMPARE(s.value(QStringLiteral("merges")).toArray(),
             (QJsonArray{QJsonArray{0, 1, 0, 3}, QJsonArray{10, 12, 4, 8}}));
    const QJsonObject widths = s.value(QStringLiteral("colwidths")).toObject();
    QCOMPARE(widths.value(QStringLiteral("0")).toInt(), 4000);
    QCOMPARE(widths.value(QStringLiteral("4")).toInt(), 1000);
    const QJsonObject heights = s.value(QStringLiteral("rowheights")).toObject();
    QCOMPARE(heights.value(QStringLiteral("0")).toInt(), 500);
    QCOMPARE(heights.value(QStringLiteral("40")).toInt(), 300);

    const QJsonObject second = sheets[1].toObject();
    QCOMPARE(second.value(QStringLiteral("cells")).toArray().size(), 600);
    QCOMPARE(cellOf(second, 299, 0).value(QStringLiteral("v")).toString(), QStringLiteral("Zeile 299"));
    QCOMPARE(cellOf(second, 299, 1).value(QStringLiteral("v")).toDouble(), 448.5);
}

void TestXls::writtenWorkbookReadBackByOurReader()
{
    const Workbook written = sampleWorkbook();
    // The workbook is written to bytes in memory and parsed straight back, with no file or
    // external tool involved.
    const Workbook read = parseWorkbookFile(workbookFileBytes(written));
    QCOMPARE(read.sheets.size(), written.sheets.size());
    for (size_t s = 0; s < written.sheets.size(); ++s) {
        const Sheet& w = written.sheets[s];
        const Sheet& r = read.sheets[s];
        QCOMPARE(r.cells.size(), w.cells.size());
        for (const Cell& c : w.cells) {
            const Cell* back = r.find(c.row, c.col);
            QVERIFY2(back, qPrintable(QStringLiteral("cell %1,%2").arg(c.row).arg(c.col)));
            QCOMPARE(int(back->kind), int(c.kind));
            QCOMPARE(back->text, c.text);
            QCOMPARE(back->number, c.number);
            // Formats are compared field by field through each cell's own format index, not by
            // comparing the indices.
            const CellFormat& wf = written.formats[size_t(c.format)];
            const CellFormat& rf = read.formats[size_t(back->format)];
            QCOMPARE(rf.font.name, wf.font.name);
            QCOMPARE(rf.font.size, wf.font.size);
            QCOMPARE(rf.font.bold, wf.font.bold);
            QCOMPARE(rf.font.italic, wf.font.italic);
            QCOMPARE(rf.font.underline, wf.font.underline);
            QCOMPARE(rf.font.color, wf.font.color);
            QCOMPARE(int(rf.align), int(wf.align));
            QCOMPARE(rf.numberFormat, wf.numberFormat);
            QCOMPARE(rf.filled, wf.filled);
            QCOMPARE(rf.fill, wf.fill);
        }
        QCOMPARE(r.colWidths, w.colWidths);
        QCOMPARE(r.rowHeights, w.rowHeights);
        QCOMPARE(r.merges.size(), w.merges.size());
        for (size_t i = 0; i < w.merges.size(); ++i)
            QVERIFY(r.merges[i] == w.merges[i]);
    }
    const Sheet& first = read.sheets[0];
    QCOMPARE(first.pictures.size(), size_t(1));
    const Picture& p = first.pictures[0];
    QCOMPARE(int(p.type), int(Picture::Type::Png));
    QCOMPARE(p.data, written.sheets[0].pictures[0].data);
    // Besides matching byte for byte, the PNG must still decode to its 40 by 20 size.
    QCOMPARE(QImage::fromData(p.data).size(), QSize(40, 20));
    QCOMPARE((QList<int>{p.col1, p.row1, p.col2, p.row2, p.dx2, p.dy2}), (QList<int>{1, 2, 3, 4, 512, 128}));
    QVERIFY(read.sheets[1].pictures.empty());
}

void TestXls::sharedStringIndex()
{
    // EXTSST: for every eighth shared string, where it starts in the stream and in its record. The
    // strings cross several CONTINUE records.
    Workbook wb;
    Sheet sheet;
    sheet.name = QStringLiteral("Texte");
    QStringList texts;
    for (int i = 0; i < 300; ++i) {
        // Every seventh text is 900 characters long, which forces strings across CONTINUE records.
        // Odd rows use the euro sign, so the table mixes 16-bit and 8-bit strings.
        texts << QStringLiteral("Text %1 ").arg(i) + QString(i % 7 == 0 ? 900 : 20, i % 2 ? QChar(0x20AC) : QLatin1Char('a'));
        sheet.addText(i, 0, texts.back());
    }
    wb.sheets.push_back(sheet);
    // The raw BIFF stream is inspected, without the compound file around it.
    const QByteArray stream = writeWorkbookStream(wb);
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(stream.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(stream.constData() + at); };
    std::vector<qsizetype> sstRecords; // header offsets of SST and its CONTINUE records
    qsizetype extsst = -1;
    // Each record is a 16-bit id, a 16-bit body length and the body, so the next record starts 4 +
    // length bytes on.
    for (qsizetype at = 0; at + 4 <= stream.size(); at += 4 + u16(at + 2)) {
        const quint16 id = u16(at);
        // A CONTINUE record (0x003C) is counted only after the SST (0x00FC) has been seen and
        // before EXTSST, so the list holds the SST and its own continuations in stream order.
        if (id == 0x00FC || (id == 0x003C && !sstRecords.empty() && extsst < 0))
            sstRecords.push_back(at);
        if (id == 0x00FF) {
            extsst = at;
            break;
        }
    }
    QVERIFY(sstRecords.size() > 3 && extsst > 0);
    // The first body field of EXTSST is the number of strings per bucket; each bucket then takes 8
    // bytes after it.
    const int perBucket = u16(extsst + 4);
    const int buckets = (u16(extsst + 2) - 2) / 8;
    // One bucket per started group of strings: with 8 strings per bucket, 300 strings need (300 +
    // 7) / 8 = 38 buckets.
    QCOMPARE(buckets, (300 + perBucket - 1) / perBucket);
    for (int b = 0; b < buckets; ++b) {
        const quint32 pos = u32(extsst + 6 + 8 * b);
        const quint16 inRecord = u16(extsst + 10 + 8 * b);
        // upper_bound minus one finds the last SST or CONTINUE header at or before pos, the record
        // the string starts in.
        const auto record = std::upper_bound(sstRecords.begin(), sstRecords.end(), qsizetype(pos)) - 1;
        // The in-record offset is counted from that record's header, so it must equal pos minus
        // the header's offset.
        QCOMPARE(qsizetype(pos) - *record, qsizetype(inRecord));
        // A string begins with its 16-bit character count, so reading the text's length there
        // proves pos points at the first string of the bucket.
        QCOMPARE(int(u16(pos)), int(texts[b * perBucket].size()));
    }
}

void TestXls::containerReadByOtherTools_data()
{
    // Three rows give a stream small enough for the mini stream; 5000 rows give one of many
    // regular sectors.
    QTest::addColumn<int>("rows");
    QTest::newRow("stream below the mini-stream cutoff, padded") << 3;
    QTest::newRow("stream of many sectors") << 5000;
}

void TestXls::containerReadByOtherTools()
{
    QFETCH(int, rows);
    Workbook wb;
    Sheet sheet;
    sheet.name = QStringLiteral("Liste");
    for (int row = 0; row < rows; ++row) {
        sheet.addText(row, 0, QStringLiteral("Posten %1").arg(row));
        sheet.addNumber(row, 1, row + 0.25);
    }
    wb.sheets.push_back(sheet);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xls"));
    writeWorkbookFile(path, wb);

    // gsf must be able to list the container and find the Workbook stream in it.
    const testsupport::ToolResult gsf = testsupport::runTool(QStringLiteral("gsf"), {QStringLiteral("list"), path});
    QVERIFY2(gsf.exitCode == 0, gsf.err.constData());
    QVERIFY2(gsf.out.contains("Workbook"), gsf.out.constData());

    // xls2csv quotes texts and prints numbers bare, so the last row's number shows as, for
    // example, 4999.25 for 5000 rows.
    const testsupport::ToolResult csv = testsupport::runTool(QStringLiteral("xls2csv"), {QStringLiteral("-d"), QStringLiteral("utf-8"), path});
    QVERIFY2(csv.exitCode == 0, csv.err.constData());
    const QString text = QString::fromUtf8(csv.out);
    QVERIFY(text.contains(QStringLiteral("\"Posten 0\"")));
    QVERIFY(text.contains(QStringLiteral("\"Posten %1\"").arg(rows - 1)));
    QVERIFY2(text.contains(QStringLiteral("%1.25").arg(rows - 1)), qPrintable(text.right(200)));
}

void TestXls::fileBeyondHeaderFatSectors()
{
    // 65,536 rows of eight numbers: about 9.4 MB, more than the 109 FAT sectors of the header map.
    Workbook wb;
    Sheet sheet;
    sheet.name = QStringLiteral("Groß");
    // Reserving up front keeps the 524,288 addNumber calls from reallocating the cell vector.
    sheet.cells.reserve(size_t(kMaxRows) * 8);
    for (int row = 0; row < kMaxRows; ++row)
        for (int col = 0; col < 8; ++col)
            sheet.addNumber(row, col, row * 8 + col);
    wb.sheets.push_back(std::move(sheet));
    const QByteArray bytes = workbookFileBytes(wb);
    // The header maps 109 FAT sectors, and each maps 128 sectors of 512 bytes, so a larger file
    // needs further DIFAT sectors.
    QVERIFY(bytes.size() > 109LL * 128 * 512);
    // Offset 72 of the header is the count of DIFAT sectors; it must be non-zero here.
    QVERIFY(qFromLittleEndian<quint32>(bytes.constData() + 72) > 0); // DIFAT sectors in use

    const Workbook back = parseWorkbookFile(bytes);
    QCOMPARE(back.sheets[0].cells.size(), size_t(kMaxRows) * 8);
    // The last cell is row 65535, column 7: 65535 * 8 + 7 = 524287.
    QCOMPARE(back.sheets[0].cells.back().number, double(kMaxRows * 8 - 1));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gross.xls"));
    writeWorkbookFile(path, wb);
    const testsupport::ToolResult gsf = testsupport::runTool(QStringLiteral("gsf"), {QStringLiteral("list"), path});
    QVERIFY2(gsf.exitCode == 0 && gsf.out.contains("Workbook"), gsf.err.constData());
    // The file is read by python3 with xlrd; cell (1234, 5) holds 1234 * 8 + 5 = 9877.
    const testsupport::ToolResult xlrd = testsupport::runTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys,xlrd; s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                        "print(s.nrows, s.ncols, s.cell_value(65535, 7), s.cell_value(1234, 5))"),
         path});
    QCOMPARE(QString::fromUtf8(xlrd.out).trimmed(), QStringLiteral("65536 8 524287.0 9877.0"));
}

void TestXls::realExcelFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<int>("biff");
    // Each row gives a real Excel file, a sheet name that must appear among its sheets, and the
    // BIFF version xlrd is expected to report.
    QTest::newRow("formulas and names, four sheets") << fixture("namesdemo.xls") << QStringLiteral("Seamus O'Reilly") << 80;
    QTest::newRow("Excel 97") << fixture("Test97.xls") << QStringLiteral("Sheet2") << 80;
    QTest::newRow("number formats and a merge") << fixture("FmtTest.xls") << QStringLiteral("Format") << 80;
    QTest::newRow("rich text") << fixture("Rich.xls") << QStringLiteral("Sheet1") << 80;
    QTest::newRow("Excel 95, 1904 dates") << fixture("Test1904_95.xls") << QStringLiteral("Sheet1-ASC") << 70;
    QTest::newRow("Excel 95, code page 932") << fixture("Test95J.xls") << QStringLiteral("漢字名") << 70;
}

void TestXls::realExcelFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, sheetName);
    QFETCH(int, biff);
    QString error;
    const QJsonObject dump = testsupport::xlrdDump(file, &error);
    QVERIFY2(!dump.isEmpty(), qPrintable(error));
    QCOMPARE(dump.value(QStringLiteral("biff")).toInt(), biff);
    // readWorkbookFile reads from a path, while the other tests parse bytes in memory.
    const Workbook wb = readWorkbookFile(file);
    const QJsonArray sheets = dump.value(QStringLiteral("sheets")).toArray();
    QCOMPARE(int(wb.sheets.size()), sheets.size());
    // named makes sure the expected sheet name, such as the Japanese one of the code page 932
    // file, was decoded. compared rules out passing on a dump with no cells.
    bool named = false;
    int compared = 0;
    for (int s = 0; s < sheets.size(); ++s) {
        const QJsonObject expected = sheets[s].toObject();
        const Sheet& sheet = wb.sheets[size_t(s)];
        QCOMPARE(sheet.name, expected.value(QStringLiteral("name")).toString());
        named = named || sheet.name == sheetName;
        for (const QJsonValue& v : expected.value(QStringLiteral("cells")).toArray()) {
            const QJsonObject c = v.toObject();
            const int row = c.value(QStringLiteral("r")).toInt(), col = c.value(QStringLiteral("c")).toInt();
            const Cell* cell = sheet.find(row, col);
            QVERIFY2(cell, qPrintable(QStringLiteral("%1 %2,%3").arg(sheet.name).arg(row).arg(col)));
            // The cases follow xlrd's type numbers: 1 text, 2 number, 3 date, 4 boolean and 5
            // error. Dates are compared as plain numbers, and other types check only the font.
            switch (c.value(QStringLiteral("t")).toInt()) {
            case 1: QCOMPARE(cell->text, c.value(QStringLiteral("v")).toString()); break;
            case 2:
            case 3: QCOMPARE(cell->number, c.value(QStringLiteral("v")).toDouble()); break;
            // Booleans and errors keep their value, 0 or 1 or the error code, in the number field.
            case 4: QCOMPARE(int(cell->kind), int(Cell::Kind::Boolean)); QCOMPARE(cell->number, c.value(QStringLiteral("v")).toDouble()); break;
            case 5: QCOMPARE(int(cell->kind), int(Cell::Kind::Error)); QCOMPARE(cell->number, c.value(QStringLiteral("v")).toDouble()); break;
            }
            const Font& font = wb.formats[size_t(cell->format)].font;
            QCOMPARE(font.name, c.value(QStringLiteral("font")).toString());
            QCOMPARE(font.size, c.value(QStringLiteral("size")).toDouble());
            QCOMPARE(font.bold, c.value(QStringLiteral("bold")).toBool());
            QCOMPARE(font.italic, c.value(QStringLiteral("italic")).toBool());
            ++compared;
        }
        QJsonArray merges;
        for (const Range& r : sheet.merges)
            merges.append(QJsonArray{r.firstRow, r.lastRow + 1, r.firstCol, r.lastCol + 1});
        QCOMPARE(merges, expected.value(QStringLiteral("merges")).toArray());
    }
    QVERIFY(named);
    QVERIFY(compared > 0);
}

void TestXls::oldExcelCodePages()
{
    // Excel 95 stores texts in the workbook's code page: here Japanese (932).
    const Workbook wb = readWorkbookFile(fixture("Test95J.xls"));
    QCOMPARE(wb.sheets[1].name, QStringLiteral("漢字名"));
    const Workbook dates = readWorkbookFile(fixture("Test1904_95.xls"));
    // The 1904 date system flag must be read from the Excel 95 file.
    QVERIFY(dates.date1904);
}

void TestXls::cellRecordsOfEveryKind_data()
{
    // Records Excel writes that our writer does not, each appended to a sheet of ours.
    QTest::addColumn<QByteArray>("records"); // hex
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    const int text = int(Cell::Kind::Text), number = int(Cell::Kind::Number), boolean = int(Cell::Kind::Boolean),
              error = int(Cell::Kind::Error), blank = int(Cell::Kind::Blank);
    // RK: row 5, column 1, XF 15, value.
    QTest::newRow("RK whole number") << QByteArray("7E020A00050001000F00E6C00000") << 5 << 1 << number << "" << 12345.0;
    QTest::newRow("RK hundredths") << QByteArray("7E020A00050001000F00E7C00000") << 5 << 1 << number << "" << 123.45;
    QTest::newRow("RK negative") << QByteArray("7E020A00050001000F00E6FFFFFF") << 5 << 1 << number << "" << -7.0;
    QTest::newRow("RK float") << QByteArray("7E020A00050001000F000000F83F") << 5 << 1 << number << "" << 1.5;
    QTest::newRow("MULRK second cell") << QByteArray("BD001200060002000F00E6C000000F000000F83F0300") << 6 << 3 << number << "" << 1.5;
    // The spaces only group the hex for reading and are removed before it is used.
    QTest::newRow("LABEL in 16 bits") << QByteArray("04020D00070000000F000200 01 DC00AC20").replace(' ', "") << 7 << 0 << text << "Ü€" << 0.0;
    QTest::newRow("BOOLERR true") << QByteArray("050208000800000010000100") << 8 << 0 << boolean << "" << 1.0;
    // An error cell carries its code as the number and its Excel name as the text.
    QTest::newRow("BOOLERR error") << QByteArray("050208000800000010000701") << 8 << 0 << error << "#DIV/0!" << 7.0;
    const QByteArray formula = "06001600090000000F00"; // row 9, column 0, XF 15, then the result
    const QByteArray tail = "0000" "00000000" "0000";  // flags, chain, no tokens
    QTest::newRow("FORMULA number") << formula + "0000000000000440" + tail << 9 << 0 << number << "" << 2.5;
    // For a text result the FORMULA record is followed by a STRING record holding the text, here
    // "abc".
    QTest::newRow("FORMULA text with STRING") << formula + "000000000000FFFF" + tail + "070206000300" "00616263" << 9 << 0 << text << "abc" << 0.0;
    QTest::newRow("FORMULA boolean") << formula + "010001000000FFFF" + tail << 9 << 0 << boolean << "" << 1.0;
    QTest::newRow("FORMULA error") << formula + "020007000000FFFF" + tail << 9 << 0 << error << "#DIV/0!" << 7.0;
    QTest::newRow("FORMULA empty text") << formula + "030000000000FFFF" + tail << 9 << 0 << text << "" << 0.0;
    QTest::newRow("BLANK with a format") << QByteArray("010206000A0002001000") << 10 << 2 << blank << "" << 0.0;
    QTest::newRow("MULBLANK with a format") << QByteArray("BE000A000B000100100010000200") << 11 << 2 << blank << "" << 0.0;
}

void TestXls::cellRecordsOfEveryKind()
{
    QFETCH(QByteArray, records);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(double, number);
    Workbook wb;
    CellFormat bold;
    bold.font.bold = true;
    Sheet sheet;
    sheet.name = QStringLiteral("Blatt");
    // The appended records refer to XF 15 and 16, and the one added format is what brings the
    // count far enough.
    sheet.addText(0, 0, QStringLiteral("x"), wb.addFormat(bold)); // XF 16 exists
    wb.sheets.push_back(sheet);
    QByteArray stream = writeWorkbookStream(wb);
    // The written stream ends with an empty end record (id 0x000A, length 0), as built by
    // rec(0x000A, {}) elsewhere in this file.
    QVERIFY(stream.endsWith(QByteArray::fromHex("0A000000")));
    stream.chop(4); // the sheet is the last part: its records go on before its end
    // The test records are inserted just before the sheet's end record, which is then restored.
    stream += QByteArray::fromHex(records) + QByteArray::fromHex("0A000000");
    // readWorkbookStream parses the bare BIFF stream, without a compound file container.
    const Workbook back = readWorkbookStream(stream);
    const Cell* cell = back.sheets[0].find(row, col);
    QVERIFY(cell);
    QCOMPARE(int(cell->kind), kind);
    QCOMPARE(cell->text, text);
    QCOMPARE(cell->number, number);
}

void TestXls::streamsReadAsGsfReadsThem()
{
    // A stream from the mini stream (99 bytes) and one from regular sectors, against libgsf.
    QFile f(fixture("Test97.xls"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // CompoundFileReader is built from the file's bytes, and each stream is extracted by name.
    const CompoundFileReader file(f.readAll());
    // "\x01CompObj" starts with the control character 0x01, which is part of the stream's name.
    for (const QString& name : {QStringLiteral("\x01" "CompObj"), QStringLiteral("Workbook")}) {
        const testsupport::ToolResult gsf = testsupport::runTool(QStringLiteral("gsf"), {QStringLiteral("cat"), fixture("Test97.xls"), name});
        QVERIFY2(gsf.exitCode == 0 && !gsf.out.isEmpty(), gsf.err.constData());
        // Both streams must match gsf's output byte for byte, which checks the reader's
        // mini-stream and regular-sector paths.
        QCOMPARE(file.stream(name), gsf.out);
    }
}

void TestXls::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");

    Workbook wb = sampleWorkbook();
    // Most damaged variants are made by patching copies of this valid file in place, so every
    // other byte stays valid.
    const QByteArray good = workbookFileBytes(wb);
    const qsizetype workbookEntry = directoryEntry(good, QStringLiteral("Workbook"));
    QVERIFY(workbookEntry > 0);

    QTest::newRow("empty file") << QByteArray() << int(XlsError::NotXls);
    QTest::newRow("text file") << QByteArray("Pos;Text;Menge\r\n1;Putz;3\r\n") << int(XlsError::NotXls);
    // A zip signature is recognised as the newer Excel format rather than just as not .xls.
    QTest::newRow("newer Excel format") << QByteArray("PK\x03\x04rest of a zip", 18) << int(XlsError::Xlsx);
    // The first 512 bytes are the header alone; every sector it points to is missing.
    QTest::newRow("header only") << good.left(512) << int(XlsError::Damaged);
    QTest::newRow("cut in the middle") << good.left(good.size() / 2) << int(XlsError::Damaged);

    QByteArray loop = good;
    {
        // The workbook stream's first sector points back at itself.
        const quint32 start = qFromLittleEndian<quint32>(good.constData() + workbookEntry + 116);
        const quint32 fat0 = qFromLittleEndian<quint32>(good.constData() + 76);
        // Writes start into the FAT slot of sector start + 1, so a chain that reaches start + 1
        // goes back to start.
        put32(loop, qsizetype(fat0 + 1) * 512 + 4 * (start + 1), start);
    }
    QTest::newRow("loop in a sector chain") << loop << int(XlsError::ChainLoop);

    QByteArray huge = good;
    // Offset 120 of the directory entry is the stream size.
    put32(huge, workbookEntry + 120, 0x7FFFFFF0);
    QTest::newRow("stream claiming 2 GB") << huge << int(XlsError::TooLarge);

    QByteArray fats = good;
    // Offset 44 of the header is the FAT sector count, here far more sectors than the file holds.
    put32(fats, 44, 0x00FFFFFF);
    QTest::newRow("FAT sector count beyond the file") << fats << int(XlsError::TooLarge);

    QByteArray nameless = good;
    // The name's first UTF-16 unit is at the start of the entry; changing its low byte from 'W' to
    // 'X' leaves no stream called Workbook.
    nameless[int(workbookEntry)] = 'X';
    QTest::newRow("no workbook stream") << nameless << int(XlsError::NoWorkbook);

    // Workbook streams that say what they are not.
    const auto withStream = [](const QByteArray& stream) {
        // Wraps a bare BIFF stream in a compound file as its only stream, named Workbook.
        return writeCompoundFile({{QStringLiteral("Workbook"), stream}});
    };
    QTest::newRow("Excel 4 workbook") << withStream(QByteArray::fromHex("0904060000000200100000000A000000")) << int(XlsError::OldVersion);
    QByteArray encrypted = QByteArray::fromHex("0908100000060500BB0DCC0700000000060000002F000600000001000100");
    QTest::newRow("password protected") << withStream(encrypted) << int(XlsError::Encrypted);
    {
        // One sheet listed 50 times: its records would be read 50 times over.
        const auto rec = [](quint16 id, const QByteArray& body) {
            // Builds one record: a 4-byte header of id and body length in little-endian order,
            // followed by the body.
            QByteArray r(4, '\0');
            qToLittleEndian(id, r.data());
            qToLittleEndian(quint16(body.size()), r.data() + 2);
            return r + body;
        };
        const QByteArray bof = QByteArray::fromHex("00060500BB0DCC070000000006000000");
        QByteArray globals = rec(0x0809, bof);
        const int sheetAt = int(globals.size()) + 50 * (4 + 10) + 4;
        QByteArray boundSheet(4, '\0');
        qToLittleEndian(quint32(sheetAt), boundSheet.data());
        // The 4-byte offset plus these 6 bytes make the 10-byte body counted above, and every copy
        // points at the same offset.
        boundSheet += QByteArray::fromHex("0000020041" "42"); // visible worksheet "AB"
        for (int i = 0; i < 50; ++i)
            globals += rec(0x0085, boundSheet);
        globals += rec(0x000A, {});
        QByteArray sheet = rec(0x0809, QByteArray::fromHex("00061000BB0DCC070000000006000000"));
        // 2000 records of 16 bytes each make the one sheet long, so reading it once per listing
        // would multiply the work by 50.
        for (int i = 0; i < 2000; ++i)
            sheet += rec(0x0208, QByteArray(16, '\0'));
        sheet += rec(0x000A, {});
        QCOMPARE(globals.size(), sheetAt);
        QTest::newRow("one sheet listed many times") << withStream(globals + sheet) << int(XlsError::Damaged);
        QByteArray many = rec(0x0809, bof);
        // 1001 sheet entries, one over the limit of 1000, expecting TooManySheets.
        for (int i = 0; i < 1001; ++i)
            many += rec(0x0085, boundSheet);
        QTest::newRow("more than 1000 sheets") << withStream(many + rec(0x000A, {})) << int(XlsError::TooManySheets);
    }
    // A globals start record with no end record after it must be refused as damaged.
    QTest::newRow("globals without their end") << withStream(QByteArray::fromHex("0908100000060500BB0DCC070000000006000000")) << int(XlsError::Damaged);
}

void TestXls::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QCOMPARE(int(refusal(bytes)), kind);
}

void TestXls::damagedFilesNeverReadOutside()
{
    // Bytes changed at random all over a valid file, a picture included: every result is a
    // workbook or a refusal, never a crash (the sanitizers watch every read).
    const QByteArray good = workbookFileBytes(sampleWorkbook());
    // The fixed seed makes every run damage the same bytes, so a failing round can be repeated.
    QRandomGenerator random(20261212);
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray bytes = good;
        // Each round changes between 1 and 8 random bytes, at random offsets, to random values.
        const int changes = 1 + random.bounded(8);
        for (int i = 0; i < changes; ++i) {
            const int at = random.bounded(int(bytes.size()));
            bytes[at] = char(random.bounded(256));
        }
        // About one round in ten is also cut short at a random length.
        if (random.bounded(10) == 0)
            bytes.truncate(random.bounded(int(bytes.size())));
        try {
            // A workbook returned or an XlsError thrown both count as success; any other exception
            // fails the test.
            parseWorkbookFile(bytes);
        } catch (const XlsError&) {
            ++refused;
        }
    }
    // At least one round must be refused, which shows the damage reached the file's checks.
    QVERIFY(refused > 0);
}

void TestXls::fileLevelMessages()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rechnung.xls"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file holds plain text, so it is refused as not being .xls.
    f.write("kein Excel");
    f.close();
    try {
        readWorkbookFile(path);
        QFAIL("a text file was read as a workbook");
    } catch (const XlsError& e) {
        // The message names only the file name, not the directory, and gives the reason in German.
        QCOMPARE(e.message(), QStringLiteral("Die Datei \"rechnung.xls\" kann nicht gelesen werden. "
                                             "Sie ist keine Excel-Datei im Format .xls."));
    }
    // A file that does not exist throws FileOpenError, not XlsError.
    QVERIFY_THROWS_EXCEPTION(platform::FileOpenError, readWorkbookFile(dir.filePath(QStringLiteral("fehlt.xls"))));
    // A directory opened as a workbook throws XlsError.
    QVERIFY_THROWS_EXCEPTION(XlsError, readWorkbookFile(dir.path()));
}

QTEST_GUILESS_MAIN(TestXls)
#include "tst_xls.moc"
