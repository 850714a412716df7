// The workbook view: the text a cell shows through its number format, and a sheet shown with its
// merged blocks, fonts, alignment, sizes and pictures.
#include "platform/workbookview.h"
#include "platform/xls/cellformat.h"

#include <QBuffer>
#include <QHeaderView>
#include <QImage>
#include <QtTest>

using namespace platform::xls;

// Each slot builds its own Workbook or WorkbookView, so the slots share no state.
class TestWorkbookView : public QObject {
    Q_OBJECT
private slots:
    void numberFormats_data();
    void numberFormats();
    void otherCells();
    void sheetShownWithItsLayout();
    void defaultSheetsAndReplacing();
    void bitmapPictures();
};

void TestWorkbookView::numberFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // An empty format acts as General, and the German separators apply: decimal comma, dot for
    // thousands.
    QTest::newRow("general") << 1234.5 << "" << "1234,5";
    QTest::newRow("general, whole") << 42.0 << "General" << "42";
    // 2.675 is held as a double just below 2.675, yet the row expects 2,68, so rounding must not
    // follow the binary value.
    QTest::newRow("two decimals") << 2.675 << "0.00" << "2,68";
    QTest::newRow("thousands") << 1234567.891 << "#,##0.00" << "1.234.567,89";
    QTest::newRow("thousands, negative") << -1234.5 << "#,##0.00" << "-1.234,50";
    // "_ " reserves the width of a space, which gives the trailing blank.
    QTest::newRow("whole number") << 12323.0 << "#,##0_ " << "12.323 ";
    QTest::newRow("percent") << 0.125 << "0.0%" << "12,5%";
    QTest::newRow("literal text") << 12.5 << "0.00\" €\"" << "12,50 €";
    // The second section serves negatives and holds no minus, so the sign vanishes and "@ " is
    // literal text.
    QTest::newRow("negative section") << -100.0 << "0;\"@ \"0" << "@ 100";
    // A third section applies to zero and here holds only the literal "-".
    QTest::newRow("zero section") << 0.0 << "#,##0;-#,##0;\"-\"" << "-";
    // Each "_ " and each "?" gives one space and the "*" fill adds none, so the result is space,
    // "-", three spaces.
    QTest::newRow("no leading zero for ?") << 0.0 << "_ * #,##0_ ;_ * -#,##0_ ;_ * \"-\"??_ " << " -   ";
    QTest::newRow("no leading zero for #") << 0.25 << "#.00" << ",25";
    // The [Red] colour code is dropped, and the minus comes from the literal in the second
    // section.
    QTest::newRow("colour dropped") << -5.0 << "0.00;[Red]-0.00" << "-5,00";
    QTest::newRow("scientific") << 12345.0 << "0.00E+00" << "1,23E+04";
    // Serial 23459 counts days in the 1900 system. The m/d/yy format comes out as
    // day.month.four-digit year.
    QTest::newRow("date") << 23459.0 << "m/d/yy" << "23.03.1964";
    // The fraction 0.0416666667 is 1/24 of a day, one hour.
    QTest::newRow("time") << 23459.0416666667 << "h:mm" << "01:00";
    QTest::newRow("date and time") << 45000.5 << "dd.mm.yyyy hh:mm:ss" << "15.03.2023 12:00:00";
    // A negative serial is no date, so the cell shows hash marks.
    QTest::newRow("date out of range") << -3.0 << "dd.mm.yyyy" << "#########";
}

void TestWorkbookView::numberFormats()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    // false selects the 1900 date system; otherCells passes true for 1904.
    QCOMPARE(formatNumber(value, format, false), text);
}

void TestWorkbookView::otherCells()
{
    Cell yes;
    yes.kind = Cell::Kind::Boolean;
    yes.number = 1;
    // A Boolean cell with number 1 shows the German word for true.
    QCOMPARE(displayText(yes, CellFormat(), false), QStringLiteral("WAHR"));
    Cell error;
    error.kind = Cell::Kind::Error;
    error.text = QStringLiteral("#DIV/0!");
    QCOMPARE(displayText(error, CellFormat(), false), QStringLiteral("#DIV/0!"));
    // The 1904 date system counts from 1904-01-01.
    QCOMPARE(formatNumber(0, QStringLiteral("dd.mm.yyyy"), true), QStringLiteral("01.01.1904"));
}

void TestWorkbookView::sheetShownWithItsLayout()
{
    Workbook wb;
    CellFormat big;
    big.font.name = QStringLiteral("Liberation Serif");
    big.font.size = 14;
    big.font.bold = true;
    big.font.color = qRgb(200, 0, 0);
    big.align = HAlign::Center;
    CellFormat amount;
    amount.numberFormat = QStringLiteral("#,##0.00");
    Sheet s;
    s.name = QStringLiteral("Blatt");
    // The result of addFormat is what the cell stores to refer to its format in this workbook.
    s.addText(0, 0, QStringLiteral("Titel"), wb.addFormat(big));
    s.addNumber(2, 1, 1234.5, wb.addFormat(amount));
    s.addText(2, 0, QStringLiteral("Text"));
    // Read as first row, last row, first column, last column, inclusive, which gives the spans 2
    // and 4 checked below.
    s.merges.push_back({0, 1, 0, 3});
    // Widths and heights are stored in sheet units; converting from pixels lets the view read back
    // 150 and 40.
    s.colWidths[1] = pixelsToColWidth(150);
    s.rowHeights[2] = pixelsToRowHeight(40);
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    Picture p;
    QBuffer buffer(&p.data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Zero-based anchors: B4 (column 1, row 3) to C6 (column 2, row 5).
    p.col1 = 1;
    p.row1 = 3;
    p.col2 = 2;
    p.row2 = 5;
    // A dx2 of 512 puts the right edge halfway across column C, as the check on r.right() expects.
    p.dx2 = 512;
    s.pictures.push_back(p);
    wb.sheets.push_back(s);

    platform::WorkbookView view;
    view.resize(600, 400);
    view.setWorkbook(wb);
    QCOMPARE(view.sheetCount(), 1);
    QCOMPARE(view.sheetName(0), QStringLiteral("Blatt"));
    platform::SheetView* sheet = view.sheetView(0);
    platform::SheetModel* model = sheet->sheetModel();
    QCOMPARE(model->text(2, 1), QStringLiteral("1.234,50"));
    // Column 27, counted from zero, is the 28th and is headed "AB".
    QCOMPARE(model->headerData(27, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("AB"));
    const QModelIndex title = model->index(0, 0);
    const QFont font = title.data(Qt::FontRole).value<QFont>();
    QCOMPARE(font.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(font.pointSizeF(), 14.0);
    QVERIFY(font.bold());
    QCOMPARE(title.data(Qt::ForegroundRole).value<QColor>(), QColor(200, 0, 0));
    // The mask drops the vertical bits so only the horizontal alignment is compared.
    QCOMPARE(Qt::Alignment(title.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // General alignment: numbers right, texts left.
    QCOMPARE(Qt::Alignment(model->index(2, 1).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(Qt::Alignment(model->index(2, 0).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(sheet->rowSpan(0, 0), 2);
    QCOMPARE(sheet->columnSpan(0, 0), 4);
    QCOMPARE(sheet->columnWidth(1), 150);
    QCOMPARE(sheet->rowHeight(2), 40);

    // The picture from the left edge of B4 to the middle of C6.
    QCOMPARE(sheet->pictureCount(), 1);
    view.show();
    // Viewport positions and the grab need a laid-out, exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect r = sheet->pictureRect(0);
    QCOMPARE(r.left(), sheet->columnViewportPosition(1));
    QCOMPARE(r.top(), sheet->rowViewportPosition(3));
    QCOMPARE(r.right() + 1, sheet->columnViewportPosition(2) + sheet->columnWidth(2) / 2);
    QCOMPARE(r.bottom() + 1, sheet->rowViewportPosition(5));
    const QImage shown = sheet->viewport()->grab().toImage();
    // The centre pixel must be the picture's blue, proving the picture is painted over the cells.
    QCOMPARE(shown.pixelColor(r.center()), QColor(Qt::blue));

    // Edits stay in the view.
    QVERIFY(model->setData(model->index(2, 0), QStringLiteral("neu"), Qt::EditRole));
    QCOMPARE(model->text(2, 0), QStringLiteral("neu"));
}

void TestWorkbookView::defaultSheetsAndReplacing()
{
    platform::WorkbookView view;
    // Before any workbook is set, the view holds three empty sheets.
    QCOMPARE(view.sheetCount(), 3);
    QCOMPARE((QStringList{view.sheetName(0), view.sheetName(1), view.sheetName(2)}),
             (QStringList{"Sheet 1", "Sheet 2", "Sheet 3"}));
    Workbook wb;
    Sheet only;
    only.name = QStringLiteral("Kosten & Preise");
    wb.sheets.push_back(only);
    view.setWorkbook(wb);
    QCOMPARE(view.sheetCount(), 1);
    QCOMPARE(view.sheetName(0), QStringLiteral("Kosten & Preise"));
    // Doubling "&" keeps the tab label from taking it as a mnemonic marker.
    QCOMPARE(view.tabText(0), QStringLiteral("Kosten && Preise")); // shown with its "&", no access key
    // Even an empty sheet offers at least 100 rows to show.
    QVERIFY(view.sheetView(0)->sheetModel()->rowCount() >= 100);

    // A new view shown at once shows its three tabs.
    platform::WorkbookView shown;
    shown.show();
    // count() is the tab count, which must already be three without setWorkbook.
    QCOMPARE(shown.count(), 3);
    QCOMPARE(shown.tabText(2), QStringLiteral("Sheet 3"));
}

void TestWorkbookView::bitmapPictures()
{
    // A picture stored as a bitmap without its file header.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    Picture p;
    p.type = Picture::Type::Dib;
    // A BMP file header is 14 bytes, so the data starts at the info header, as a Dib picture holds
    // it.
    p.data = bmp.mid(14);
    const QImage back = platform::WorkbookView::pictureImage(p);
    QCOMPARE(back.size(), QSize(4, 3));
    QCOMPARE(back.pixelColor(2, 1), QColor(10, 200, 30));
    // Twenty bytes cannot hold the header and pixels, so pictureImage gives a null image rather
    // than throwing.
    p.data = p.data.left(20);
    QVERIFY(platform::WorkbookView::pictureImage(p).isNull());
}

QTEST_MAIN(TestWorkbookView)
#include "tst_workbookview.moc"
