/*
 * Tests platform::ColumnListBox, a list widget with several columns that is filled through
 * addColumn and addItem. Each test builds a new list, sets up its columns and adds rows as string
 * lists. It then checks what the view's model returns, the texts kept for each item, the selection
 * and the itemClicked and itemDoubleClicked signals. Column settings are expected to outlive
 * clear(), and assign copies only items. The tests that simulate a user show the widget and wait
 * until it is exposed before sending mouse and key events to the viewport.
 */
#include "platform/columnlistbox.h"

#include <QSignalSpy>
#include <QApplication>
#include <QScrollBar>
#include <QtTest>

using platform::ColumnListBox;

namespace {
// Background colour of the text column, compared with the BackgroundRole data in columns().
const QColor kTextColumn(252, 249, 186);

// The bill-of-quantities position list of the main window.
void setUpPositionList(ColumnListBox& list)
{
    // Arguments are width, then an optional background colour and alignment. The invalid QColor()
    // means column 0 reports no background role at all.
    list.addColumn(45, QColor(), Qt::AlignRight);
    list.addColumn(235, kTextColumn);
    list.addColumn(100);
    // Columns of width 0 are expected to be hidden, so rows can hold texts that no visible column
    // shows.
    list.addColumn(0);
    list.addColumn(0);
}

// Centre of the row's first cell in viewport coordinates, which is where QTest mouse events have
// to be aimed.
QPoint centreOf(ColumnListBox& list, int item)
{
    return list.visualRect(list.model()->index(item, 0)).center();
}
} // namespace

class TestColumnListBox : public QObject {
    Q_OBJECT
private slots:
    void columns()
    {
        ColumnListBox list;
        setUpPositionList(list);
        // Two texts for five columns: cells past the given texts still get their column's
        // formatting.
        list.addItem({"01", "Erdarbeiten"});
        QCOMPARE(list.columnCount(), 5);
        QCOMPARE(list.columnWidth(0), 45);
        QCOMPARE(list.columnWidth(1), 235);
        QVERIFY(!list.isColumnHidden(2));
        QVERIFY(list.isColumnHidden(3));
        QVERIFY(list.isColumnHidden(4));
        const QModelIndex number = list.model()->index(0, 0);
        const QModelIndex text = list.model()->index(0, 1);
        QVERIFY(number.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        QVERIFY(!(text.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight));
        QCOMPARE(text.data(Qt::BackgroundRole).value<QColor>(), kTextColumn);
        QVERIFY(!number.data(Qt::BackgroundRole).isValid());
        QCOMPARE(text.data().toString(), QStringLiteral("Erdarbeiten"));

        // The column setup is expected to survive clear: column 3 stays hidden and column 1 keeps
        // 235.
        list.clear();
        list.addItem({"02"});
        QVERIFY(list.isColumnHidden(3));
        QCOMPARE(list.columnWidth(1), 235);
    }

    void itemsKeepAllTheirTexts()
    {
        ColumnListBox list;
        list.addColumn(100);
        list.addColumn(100);
        // Five texts for two columns: texts beyond the column count are still stored, as texts(0)
        // shows.
        list.addItem({"01", "Erdarbeiten", "12,00", "m³", "45,50"});
        list.addItem({"02"});
        list.addItem({});
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.texts(0), QStringList({"01", "Erdarbeiten", "12,00", "m³", "45,50"}));
        QCOMPARE(list.text(0, 4), QStringLiteral("45,50"));
        // A missing cell, or a row that does not exist (row 7 below), reads as an empty QString
        // instead of failing.
        QCOMPARE(list.text(1, 1), QString());
        QCOMPARE(list.texts(2), QStringList());
        QCOMPARE(list.text(7, 0), QString());
    }

    void removeClearAssign()
    {
        ColumnListBox source;
        source.addColumn(45);
        for (const char* n : {"01", "02", "03"})
            source.addItem({n, "Text"});

        ColumnListBox copy;
        copy.addColumn(100);
        copy.addItem({"alt"});
        // assign replaces copy's items ("alt" is gone and 3 rows come in), but copy keeps its own
        // width of 100 instead of source's 45.
        copy.assign(source);
        QCOMPARE(copy.count(), 3);
        QCOMPARE(copy.text(2, 0), QStringLiteral("03"));
        QCOMPARE(copy.columnWidth(0), 100);

        source.removeItem(1);
        // Index 5 lies past the end and is ignored, so the count only drops from 3 to 2.
        source.removeItem(5);
        QCOMPARE(source.count(), 2);
        QCOMPARE(source.text(1, 0), QStringLiteral("03"));
        // copy still has 3 rows after source lost one, so the items were not shared.
        QCOMPARE(copy.count(), 3);

        source.setItemIndex(1);
        source.clear();
        QCOMPARE(source.count(), 0);
        // clear also resets the current index to -1, although row 1 was current.
        QCOMPARE(source.itemIndex(), -1);
    }

    void singleSelection()
    {
        ColumnListBox list;
        list.addColumn(100);
        list.addItem({"a"});
        list.addItem({"b"});
        QCOMPARE(list.itemIndex(), -1);
        // Spy to show that selecting from code raises no itemClicked.
        QSignalSpy clicks(&list, &ColumnListBox::itemClicked);
        list.setItemIndex(1);
        QCOMPARE(list.itemIndex(), 1);
        QVERIFY(list.isSelected(1));
        QVERIFY(!list.isSelected(0));
        // In single selection mode, selecting row 0 drops row 1.
        list.setSelected(0, true);
        QVERIFY(list.isSelected(0));
        QVERIFY(!list.isSelected(1));
        list.setItemIndex(-1);
        QCOMPARE(list.itemIndex(), -1);
        QVERIFY(!list.isSelected(0));
        // itemClicked is kept for user actions: setItemIndex and setSelected raised none.
        QCOMPARE(clicks.count(), 0);
    }

    void multiSelection()
    {
        ColumnListBox list;
        list.addColumn(100);
        list.setMultiSelect(true);
        for (const char* t : {"a", "b", "c", "d"})
            list.addItem({t});
        list.setSelected(0, true);
        list.setSelected(2, true);
        list.setSelected(3, true);
        list.setSelected(3, false);
        QVERIFY(list.isSelected(0) && !list.isSelected(1) && list.isSelected(2) && !list.isSelected(3));

        // Rows are removed from last to first so that lower indices stay valid: removing 2, then
        // 0, leaves b and d.
        for (int i = list.count() - 1; i >= 0; --i) {
            if (list.isSelected(i))
                list.removeItem(i);
        }
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.text(0, 0), QStringLiteral("b"));
        QCOMPARE(list.text(1, 0), QStringLiteral("d"));
    }

    void userClicks()
    {
        ColumnListBox list;
        list.addColumn(100);
        list.addItem({"a"});
        list.addItem({"b"});
        list.resize(200, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicks(&list, &ColumnListBox::itemClicked);
        QSignalSpy doubleClicks(&list, &ColumnListBox::itemDoubleClicked);

        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, 1));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.takeFirst().at(0).toInt(), 1);
        QCOMPARE(list.itemIndex(), 1);

        // y = 190 lies below the two rows of the 200-pixel list, so the click hits no row and
        // raises no signal.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(50, 190));
        QCOMPARE(clicks.count(), 0);

        // Moving with the keyboard counts as a click: Up from row 1 reports row 0.
        QTest::keyClick(&list, Qt::Key_Up);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.takeFirst().at(0).toInt(), 0);
        QCOMPARE(list.itemIndex(), 0);

        // A real double click: press, release, double click, release.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, 1));
        // mouseDClick sends only the double-click event, so the click before it and the release
        // after it complete the sequence.
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, 1));
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centreOf(list, 1));
        QCOMPARE(doubleClicks.count(), 1);
        QCOMPARE(doubleClicks.takeFirst().at(0).toInt(), 1);
    }

    // A text of millions of characters (a damaged list file) is kept whole but shown and measured
    // only as far as a column can show it.
    void hugeTextsAreKeptWholeAndShownInPart()
    {
        ColumnListBox list;
        list.addColumn(60);
        const QString huge(2'000'000, QLatin1Char('x'));
        list.addItem({huge});
        QCOMPARE(list.texts(0).at(0).size(), huge.size());
        // The display text is cut to at most 4096 characters, while texts() above returned all
        // 2,000,000.
        QVERIFY(list.model()->index(0, 0).data().toString().size() <= 4096);
        // The column is not measured against the whole text.
        QVERIFY(list.columnWidth(0) < 100'000);
    }

    // A click into a column wider than the list picks the row and leaves the list where it was.
    void clicksDoNotScrollSideways()
    {
        ColumnListBox list;
        list.addColumn(60);
        list.addColumn(400);
        for (int i = 0; i < 30; ++i)
            list.addItem({QString::number(i), "Müller, Bau GmbH"});
        list.resize(200, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect second = list.visualRect(list.model()->index(1, 1));
        // x = 100 falls in column 1, which starts at 60 and runs 400 pixels, past the right edge
        // of the 200-pixel list.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(100, second.center().y()));
        QCOMPARE(list.itemIndex(), 1);
        // The extra 200 ms beyond the double-click interval gives any delayed scroll time to
        // happen before the check.
        QTest::qWait(QApplication::doubleClickInterval() + 200); // the view scrolls to a clicked cell late
        QCOMPARE(list.horizontalScrollBar()->value(), 0);
        // Rows still come into view.
        list.setItemIndex(29);
        // Row 29 lies below the 120-pixel viewport, so setItemIndex has to scroll vertically to
        // show it.
        QVERIFY(list.viewport()->rect().intersects(list.visualRect(list.model()->index(29, 0))));
        QCOMPARE(list.horizontalScrollBar()->value(), 0);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as one test.
QTEST_MAIN(TestColumnListBox)
#include "tst_columnlistbox.moc"
