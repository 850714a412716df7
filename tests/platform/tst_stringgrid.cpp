#include "platform/stringgrid.h"
#include "testsupport.h"

#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using platform::StringGrid;

namespace {
// A grid laid out as the line items: header, body rows, footer row fixed at the bottom.
void lineItems(StringGrid& g, int bodyRows)
{
    g.setColCount(6);
    g.setRowCount(bodyRows + 2);
    g.setFixedRows(1);
    g.setFixedFooters(1);
    g.setDefaultRowHeight(20);
    for (int c = 0; c < 6; ++c)
        g.setColWidth(c, 50);
    for (int r = 1; r <= bodyRows; ++r)
        g.setCell(0, r, QStringLiteral("pos %1").arg(r));
}

QColor pixel(StringGrid& g, const QPoint& viewportPos)
{
    const QImage image = g.viewport()->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(int(viewportPos.x() * dpr), int(viewportPos.y() * dpr));
}

void click(StringGrid& g, int col, int row, Qt::MouseButton button = Qt::LeftButton)
{
    const QRect rect = g.cellRect(col, row);
    QVERIFY(!rect.isEmpty());
    QTest::mouseClick(g.viewport(), button, Qt::NoModifier, rect.center());
}
} // namespace

class TestStringGrid : public QObject {
    Q_OBJECT
private slots:
    void cellsAndResize()
    {
        StringGrid g;
        g.setColCount(3);
        g.setRowCount(3);
        g.setCell(0, 0, QStringLiteral("Pos"));
        g.setCell(2, 2, QStringLiteral("Größe €"));
        QCOMPARE(g.cell(2, 2), QStringLiteral("Größe €"));
        QCOMPARE(g.cell(1, 1), QString());
        // outside: reads empty, writes ignored
        g.setCell(3, 0, QStringLiteral("x"));
        g.setCell(0, -1, QStringLiteral("x"));
        QCOMPARE(g.cell(3, 0), QString());
        QCOMPARE(g.cell(-1, 0), QString());
        QCOMPARE(g.rowTexts(2), QStringList({"", "", "Größe €"}));

        // growing keeps, shrinking drops, growing again gives empty cells
        g.setColCount(5);
        g.setRowCount(6);
        QCOMPARE(g.cell(2, 2), QStringLiteral("Größe €"));
        QCOMPARE(g.cell(4, 5), QString());
        g.setColCount(2);
        QCOMPARE(g.cell(2, 2), QString());
        g.setColCount(3);
        QCOMPARE(g.cell(2, 2), QString());
        QCOMPARE(g.cell(0, 0), QStringLiteral("Pos"));
        g.setRowCount(0);
        QCOMPARE(g.rowCount(), 0);
        g.setRowCount(1);
        QCOMPARE(g.cell(0, 0), QString());
        g.setColCount(-4);
        QCOMPARE(g.colCount(), 0);
    }

    void farCellsCostOnlyUpToTheirColumn()
    {
        // A row holds texts and styles only up to the last column written: in a grid of 10,000
        // columns, 10,000 rows with a text and a style in their first columns took gigabytes when
        // every row kept a slot for every column.
        constexpr int kRows = 10000;
        const qint64 before = testsupport::residentKilobytes();
        {
            StringGrid g;
            g.setColCount(10000);
            g.setRowCount(kRows);
            for (int r = 0; r < kRows; ++r) {
                g.setCell(0, r, QStringLiteral("x"));
                g.setFontStyle(1, r, StringGrid::Bold);
            }
            const qint64 grown = testsupport::residentKilobytes() - before;
            qInfo("resident memory grew by %lld KB", static_cast<long long>(grown));
            QCOMPARE(g.cell(0, kRows - 1), QStringLiteral("x"));
            QCOMPARE(g.cell(9999, kRows - 1), QString());
            QCOMPARE(g.fontStyle(1, kRows - 1), StringGrid::FontStyles(StringGrid::Bold));
            QCOMPARE(g.fontStyle(9999, kRows - 1), StringGrid::FontStyles());
            // Writing the last column still works and reads back.
            g.setCell(9999, 5, QStringLiteral("rechts"));
            g.setCellColor(9999, 5, Qt::red);
            QCOMPARE(g.cell(9999, 5), QStringLiteral("rechts"));
            QCOMPARE(g.cell(0, 5), QStringLiteral("x"));
            QCOMPARE(g.cellColor(9999, 5), QColor(Qt::red));
            QCOMPARE(g.rowTexts(5).size(), 10000);
            if (before < 0)
                QSKIP("no /proc/self/status here");
            QVERIFY2(grown < 100 * 1024, qPrintable(QString::number(grown)));
        }
    }

    void widthsAlignmentAndHeights()
    {
        StringGrid g;
        g.setColCount(2);
        g.setColWidth(0, 90);
        g.setColWidth(1, 0);
        QCOMPARE(g.colWidth(0), 90);
        QCOMPARE(g.colWidth(1), 0);
        g.setColCount(3);
        QCOMPARE(g.colWidth(2), g.defaultColWidth());
        g.setColAlignment(1, Qt::AlignRight);
        QCOMPARE(g.colAlignment(1), Qt::Alignment(Qt::AlignRight));
        QCOMPARE(g.colAlignment(0), Qt::Alignment(Qt::AlignLeft));
        g.setDefaultRowHeight(36);
        g.setRowHeight(2, 50);
        QCOMPARE(g.rowHeight(1), 36);
        QCOMPARE(g.rowHeight(2), 50);
        g.insertRows(1, 1);
        QCOMPARE(g.rowHeight(3), 50); // the height moved with its row
    }

    void stylesMoveWithRows()
    {
        StringGrid g;
        g.setColCount(3);
        g.setRowCount(4);
        g.setCell(1, 2, QStringLiteral("Gesamt:"));
        g.setFontStyle(1, 2, StringGrid::Bold);
        g.setFontColor(1, 2, QColor(0, 0, 255));
        g.setCellColor(2, 2, QColor(255, 255, 0));

        g.insertRows(1, 2);
        QCOMPARE(g.rowCount(), 6);
        QCOMPARE(g.cell(1, 4), QStringLiteral("Gesamt:"));
        QCOMPARE(g.fontStyle(1, 4), StringGrid::FontStyles(StringGrid::Bold));
        QCOMPARE(g.fontColor(1, 4), QColor(0, 0, 255));
        QCOMPARE(g.cellColor(2, 4), QColor(255, 255, 0));
        for (int r : {1, 2}) { // inserted rows: empty, default styles
            QCOMPARE(g.cell(1, r), QString());
            QCOMPARE(g.fontStyle(1, r), StringGrid::FontStyles());
            QVERIFY(!g.cellColor(2, r).isValid());
        }

        g.removeRows(2, 1);
        QCOMPARE(g.cell(1, 3), QStringLiteral("Gesamt:"));
        QCOMPARE(g.cellColor(2, 3), QColor(255, 255, 0));
        QVERIFY(!g.cellColor(2, 4).isValid());

        // copyRow copies texts and styles; a row from outside the grid empties
        g.copyRow(3, 1);
        QCOMPARE(g.cell(1, 1), QStringLiteral("Gesamt:"));
        QCOMPARE(g.fontStyle(1, 1), StringGrid::FontStyles(StringGrid::Bold));
        g.copyRow(99, 1);
        QCOMPARE(g.cell(1, 1), QString());
        QVERIFY(!g.fontColor(1, 1).isValid());

        // clearRows keeps styles, clear drops both
        g.clearRows(3, 1);
        QCOMPARE(g.cell(1, 3), QString());
        QCOMPARE(g.fontStyle(1, 3), StringGrid::FontStyles(StringGrid::Bold));
        g.setCell(1, 3, QStringLiteral("x"));
        g.clear();
        QCOMPARE(g.cell(1, 3), QString());
        QCOMPARE(g.fontStyle(1, 3), StringGrid::FontStyles());
        QCOMPARE(g.rowCount(), 5);

        // shrinking the columns drops their styles too
        g.setCellColor(2, 1, Qt::red);
        g.setColCount(2);
        g.setColCount(3);
        QVERIFY(!g.cellColor(2, 1).isValid());
    }

    // The main window's row operations as the header comment spells them out.
    void rowOperationIdioms()
    {
        StringGrid g;
        lineItems(g, 2); // rows: header, pos 1, pos 2, footer
        g.setCell(5, 3, QStringLiteral("25,00"));
        g.setFontStyle(5, 2, StringGrid::Bold);

        // EinRow(grid, R): new empty last row, the old footer row keeps its texts for the caller
        const int R = g.rowCount();
        g.setRowCount(R + 1);
        for (int i = R; i <= R; ++i)
            g.copyRow(i + 1, i);
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(g.cell(5, 3), QStringLiteral("25,00"));
        QCOMPARE(g.rowTexts(4), QStringList(6, QString()));
        QCOMPARE(g.footerRow(), 4);

        // hinzuRow(1): a copy of row 1 at row 1, everything below one down, row 1 current
        g.insertRows(1, 1);
        g.copyRow(2, 1);
        g.setRow(1);
        QCOMPARE(g.cell(0, 1), QStringLiteral("pos 1"));
        QCOMPARE(g.cell(0, 2), QStringLiteral("pos 1"));
        QCOMPARE(g.cell(0, 3), QStringLiteral("pos 2"));
        QCOMPARE(g.fontStyle(5, 3), StringGrid::FontStyles(StringGrid::Bold));
        QCOMPARE(g.row(), 1);

        // DelRow(2): rows below move up with their styles
        g.removeRows(2, 1);
        QCOMPARE(g.cell(0, 2), QStringLiteral("pos 2"));
        QCOMPARE(g.fontStyle(5, 2), StringGrid::FontStyles(StringGrid::Bold));
        QCOMPARE(g.rowCount(), 5);
    }

    void columnSum_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<double>("sum");
        QTest::newRow("plain") << QStringList{"300,00", "200,00"} << 500.0;
        QTest::newRow("%10f padded") << QStringList{"     25,00", "  1,50 "} << 26.5;
        QTest::newRow("texts skipped") << QStringList{"12,50", "Netto-Summe:", "", "abc", "12,50 EUR"} << 12.5;
        QTest::newRow("thousands points, as the block sum") << QStringList{"1.234,50", "1,00"} << 1235.5;
        QTest::newRow("negative and signs") << QStringList{"-3,00", "+1,5", "10"} << 8.5;
        QTest::newRow("lone comma or sign") << QStringList{",", "-", ",5", "7,"} << 7.5;
        QTest::newRow("exponent") << QStringList{"1,5E2", "1e", "2e+1"} << 170.0;
        QTest::newRow("no-break space is no blank") << QStringList{QStringLiteral("\u00a05,00"), "1"} << 1.0;
    }
    void columnSum()
    {
        QFETCH(QStringList, cells);
        QFETCH(double, sum);
        StringGrid g;
        g.setColCount(2);
        g.setRowCount(cells.size() + 2);
        for (int i = 0; i < cells.size(); ++i)
            g.setCell(1, i + 1, cells.at(i));
        g.setCell(1, 0, QStringLiteral("99"));                 // header: outside the range
        g.setCell(1, cells.size() + 1, QStringLiteral("99")); // footer: outside the range
        QCOMPARE(g.columnSum(1, 1, g.rowCount() - 2), sum);
        QCOMPARE(g.columnSum(0, 1, g.rowCount() - 2), 0.0);
        QCOMPARE(g.columnSum(1, 5, 2), 0.0);
        QCOMPARE(g.columnSum(1, -10, 1000), sum + 198.0); // clipped to the grid
    }

    void floatFormat()
    {
        StringGrid g;
        QCOMPARE(g.floatFormat(), QStringLiteral("%.2f"));
        QCOMPARE(g.formatFloat(1234.5), QStringLiteral("1234,50"));
        QCOMPARE(g.formatFloat(0.125), QStringLiteral("0,13")); // half away from zero, as Delphi
        QCOMPARE(g.formatFloat(-2.5), QStringLiteral("-2,50"));
        QCOMPARE(g.formatFloat(0.3 - 0.1 - 0.2), QStringLiteral("0,00")); // no "-0,00"
        g.setRowCount(2);
        g.setFloat(1, 1, g.columnSum(1, 0, 0) + 500);
        QCOMPARE(g.cell(1, 1), QStringLiteral("500,00"));
        // Delphi's "%10f": width 10, two decimals
        QVERIFY(g.setFloatFormat(QStringLiteral("%10f")));
        QCOMPARE(g.formatFloat(6), QStringLiteral("      6,00"));
        QCOMPARE(g.formatFloat(-25), QStringLiteral("    -25,00"));
        QVERIFY(!g.setFloatFormat(QStringLiteral("%s")));
        QVERIFY(!g.setFloatFormat(QStringLiteral("%.2f %.2f")));
        QVERIFY(!g.setFloatFormat(QStringLiteral("%.2e")));
        QCOMPARE(g.floatFormat(), QStringLiteral("%10f"));
        QVERIFY(g.setFloatFormat(QStringLiteral("%-6.1f%% EUR.")));
        QCOMPARE(g.formatFloat(3), QStringLiteral("3,0   % EUR."));
    }

    void footerAndBodyRows()
    {
        StringGrid g;
        lineItems(g, 0);
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(g.footerRow(), 1);
        QVERIFY(g.lastBodyRow() < g.firstBodyRow()); // no item rows
        g.setFixedFooters(0);
        QCOMPARE(g.footerRow(), -1);
        QCOMPARE(g.lastBodyRow(), 1);
        g.setFixedFooters(1);
        g.setRowCount(1); // only the header: no footer
        QCOMPARE(g.footerRow(), -1);
    }

    void footerStaysAtTheBottom()
    {
        StringGrid g;
        lineItems(g, 3);
        g.setFooterColor(QColor(0, 128, 0));
        g.resize(320, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // few rows: the footer follows the last item row
        QCOMPARE(g.cellRect(0, 4).top(), 4 * 20);
        QCOMPARE(pixel(g, g.cellRect(0, 4).center()), QColor(0, 128, 0));

        // many rows: pinned to the bottom edge while the body scrolls under it
        g.beginUpdate();
        for (int i = 0; i < 200; ++i) {
            const int n = g.rowCount() - 1;
            g.appendRow();
            g.setCell(0, n, QStringLiteral("item %1").arg(n));
        }
        g.endUpdate();
        const int footer = g.footerRow();
        QCOMPARE(footer, 204);
        const int h = g.viewport()->height();
        QCOMPARE(g.cellRect(0, footer).bottom(), h - 1);
        int col = -1, row = -1;
        QVERIFY(g.cellAt(QPoint(5, h - 5), &col, &row));
        QCOMPARE(row, footer);
        QVERIFY(g.cellAt(QPoint(5, 5), &col, &row));
        QCOMPARE(row, 0);
        g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
        QVERIFY(g.cellAt(QPoint(5, h - 25), &col, &row));
        QCOMPARE(row, footer - 1); // the last item row sits right above the footer
        QVERIFY(g.cellAt(QPoint(5, 25), &col, &row));
        QVERIFY(row > 1);
        QVERIFY(g.cellRect(0, 1).isEmpty()); // scrolled away
        QCOMPARE(pixel(g, QPoint(5, h - 10)), QColor(0, 128, 0));
    }

    void paintingHonoursStyles()
    {
        StringGrid g;
        lineItems(g, 2);
        g.setFixedColor(QColor(216, 233, 216));
        g.setCellColor(2, 1, QColor(255, 255, 0));
        g.setColAlignment(5, Qt::AlignRight);
        g.setCell(5, 1, QStringLiteral("8888"));
        g.setCell(4, 1, QStringLiteral("8888"));
        g.setFontColor(4, 1, QColor(255, 0, 0));
        g.resize(400, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(pixel(g, g.cellRect(0, 0).center()), QColor(216, 233, 216));
        QCOMPARE(pixel(g, g.cellRect(2, 1).center()), QColor(255, 255, 0));
        QCOMPARE(pixel(g, g.cellRect(3, 1).center()), QColor(Qt::white));

        const QImage image = g.viewport()->grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        auto inkColumns = [&](const QRect& r, bool red) {
            int left = INT_MAX, right = -1;
            for (int x = r.left() + 1; x < r.right() - 1; ++x)
                for (int y = r.top() + 1; y < r.bottom() - 1; ++y) {
                    const QColor c = image.pixelColor(int(x * dpr), int(y * dpr));
                    const bool ink = red ? (c.red() > 150 && c.green() < 120) : c.lightness() < 128;
                    if (ink) {
                        left = std::min(left, x - r.left());
                        right = std::max(right, x - r.left());
                    }
                }
            return std::pair<int, int>(left, right);
        };
        const auto right = inkColumns(g.cellRect(5, 1), false);
        const auto left = inkColumns(g.cellRect(4, 1), true);
        QVERIFY(right.second > 0 && left.second > 0); // ink drawn, red in the red cell
        QVERIFY(right.first > left.first);            // right-aligned text starts further right

        // bold draws more ink than normal
        auto inkCount = [&](StringGrid& grid, int c, int r) {
            const QImage img = grid.viewport()->grab().toImage();
            const QRect rect = grid.cellRect(c, r);
            int n = 0;
            for (int x = rect.left(); x < rect.right(); ++x)
                for (int y = rect.top(); y < rect.bottom(); ++y)
                    n += img.pixelColor(int(x * dpr), int(y * dpr)).lightness() < 128;
            return n;
        };
        g.setCell(1, 2, QStringLiteral("Netto-Summe"));
        g.setCell(3, 2, QStringLiteral("Netto-Summe"));
        g.setFontStyle(3, 2, StringGrid::Bold);
        QApplication::processEvents();
        QVERIFY(inkCount(g, 3, 2) > inkCount(g, 1, 2));
    }

    // A text wider than its cell shows its start, whatever the alignment: a header caption, an
    // amount, a word too wide to wrap. Cut at the left edge, "Gesamtpreis" read "esamtpreis" and
    // "15432000,00" read "432000,00". Painted into two columns too narrow for it, the text then
    // begins the same in both; cut at the left, each width shows a different piece of it.
    void textWiderThanItsCellKeepsItsStart_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("header") << 0 << QStringLiteral("Gesamtpreis\u00A0") << true;
        QTest::newRow("amount") << 1 << QStringLiteral("15432000,00") << false;
        QTest::newRow("word too wide to wrap") << 1 << QStringLiteral("Gesamtpreis") << true;
    }
    void textWiderThanItsCellKeepsItsStart()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(bool, multiLine);

        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSize(10);
        font.setBold(true);
        // The ink of the cell, one string of dark pixels per pixel column.
        auto paint = [&](double widthFactor) -> QStringList {
            StringGrid g;
            lineItems(g, 1);
            g.setFont(font);
            g.setFixedFont(font);
            g.setDefaultRowHeight(36);
            g.setMultiLineCells(multiLine);
            g.setFixedColor(Qt::white);
            g.setColAlignment(1, Qt::AlignRight);
            g.setCell(1, row, text);
            g.setColWidth(1, int(QFontMetrics(font, g.viewport()).horizontalAdvance(text) * widthFactor));
            g.resize(400, 200);
            g.show();
            if (!QTest::qWaitForWindowExposed(&g))
                return QStringList();
            const QImage image = g.viewport()->grab().toImage();
            const qreal dpr = image.devicePixelRatio();
            const QRect cell = g.cellRect(1, row);
            QStringList columns;
            for (int x = cell.left(); x < cell.right(); ++x) {
                QString ink;
                for (int y = cell.top(); y < cell.bottom(); ++y)
                    ink += image.pixelColor(int(x * dpr), int(y * dpr)).lightness() < 128 ? '#' : '.';
                columns << ink;
            }
            if (g.cell(1, row) != text) // only the painting adapts
                return QStringList();
            return columns;
        };
        const QStringList narrow = paint(0.5);
        const QStringList wider = paint(0.6);
        QVERIFY(!narrow.isEmpty() && !wider.isEmpty());
        QVERIFY(narrow.join(QString()).contains('#'));
        const int start = narrow.size() / 3; // the first letters, before any ellipsis
        QCOMPARE(narrow.mid(0, start), wider.mid(0, start));
    }

    void currentRowStates()
    {
        StringGrid g;
        lineItems(g, 3);
        g.resize(320, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy selected(&g, &StringGrid::cellSelected);
        QCOMPARE(g.row(), -1); // no item row current at start

        click(g, 2, 2);
        QCOMPARE(g.row(), 2);
        QCOMPARE(g.col(), 2);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0), QVariantList({2, 2}));

        // header and footer cannot be selected by the user
        click(g, 0, 0);
        click(g, 0, g.footerRow());
        QCOMPARE(g.row(), 2);
        QCOMPARE(selected.size(), 1);

        // code moves the selection off the item rows; no signal
        g.setRow(-1);
        QCOMPARE(g.row(), -1);
        g.setRow(99);
        QCOMPARE(g.row(), -1);
        QCOMPARE(selected.size(), 1);

        // a write into the "current row" while none is current changes nothing
        g.setCell(0, g.row(), QStringLiteral("x"));
        QCOMPARE(g.cell(0, g.footerRow()), QString());

        // the keyboard starts at the first item row and stays within the item rows
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.row(), 1);
        QTest::keyClick(&g, Qt::Key_End);
        QCOMPARE(g.row(), 3);
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.row(), 3);
        QTest::keyClick(&g, Qt::Key_Up);
        QCOMPARE(g.row(), 2);
        QCOMPARE(selected.size(), 5);

        // shrinking the grid below the current row leaves no current row
        g.setRowCount(2);
        QCOMPARE(g.row(), -1);
        // the spare-row idiom: code may make any row current
        g.setRow(1);
        QCOMPARE(g.row(), 1);
    }

    void doubleClickPopupHintAndValidation()
    {
        StringGrid g;
        lineItems(g, 3);
        g.setHint(QStringLiteral("Zum Bearbeiten der Zeilen auf rechte Maus-Taste Klicken"));
        QCOMPARE(g.toolTip(), g.hint());
        QMenu menu;
        menu.addAction(QStringLiteral("Zeile Löschen"));
        g.setPopupMenu(&menu);
        g.resize(320, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));

        QSignalSpy doubled(&g, &StringGrid::cellDoubleClicked);
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.cellRect(5, 3).center());
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(doubled.at(0), QVariantList({5, 3}));
        QCOMPARE(g.row(), 3);

        // right click: popup, the current row stays (unless rightClickSelect)
        const QPoint at = g.cellRect(1, 1).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, g.viewport()->mapToGlobal(at));
        QTest::mouseClick(g.viewport(), Qt::RightButton, Qt::NoModifier, at);
        QApplication::sendEvent(g.viewport(), &event);
        QTRY_VERIFY(menu.isVisible());
        menu.hide();
        QCOMPARE(g.row(), 3);
        g.setRightClickSelect(true);
        QTest::mouseClick(g.viewport(), Qt::RightButton, Qt::NoModifier, at);
        QCOMPARE(g.row(), 1);

        QSignalSpy validated(&g, &StringGrid::cellValidated);
        g.reportValidatedCell(5, 2);
        QCOMPARE(validated.size(), 1);
        QCOMPARE(validated.at(0), QVariantList({5, 2}));
    }

    void insertAndDeleteKeys()
    {
        StringGrid g;
        g.setColCount(3);
        g.setRowCount(4); // header, two rows, spare row
        g.setCell(0, 1, QStringLiteral("a"));
        g.setCell(0, 2, QStringLiteral("b"));
        g.setFocus();
        g.setRow(1);
        QTest::keyClick(&g, Qt::Key_Insert); // off by default
        QTest::keyClick(&g, Qt::Key_Delete);
        QCOMPARE(g.rowCount(), 4);

        g.setAllowInsertRow(true);
        g.setAllowDeleteRow(true);
        g.setCanDeleteRow([&g](int row) { return row != g.rowCount() - 1; }); // keep the spare row
        QSignalSpy inserted(&g, &StringGrid::rowInserted);
        QSignalSpy deleted(&g, &StringGrid::rowDeleted);
        QTest::keyClick(&g, Qt::Key_Insert);
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(g.cell(0, 1), QString());
        QCOMPARE(g.cell(0, 2), QStringLiteral("a"));
        QCOMPARE(inserted.size(), 1);
        QTest::keyClick(&g, Qt::Key_Delete);
        QCOMPARE(g.cell(0, 1), QStringLiteral("a"));
        QCOMPARE(deleted.size(), 1);
        g.setRow(g.rowCount() - 1);
        QTest::keyClick(&g, Qt::Key_Delete);
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(deleted.size(), 1);
    }

    void displayTextAndPrintSettings()
    {
        StringGrid g;
        g.setColCount(1);
        g.setRowCount(2);
        g.setCell(0, 1, QStringLiteral("a"));
        QCOMPARE(g.displayCell(0, 1), QStringLiteral("a"));
        g.setDisplayTextHandler([](int, int, const QString& s) { return s + QStringLiteral("!"); });
        QCOMPARE(g.displayCell(0, 1), QStringLiteral("a!"));
        g.setPrintTitle(QStringLiteral("Aufmass\u00a0-\u00a0Bau"));
        QCOMPARE(g.printTitle(), QStringLiteral("Aufmass\u00a0-\u00a0Bau"));
    }

    void stretchColumnTakesTheRest()
    {
        StringGrid g;
        g.setColCount(3);
        g.setColWidth(0, 90);
        g.setColWidth(2, 95);
        g.setStretchColumn(1);
        g.resize(600, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.colWidth(1), g.viewport()->width() - 185);
    }
};

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
