// The grid model without a widget: its running column sums must always equal the column added up
// afresh, whatever happened to the rows in between.
#include "platform/gridmodel.h"

#include <QRandomGenerator>
#include <QtTest>

using platform::GridModel;

namespace {
// The column added up afresh in a new model holding the same texts.
double freshSum(const GridModel& model, int col, int from, int to)
{
    // Only the one column is copied, into a model that has never kept a running sum, so its
    // columnSum adds the texts up from scratch; that is the value the model under test must match.
    GridModel copy;
    copy.setColCount(model.colCount());
    copy.setRowCount(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r)
        copy.setCell(col, r, model.cell(col, r));
    return copy.columnSum(col, from, to);
}

QString amount(QRandomGenerator& random)
{
    // bounded(2000000) gives 0 to 1,999,999, so cents run from -200,000 to 1,799,999, that is from
    // -2000,00 to 17999,99.
    const qint64 cents = qint64(random.bounded(2000000)) - 200000;
    QString text = QString::number(cents / 100) + QLatin1Char(',') +
                   QStringLiteral("%1").arg(std::abs(cents % 100), 2, 10, QLatin1Char('0'));
    // Integer division loses the sign for amounts between -1,00 and 0: cents -5 gives 0 / 100 = 0
    // and "0,05", so the minus is put back as "-0,05"; cents -1234 already gives -12 and "-12,34".
    if (cents < 0 && cents > -100)
        text.prepend(QLatin1Char('-'));
    // Padded to ten characters with leading blanks, so the sums must also read cells that start
    // with spaces.
    return text.rightJustified(10, QLatin1Char(' '));
}
} // namespace

class TestGridModel : public QObject {
    Q_OBJECT
private slots:
    void sumsAreExactDecimals_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<double>("sum");
        // Comma is the decimal mark and point the thousands mark; 0,1 plus 0,2 must come out as
        // exactly 0.3, which adding the two binary doubles does not give.
        QTest::newRow("tenths") << QStringList{"0,1", "0,2"} << 0.3;
        QTest::newRow("thousands points and blanks") << QStringList{"1.234,50", "     25,00", ""} << 1259.5;
        QTest::newRow("texts skipped") << QStringList{"Netto-Summe:", "-", "12,5", "abc"} << 12.5;
        // A thousand half cents must total exactly 5.0, so no cell may add rounding drift.
        QTest::newRow("many half cents") << QStringList(1000, QStringLiteral("0,005")) << 5.0;
        // A cell written with an exponent still counts: 1e2 adds 100 to 0,5.
        QTest::newRow("exponent falls back") << QStringList{"1e2", "0,5"} << 100.5;
    }
    void sumsAreExactDecimals()
    {
        QFETCH(QStringList, cells);
        QFETCH(double, sum);
        GridModel model;
        model.setColCount(2);
        // Two extra rows frame the cells: row 0 as header and the last row as footer, both holding
        // values that must stay out of the sum over rows 1 to rowCount - 2.
        model.setRowCount(int(cells.size()) + 2);
        for (int i = 0; i < cells.size(); ++i)
            model.setCell(1, i + 1, cells.at(i));
        model.setCell(1, 0, QStringLiteral("999"));                      // header
        model.setCell(1, model.rowCount() - 1, QStringLiteral("777,77")); // footer
        QCOMPARE(model.columnSum(1, 1, model.rowCount() - 2), sum);
    }

    // Random appends, inserts, removals, edits, copies and clears against a fresh sum after every step.
    void runningSumFollowsEveryChange()
    {
        QRandomGenerator random(20261212);
        GridModel model;
        model.setColCount(3);
        model.setRowCount(2);
        // One fixed footer row, so the body is rows 1 to rowCount - 2 and new rows are inserted
        // before the footer at rows - 1.
        model.setFixedFooters(1);
        for (int step = 0; step < 3000; ++step) {
            const int rows = model.rowCount();
            // std::max keeps the bound of bounded() at 1 or more while the grid has only its two
            // rows; the row picked is then row 1.
            const int body = std::max(1, rows - 2);
            switch (random.bounded(8)) {
            case 0:
            // Appends take two of the eight cases, so the grid grows over the 3000 steps.
            case 1: {
                const int at = rows - 1;
                model.insertRows(at);
                model.setCell(2, at, amount(random));
                break;
            }
            // Removal only happens while a body row exists, so the first and last rows are never
            // removed.
            case 2: if (rows > 2) model.removeRows(1 + random.bounded(body)); break;
            case 3: model.setCell(2, 1 + random.bounded(body), amount(random)); break;
            case 4: model.copyRow(1 + random.bounded(body), 1 + random.bounded(body)); break;
            case 5: model.clearRows(1 + random.bounded(body)); break;
            // Writes the body's sum into the footer cell, as a total row would; the footer is
            // outside the range summed below, so the check also proves it is not counted.
            case 6: model.setCell(2, rows - 1, model.formatFloat(model.columnSum(2, 1, rows - 2))); break;
            case 7: { // a whole row at once, as a file is read
                const QString price = amount(random);
                // ends holds each cell's end offset in the joined text: "x" plus a ten-character
                // price gives ends 1, 1, 11, that is cells "x", empty and the price.
                const quint32 ends[] = {1, 1, quint32(1 + price.size())};
                model.setRowTexts(1 + random.bounded(body), QStringLiteral("x") + price, ends, 3);
                break;
            }
            }
            const int last = model.rowCount() - 2;
            // Checked after every step, so a change that leaves the running sum stale fails at the
            // very step that caused it.
            QCOMPARE(model.columnSum(2, 1, last), freshSum(model, 2, 1, last));
        }
        // Cutting the grid to three rows leaves row 1 as the only body row; its sum must still
        // match a fresh one.
        model.setRowCount(3);
        QCOMPARE(model.columnSum(2, 1, 1), freshSum(model, 2, 1, 1));
        model.clear();
        // clear keeps the rows, so the column is summed over all of them, header and footer
        // included, and must be zero.
        QCOMPARE(model.columnSum(2, 0, model.rowCount() - 1), 0.0);
    }

    // Texts written column by column, over each other and from the row itself read back whole.
    void rowTextsStayApart()
    {
        GridModel model;
        model.setColCount(4);
        model.setCell(0, 1, QStringLiteral("Pos"));
        model.setCell(1, 1, QStringLiteral("Mauerwerk"));
        model.setCell(3, 1, QStringLiteral("m²"));
        // The source view lies in the row being rewritten, so setCell must have read it before the
        // row's texts are moved or replaced.
        model.setCell(2, 1, model.cellView(1, 1)); // a view into the same row
        model.setCell(3, 1, model.cellView(3, 1).left(1));
        // An empty text clears column 0, which then reads back as a null QString.
        model.setCell(0, 1, QString());
        // Compacting the row's storage must not change what any cell reads back.
        model.squeeze();
        QCOMPARE(model.rowTexts(1), (QStringList{QString(), "Mauerwerk", "Mauerwerk", "m"}));
        // mid(5) of "Mauerwerk" is "werk", again taken from a view into the row being written.
        model.setCell(1, 1, model.cellView(2, 1).mid(5));
        QCOMPARE(model.rowTexts(1), (QStringList{QString(), "werk", "Mauerwerk", "m"}));
    }

    // A whole row set at once reads back as set cell by cell, without its trailing empty columns.
    void wholeRowsReadBackAsCells()
    {
        GridModel model;
        model.setColCount(4);
        model.setCell(3, 1, QStringLiteral("alt"));
        // End offsets into "PosMauerwerk": 0 to 3 is "Pos", 3 to 3 empty, 3 to 12 "Mauerwerk", 12
        // to 12 empty, which also replaces the "alt" set before in column 3.
        const quint32 ends[] = {3, 3, 12, 12};
        model.setRowTexts(1, QStringLiteral("PosMauerwerk"), ends, 4);
        QCOMPARE(model.rowTexts(1), (QStringList{"Pos", QString(), "Mauerwerk", QString()}));
        QVERIFY(model.rowHasTexts(1));
        const GridModel::PackedTexts packed = model.packedTexts(1);
        // The packed form keeps three cells: the empty second column between texts stays, the
        // empty fourth at the end is dropped.
        QCOMPARE(packed.count, 3);
        QCOMPARE(packed.texts, QStringView(u"PosMauerwerk"));
        // Zero cells and a null end array empty the whole row.
        model.setRowTexts(1, QString(), nullptr, 0);
        QVERIFY(!model.rowHasTexts(1));

        // Sums forgotten before many rows are filled are added up afresh when asked for.
        model.setCell(2, 3, QStringLiteral("1,50"));
        QCOMPARE(model.columnSum(2, 0, 4), 1.5);
        // Once forgotten, the sums are not kept up while rows are set; the next columnSum must add
        // up afresh, 1,50 + 10,25 = 11.75, and 10.25 after row 3 is emptied.
        model.forgetColumnSums();
        const quint32 priceEnds[] = {0, 0, 5};
        model.setRowTexts(2, QStringLiteral("10,25"), priceEnds, 3);
        QCOMPARE(model.columnSum(2, 0, 4), 11.75);
        model.setCell(2, 3, QString());
        QCOMPARE(model.columnSum(2, 0, 4), 10.25);
    }

    // The revision changes with every text and with the number of rows or columns, and only then.
    void textRevisionFollowsTexts_data()
    {
        // Same text, colours, fonts and row heights must leave the revision alone; new texts,
        // inserted rows, whole rows, clearing and a new column count must move it.
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("counts");
        QTest::newRow("same text again") << 0 << false;
        QTest::newRow("another text") << 1 << true;
        QTest::newRow("colour and font") << 2 << false;
        QTest::newRow("row height") << 3 << false;
        QTest::newRow("inserted row") << 4 << true;
        QTest::newRow("whole row") << 5 << true;
        QTest::newRow("cleared") << 6 << true;
        QTest::newRow("more columns") << 7 << true;
    }
    void textRevisionFollowsTexts()
    {
        QFETCH(int, change);
        QFETCH(bool, counts);
        GridModel model;
        model.setColCount(3);
        model.setCell(1, 1, QStringLiteral("a"));
        // Read after the first text is set, so only the change made by the chosen case is
        // measured.
        const quint64 before = model.textRevision();
        switch (change) {
        case 0: model.setCell(1, 1, QStringLiteral("a")); break;
        case 1: model.setCell(1, 1, QStringLiteral("b")); break;
        case 2:
            model.setCellColor(1, 1, Qt::yellow);
            model.setFontStyle(1, 1, GridModel::Bold);
            break;
        case 3: model.setRowHeight(1, 40); break;
        case 4: model.insertRows(1); break;
        case 5: {
            const quint32 end = 1;
            // A single one-character cell, end offset 1, set as a whole row.
            model.setRowTexts(2, QStringLiteral("x"), &end, 1);
            break;
        }
        case 6: model.clear(); break;
        case 7: model.setColCount(4); break;
        }
        QCOMPARE(model.textRevision() != before, counts);
    }

    // Emptied, short and long grids keep their rows and own heights; texts, styles and sums go.
    void clearKeepsTheShape_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("short") << 50;
        QTest::newRow("long") << 20000;
    }
    void clearKeepsTheShape()
    {
        QFETCH(int, rows);
        GridModel model;
        model.setColCount(14); // beyond the columns a row keeps in itself
        model.setRowCount(rows);
        // Every seventh row from row 0 gets a text in the last column, a colour and its own height
        // of 30 to 34.
        for (int r = 0; r < rows; r += 7) {
            model.setCell(13, r, QStringLiteral("12,50"));
            model.setCellColor(2, r, Qt::red);
            model.setRowHeight(r, 30 + r % 5);
        }
        // (rows + 6) / 7 counts rows 0, 7, 14 and so on below rows: 50 rows give 8 of them and
        // 100.0, 20,000 rows give 2,858 and 35,725.0.
        QCOMPARE(model.columnSum(13, 0, rows - 1), 12.5 * ((rows + 6) / 7));
        model.clear();
        QCOMPARE(model.rowCount(), rows);
        for (int r = 0; r < rows; ++r) {
            QVERIFY(!model.rowHasTexts(r));
            QCOMPARE(model.cellColor(2, r), QColor());
            // Rows given their own height keep it through clear; all others still read the default
            // height.
            QCOMPARE(model.rowHeight(r), r % 7 == 0 ? 30 + r % 5 : model.defaultRowHeight());
        }
        QCOMPARE(model.columnSum(13, 0, rows - 1), 0.0);
        // After clear the sum starts again from nothing and follows a new text.
        model.setCell(13, 1, QStringLiteral("1,25"));
        QCOMPARE(model.columnSum(13, 0, rows - 1), 1.25);
        QCOMPARE(model.cell(13, 1), QStringLiteral("1,25"));
    }

    // Fresh rows filled apart from the grid become its rows in one step: as if it was cleared,
    // given their count and each row set; the rows kept keep their heights, the sums follow.
    void freshRowsReplaceTheRows_data()
    {
        QTest::addColumn<int>("freshRows");
        QTest::newRow("as many") << 6;
        QTest::newRow("fewer") << 3;
        QTest::newRow("more") << 9;
    }
    void freshRowsReplaceTheRows()
    {
        QFETCH(int, freshRows);
        GridModel model;
        model.setColCount(3);
        model.setRowCount(6);
        for (int r = 0; r < 6; ++r)
            model.setCell(2, r, QStringLiteral("1,00"));
        model.setCellColor(1, 2, Qt::red);
        model.setRowHeight(2, 40);
        model.setRowHeight(5, 50);
        QCOMPARE(model.columnSum(2, 0, 5), 6.0);

        // A stand-alone block of freshRows rows of three columns, filled apart from the model
        // before it is handed over.
        GridModel::FreshRows fresh(freshRows, 3);
        // Ends 1, 1, 5 over "x2,50" give the cells "x", empty and "2,50".
        const quint32 ends[] = {1, 1, 5};
        fresh.setRowTexts(1, QStringLiteral("x2,50"), ends, 3);
        fresh.setRowTexts(freshRows, QStringLiteral("außen"), ends, 1); // outside: ignored
        const quint64 revision = model.textRevision();
        // The model takes the rows over; it then reads as if cleared, set to freshRows rows and
        // filled row by row, so colours go while heights of rows that still exist stay.
        QVERIFY(model.takeFreshRows(std::move(fresh)));
        QVERIFY(model.textRevision() != revision);
        QCOMPARE(model.rowCount(), freshRows);
        QCOMPARE(model.rowTexts(1), (QStringList{QStringLiteral("x"), QString(), QStringLiteral("2,50")}));
        QVERIFY(!model.rowHasTexts(0) && !model.rowHasTexts(2));
        QCOMPARE(model.cellColor(1, 2), QColor());
        QCOMPARE(model.rowHeight(2), 40);
        // Row 5 exists with six or nine fresh rows and keeps its 50; with three rows the test
        // expects 0 for it.
        QCOMPARE(model.rowHeight(5), freshRows > 5 ? 50 : 0);
        QCOMPARE(model.hasOwnRowHeights(), true);
        // Only row 1 holds an amount now, so the six old 1,00 amounts are gone from the sum.
        QCOMPARE(model.columnSum(2, 0, freshRows - 1), 2.5);

        GridModel::FreshRows otherColumns(freshRows, 4);
        // A block whose column count differs from the model's is refused, and the model keeps the
        // rows it had.
        QVERIFY(!model.takeFreshRows(std::move(otherColumns)));
        QCOMPARE(model.rowTexts(1).value(2), QStringLiteral("2,50"));
    }

    void shrinkingColumnsDropsTheirSums()
    {
        GridModel model;
        model.setColCount(3);
        model.setCell(2, 1, QStringLiteral("5,00"));
        QCOMPARE(model.columnSum(2, 0, 4), 5.0);
        // Dropping column 2 and adding it back must forget its old 5,00, so the new column starts
        // its sum at zero.
        model.setColCount(2);
        model.setColCount(3);
        QCOMPARE(model.columnSum(2, 0, 4), 0.0);
        model.setCell(2, 2, QStringLiteral("1,25"));
        QCOMPARE(model.columnSum(2, 0, 4), 1.25);
    }
};

QTEST_MAIN(TestGridModel)
#include "tst_gridmodel.moc"
