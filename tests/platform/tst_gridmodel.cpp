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
    GridModel copy;
    copy.setColCount(model.colCount());
    copy.setRowCount(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r)
        copy.setCell(col, r, model.cell(col, r));
    return copy.columnSum(col, from, to);
}

QString amount(QRandomGenerator& random)
{
    const qint64 cents = qint64(random.bounded(2000000)) - 200000;
    QString text = QString::number(cents / 100) + QLatin1Char(',') +
                   QStringLiteral("%1").arg(std::abs(cents % 100), 2, 10, QLatin1Char('0'));
    if (cents < 0 && cents > -100)
        text.prepend(QLatin1Char('-'));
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
        QTest::newRow("tenths") << QStringList{"0,1", "0,2"} << 0.3;
        QTest::newRow("thousands points and blanks") << QStringList{"1.234,50", "     25,00", ""} << 1259.5;
        QTest::newRow("texts skipped") << QStringList{"Netto-Summe:", "-", "12,5", "abc"} << 12.5;
        QTest::newRow("many half cents") << QStringList(1000, QStringLiteral("0,005")) << 5.0;
        QTest::newRow("exponent falls back") << QStringList{"1e2", "0,5"} << 100.5;
    }
    void sumsAreExactDecimals()
    {
        QFETCH(QStringList, cells);
        QFETCH(double, sum);
        GridModel model;
        model.setColCount(2);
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
        model.setFixedFooters(1);
        for (int step = 0; step < 3000; ++step) {
            const int rows = model.rowCount();
            const int body = std::max(1, rows - 2);
            switch (random.bounded(7)) {
            case 0:
            case 1: {
                const int at = rows - 1;
                model.insertRows(at);
                model.setCell(2, at, amount(random));
                break;
            }
            case 2: if (rows > 2) model.removeRows(1 + random.bounded(body)); break;
            case 3: model.setCell(2, 1 + random.bounded(body), amount(random)); break;
            case 4: model.copyRow(1 + random.bounded(body), 1 + random.bounded(body)); break;
            case 5: model.clearRows(1 + random.bounded(body)); break;
            case 6: model.setCell(2, rows - 1, model.formatFloat(model.columnSum(2, 1, rows - 2))); break;
            }
            const int last = model.rowCount() - 2;
            QCOMPARE(model.columnSum(2, 1, last), freshSum(model, 2, 1, last));
        }
        model.setRowCount(3);
        QCOMPARE(model.columnSum(2, 1, 1), freshSum(model, 2, 1, 1));
        model.clear();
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
        model.setCell(2, 1, model.cellView(1, 1)); // a view into the same row
        model.setCell(3, 1, model.cellView(3, 1).left(1));
        model.setCell(0, 1, QString());
        model.squeeze();
        QCOMPARE(model.rowTexts(1), (QStringList{QString(), "Mauerwerk", "Mauerwerk", "m"}));
        model.setCell(1, 1, model.cellView(2, 1).mid(5));
        QCOMPARE(model.rowTexts(1), (QStringList{QString(), "werk", "Mauerwerk", "m"}));
    }

    void shrinkingColumnsDropsTheirSums()
    {
        GridModel model;
        model.setColCount(3);
        model.setCell(2, 1, QStringLiteral("5,00"));
        QCOMPARE(model.columnSum(2, 0, 4), 5.0);
        model.setColCount(2);
        model.setColCount(3);
        QCOMPARE(model.columnSum(2, 0, 4), 0.0);
        model.setCell(2, 2, QStringLiteral("1,25"));
        QCOMPARE(model.columnSum(2, 0, 4), 1.25);
    }
};

QTEST_MAIN(TestGridModel)
#include "tst_gridmodel.moc"
