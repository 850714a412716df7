/*
 * Qt tests for the line-item page of `kontavo`, where each row of a StringGrid is one item. Row 0
 * is the header, the last row is a footer with the net sum in column 5, and item rows sit between
 * them. The first tests call the free rule functions directly: lineTotal, lineTotalTriggered,
 * priceExitAction with entryMode, and einRow, delRow and hinzuRow on a standalone grid. The page
 * tests use a Fixture that shows the whole window set on TabSheet2 with the currency "Euro". They
 * type into the entry fields, call the exit and click handlers, and check rows, footer, buttons,
 * colours and focus. The entry mode (normal, insert or edit) decides what leaving the price field
 * does.
 */
#include "platform/fields.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/floatedit.h"
#include "platform/stringgrid.h"
#include "testsupport.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/lineitems.h"
#include "workbench/lvausw.h"
#include "workbench/lvausw2.h"
#include "workbench/r_rech.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using workbench::EntryMode;
using workbench::PriceExit;
// Registered so the enum values can travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(EntryMode)
Q_DECLARE_METATYPE(PriceExit)

namespace {

// Pads the grid's header texts, as the expected headers show.
const QChar nbsp(0x00A0);
// The background expected on a field entered for typing: the position field after an append and
// the unit box on entry.
const QColor yellowish(255, 255, 128);

// The main window with all its siblings, shown on the page "Rechnung", company currency "Euro".
struct Fixture {
    testsupport::ProgramFolder folder;
    Tkontavo* w = nullptr;

    // The setup order matters: lbl.dat is written before the windows are created, and the page and
    // currency are set after. The message record is cleared last.
    Fixture()
    {
        folder.writeLines("lbl.dat", {"Zahlbar sofort."});
        workbench::createWindows();
        w = kontavo;
        w->show();
        w->activateWindow();
        w->PageControl1->setCurrentWidget(w->TabSheet2);
        benutzer->ben_cb_waehrung->setCurrentText("Euro");
        platform::MessageBox::clear();
    }
    ~Fixture()
    {
        w->hide();
        workbench::destroyWindows();
    }

    // Types a line and leaves the price field the way the handler sees it.
    void type(const QString& pos, const QString& text, const QString& qty, const QString& unit, const QString& price)
    {
        w->ed_pos->setText(pos);
        w->ed_artikel->setText(text);
        w->ed_anzahl->setText(qty);
        w->cb_einh->setText(unit);
        w->ed_epreis->setText(price);
    }
    // Types a line with unit "m" and the text "Text <pos>", then runs the price-exit handler. In
    // normal mode this appends the row when its total is not zero.
    void append(const QString& pos, const QString& qty, const QString& price)
    {
        type(pos, "Text " + pos, qty, "m", price);
        w->ed_epreisExit();
    }

    platform::StringGrid& grid() { return *w->asg1_grid; }
    // Item positions only: the loop skips header row 0 and the footer row. With five rows, rows 1
    // to 3 are read.
    QStringList itemPositions()
    {
        QStringList list;
        for (int r = 1; r < grid().rowCount() - 1; ++r)
            list << grid().cell(0, r);
        return list;
    }
    // The footer is always the grid's last row.
    QStringList footer() { return grid().rowTexts(grid().rowCount() - 1); }
};

// Footer texts: the label in column 1, the currency in column 3 and the sum in column 5.
QStringList footerWith(const QString& sum) { return {"", "Netto-Summe:", "", "Euro", "", sum}; }

// A standalone grid whose rows hold one text each in column 0.
QStringList column0(const platform::StringGrid& g)
{
    QStringList list;
    for (int r = 0; r < g.rowCount(); ++r)
        list << g.cell(0, r);
    return list;
}

// Runs action and tells whether it showed `expected` modally (which is then closed again).
bool showsModal(QWidget* expected, const std::function<void()>& action)
{
    QWidget* shown = nullptr;
    testsupport::onNextModal(
        [&shown](QWidget* modal) {
            shown = modal;
            qobject_cast<QDialog*>(modal)->reject();
        },
        300);
    action();
    if (!shown)
        QTest::qWait(400); // let the watcher expire before the captured variable goes
    return shown == expected;
}

} // namespace

class TestLineItems : public QObject {
    Q_OBJECT
private slots:
    // --- rules ---

    void lineTotal_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("total");
        QTest::newRow("2,00 x 12,50") << "2,00" << "12,50" << "     25,00";
        QTest::newRow("rounded to the cent") << "3" << "0,333" << "      1,00";
        QTest::newRow("negative quantity") << "-2,00" << "5,00" << "    -10,00";
        // 12500000,00 has eleven characters, so it is written in full with no padding.
        QTest::newRow("wider than ten") << "1000000" << "12,5" << "12500000,00";
        // The point groups thousands, so "1.250,00" reads as 1250.
        QTest::newRow("thousands points") << "1" << "1.250,00" << "   1250,00";
        // Exact half cents round away from zero, whatever the double of the product would be.
        QTest::newRow("2,5 x 12,33 = 30,825") << "2,5" << "12,33" << "     30,83";
        QTest::newRow("1,5 x 0,01 = 0,015") << "1,5" << "0,01" << "      0,02";
        QTest::newRow("0,5 x 4,05 = 2,025") << "0,5" << "4,05" << "      2,03";
        // -2,5 x 12,33 = -30,825, which rounds away from zero to -30,83.
        QTest::newRow("-2,5 x 12,33") << "-2,5" << "12,33" << "    -30,83";
        // Twelve integer digits are the most accepted; the thirteen-digit row below gets no total.
        QTest::newRow("twelve digits") << "1" << "999.999.999.999,99" << "999999999999,99";
        // No amount (yet): no total.
        QTest::newRow("exponent") << "1,5E3" << "2" << "-";
        QTest::newRow("no number") << "abc" << "1,00" << "-";
        QTest::newRow("empty") << "2,00" << "" << "-";
        QTest::newRow("incomplete 1.") << "2,00" << "1." << "-";
        QTest::newRow("point in a group of one") << "2,00" << "12.5" << "-";
        QTest::newRow("thirteen digits") << "1" << "1234567890123" << "-";
        QTest::newRow("1e308") << "1" << "1e308" << "-";
    }
    void lineTotal()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, total);
        QCOMPARE(workbench::lineTotal(quantity, price).value_or(QStringLiteral("-")), total);
    }

    // A total is computed only for a price above zero, with at least one digit before any comma.
    void lineTotalTrigger_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("computes");
        QTest::newRow("12,50") << "12,50" << true;
        QTest::newRow("0,01") << "0,01" << true;
        QTest::newRow("9") << "9" << true;
        QTest::newRow("0,00") << "0,00" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("negative") << "-5,00" << false;
        QTest::newRow("leading comma") << ",5" << false;
        QTest::newRow("0, while typing") << "0," << false;
    }
    void lineTotalTrigger()
    {
        QFETCH(QString, price);
        QFETCH(bool, computes);
        QCOMPARE(workbench::lineTotalTriggered(price), computes);
    }

    // entryMode combines the insert and save flags. Normal mode appends any non-zero total,
    // negative ones too. Insert mode never acts on leaving. Edit mode recomputes. A total of
    // "0,00" never does anything.
    void leavingThePrice_data()
    {
        QTest::addColumn<bool>("insertOn");
        QTest::addColumn<bool>("saveOn");
        QTest::addColumn<QString>("total");
        QTest::addColumn<PriceExit>("action");
        QTest::newRow("normal appends") << false << false << "25,00" << PriceExit::Append;
        QTest::newRow("normal, negative total appends") << false << false << "-5,00" << PriceExit::Append;
        QTest::newRow("normal, zero total") << false << false << "0,00" << PriceExit::Nothing;
        QTest::newRow("insert") << true << false << "25,00" << PriceExit::Nothing;
        QTest::newRow("edit recomputes") << false << true << "25,00" << PriceExit::Recompute;
        QTest::newRow("edit, zero total") << false << true << "0,00" << PriceExit::Nothing;
    }
    void leavingThePrice()
    {
        QFETCH(bool, insertOn);
        QFETCH(bool, saveOn);
        QFETCH(QString, total);
        QFETCH(PriceExit, action);
        QCOMPARE(workbench::priceExitAction(total, workbench::entryMode(insertOn, saveOn)), action);
    }

    void rowOperations_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("arg");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("current");
        // Start: H A B F (4 rows), no current row.
        QTest::newRow("EinRow with the row count") << "ein" << 4 << QStringList{"H", "A", "B", "F", ""} << -1;
        QTest::newRow("EinRow with 1") << "ein" << 1 << QStringList{"H", "A", "B", "F", ""} << -1;
        QTest::newRow("DelRow inside") << "del" << 1 << QStringList{"H", "B", "F"} << -1;
        QTest::newRow("DelRow last row") << "del" << 3 << QStringList{"H", "A", "B"} << -1;
        QTest::newRow("DelRow row count") << "del" << 4 << QStringList{"H", "A", "B"} << -1;
        QTest::newRow("DelRow no row") << "del" << -1 << QStringList{"H", "A", "B", "F"} << -1;
        QTest::newRow("hinzuRow inside") << "hinzu" << 2 << QStringList{"H", "A", "B", "B", "F"} << 2;
        QTest::newRow("hinzuRow last row") << "hinzu" << 3 << QStringList{"H", "A", "B", "F", "F"} << 3;
        QTest::newRow("hinzuRow row count") << "hinzu" << 4 << QStringList{"H", "A", "B", "F", ""} << 4;
        QTest::newRow("hinzuRow no row") << "hinzu" << -1 << QStringList{"H", "A", "B", "F"} << -1;
    }
    void rowOperations()
    {
        QFETCH(QString, op);
        QFETCH(int, arg);
        QFETCH(QStringList, rows);
        QFETCH(int, current);
        platform::StringGrid g;
        g.setColCount(6);
        g.setRowCount(4);
        // One fixed footer row, so F is the footer the operations see.
        g.setFixedFooters(1);
        for (int r = 0; r < 4; ++r)
            g.setCell(0, r, QStringList{"H", "A", "B", "F"}[r]);
        // Only B's total (column 5, row 2) is bold. The check below expects every row reading "B"
        // to be bold, including both copies after hinzuRow at 2.
        g.setFontStyle(5, 2, platform::StringGrid::Bold);
        if (op == "ein")
            workbench::einRow(g, arg);
        else if (op == "del")
            workbench::delRow(arg, g);
        else
            workbench::hinzuRow(arg, g);
        QCOMPARE(column0(g), rows);
        QCOMPARE(g.row(), current);
        // The bold total of line B travels with it.
        for (int r = 0; r < g.rowCount(); ++r)
            QCOMPARE(bool(g.fontStyle(5, r) & platform::StringGrid::Bold), g.cell(0, r) == "B");
    }

    // --- the page ---

    void pageIsBuilt()
    {
        Fixture f;
        Tkontavo& w = *f.w;
        const QStringList captions = {"LV-Position:", "LV-Text:", "Anzahl:", "Einheit:", "Einzelpreis:", "Gesamtpreis:"};
        const char* labels[] = {"lbl_pos", "lbl_artikel", "lbl_anzahl", "lbl_einh", "lbl_epreis", "lbl_gpreis"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w.TabSheet2->findChild<QLabel*>(labels[i])->text(), captions[i]);
        QCOMPARE(platform::typingLimit(w.ed_pos), 14);
        QCOMPARE(platform::typingLimit(w.ed_artikel), 52);
        for (platform::FloatEdit* e : {w.ed_anzahl, w.ed_epreis, w.ed_gpreis})
            QCOMPARE(e->text(), QStringLiteral("0,00"));
        QCOMPARE(w.cb_einh->items(), (QStringList{"ccm", "cm", "kg", "lfdm", "Liter", "m", "m²", "m³", "Pack", "qm",
                                                  "Rolle", "Sack", "Stück", "to"}));
        // The insert and save buttons start hidden and disabled. The edit button is visible but
        // disabled until a row is clicked.
        QVERIFY(w.btn_eintrag->isHidden() && !w.btn_eintrag->isEnabled());
        QVERIFY(w.btn_eintrag_save->isHidden() && !w.btn_eintrag_save->isEnabled());
        QVERIFY(!w.btn_eintrag_bearb->isHidden() && !w.btn_eintrag_bearb->isEnabled());
        QCOMPARE(w.btn_eintrag->text(), QStringLiteral("Eintrag übernehmen"));
        QCOMPARE(w.btn_eintrag_bearb->text(), QStringLiteral("Eintrag bearbeiten"));

        platform::StringGrid& g = f.grid();
        QCOMPARE(g.colCount(), 6);
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(g.footerRow(), 1);
        const QStringList headers = {QString(2, nbsp) + "Position", nbsp + QString("Leistungsbeschreibung"),
                                     "Anzahl" + QString(nbsp), nbsp + QString("Einheit") + nbsp,
                                     "Einzelpreis" + QString(nbsp), "Gesamtpreis" + QString(nbsp)};
        QCOMPARE(g.rowTexts(0), headers);
        const Qt::Alignment right = Qt::AlignRight, left = Qt::AlignLeft;
        const Qt::Alignment aligns[] = {left, left, right, left, right, right};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(g.colAlignment(c), aligns[c]);
        QCOMPARE(g.colWidth(0), 90);
        QCOMPARE(g.colWidth(5), 89);
        QCOMPARE(g.stretchColumn(), 1);
        QCOMPARE(g.defaultRowHeight(), 36);
        QCOMPARE(g.floatFormat(), QStringLiteral("%.2f"));
        QVERIFY(g.multiLineCells());
        QCOMPARE(g.fixedColor(), QColor(216, 233, 216));
        QCOMPARE(g.hint(), QStringLiteral("Zum Bearbeiten der Zeilen auf rechte Maus-Taste Klicken"));
        QStringList commands;
        for (QAction* a : g.popupMenu()->actions())
            commands << a->text();
        QCOMPARE(commands, (QStringList{"Leere Zeile einfügen", "Leere Zeile hinzufügen", "Zeile Löschen",
                                        "LV Hauptposition einfügen", "In Leere Zeile ein Eintrag zufügen"}));

        // Showing the page selects the first unit.
        w.cb_einh->setText("kg");
        w.PageControl1->setCurrentWidget(w.TabSheet3);
        w.PageControl1->setCurrentWidget(w.TabSheet2);
        QCOMPARE(w.cb_einh->text(), QStringLiteral("ccm"));
    }

    // Leaving the price field with a non-zero total appends the line above the footer and updates
    // the sum. Giving the focus to another window does not count as leaving.
    void leavingThePriceFieldAppendsAboveTheFooter()
    {
        Fixture f;
        Tkontavo& w = *f.w;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        f.type("01.001", "Mauerwerk", "2,00", "Stück", "12,50");
        // 2,00 x 12,50 = 25,00, computed while typing, before anything is appended.
        QCOMPARE(w.ed_gpreis->text(), QStringLiteral("25,00"));
        w.ed_epreis->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_epreis));
        {
            // Another window taking the focus is no leaving of the field.
            QLineEdit other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            other.setFocus();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&other));
            QCOMPARE(f.grid().rowCount(), 2);
        }
        // Returning to the window gives the focus back to the price field. Only moving the focus
        // inside the window then triggers the append.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_epreis));
        w.ed_gpreis->setFocus(); // the focus leaves the price field

        QCOMPARE(f.grid().rowCount(), 3);
        QCOMPARE(f.grid().rowTexts(1), (QStringList{"01.001", "Mauerwerk", "2,00", "Stück", "12,50", "25,00"}));
        QVERIFY(f.grid().fontStyle(5, 1) & platform::StringGrid::Bold);
        QCOMPARE(f.footer(), footerWith("25,00"));
        // After the append no row is current, so the next typed line is appended again rather than
        // written over a row.
        QCOMPARE(f.grid().row(), -1);
        // Position and description stay, the amounts are reset, the focus is on the position.
        QCOMPARE(w.ed_pos->text(), QStringLiteral("01.001"));
        QCOMPARE(w.ed_artikel->text(), QStringLiteral("Mauerwerk"));
        QCOMPARE(w.ed_anzahl->text(), QStringLiteral("0,00"));
        QCOMPARE(w.cb_einh->text(), QString());
        QCOMPARE(w.ed_epreis->text(), QStringLiteral("0,00"));
        QCOMPARE(w.ed_gpreis->text(), QStringLiteral("0,00"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_pos));
        QCOMPARE(platform::backgroundColor(w.ed_pos), yellowish);

        // 25,00 + 4,50 gives the footer sum 29,50.
        f.append("01.002", "1,00", "4,50");
        QCOMPARE(f.itemPositions(), (QStringList{"01.001", "01.002"}));
        QCOMPARE(f.footer(), footerWith("29,50"));

        // Leaving with a total of "0,00" appends nothing.
        f.append("01.003", "0,00", "7,00");
        f.append("01.004", "3,00", "0,00");
        QCOMPARE(f.grid().rowCount(), 4);
        QVERIFY(platform::MessageBox::asked().empty());

        // Many lines: each one appended is seen, not left under the footer row.
        for (int i = 5; i < 40; ++i) {
            // The positions run from 01.005 to 01.039, with the number padded to three digits.
            f.append(QStringLiteral("01.%1").arg(i, 3, 10, QLatin1Char('0')), "1,00", "1,00");
            const int last = f.grid().rowCount() - 2;
            const QRect line = f.grid().cellRect(0, last);
            const QRect footer = f.grid().cellRect(0, f.grid().rowCount() - 1);
            // Each new last item row must be fully above the footer row, which means the grid
            // scrolled it into view.
            QVERIFY(!line.isEmpty() && line.bottom() < footer.top());
        }
    }

    // A price that does not sort after "0,00" computes no total and leaves none from an earlier
    // price, so the line is not appended with a total that does not belong to it.
    void priceWithoutTotal_data()
    {
        QTest::addColumn<QString>("price");
        QTest::newRow("negative") << "-5,00";
        QTest::newRow("zero") << "0,00";
        QTest::newRow("minus while typing") << "-";
    }
    void priceWithoutTotal()
    {
        QFETCH(QString, price);
        Fixture f;
        Tkontavo& w = *f.w;
        f.type("1", "x", "2,00", "m", "10,00");
        QCOMPARE(w.ed_gpreis->text(), QStringLiteral("20,00"));
        static_cast<QLineEdit*>(w.ed_epreis)->setText(price); // as typed
        QCOMPARE(w.ed_gpreis->text(), QStringLiteral("0,00"));
        w.ed_anzahl->setText("3,00");
        QCOMPARE(w.ed_gpreis->text(), QStringLiteral("0,00"));
        // With no total left, leaving the price appends nothing and shows no message.
        w.ed_epreisExit();
        QCOMPARE(f.grid().rowCount(), 2);
        QVERIFY(platform::MessageBox::asked().empty());
    }

    // While typing, a quantity that is no number shows no message and leaves the total.
    void quantityThatIsNoNumberStopsTheTotal()
    {
        Fixture f;
        Tkontavo& w = *f.w;
        f.type("1", "x", "2,00", "m", "10,00");
        static_cast<QLineEdit*>(w.ed_anzahl)->setText("2x"); // as typed, not yet re-formatted
        QVERIFY(platform::MessageBox::asked().empty());
        // The earlier total of 20,00 stays as it was while the quantity is no number.
        QCOMPARE(w.ed_gpreis->text(), QStringLiteral("20,00"));
        QCOMPARE(w.ed_anzahl->text(), QStringLiteral("2x"));
        // Leaving the price with the quantity still no number appends nothing.
        w.ed_epreisExit();
        QCOMPARE(f.grid().rowCount(), 2);
    }

    // Three lines give 25 + 1 + 4,50. The second total becomes "Pauschal" and is skipped. The
    // third is padded the way lineTotal writes it and still counts, so the sum is 25,00 + 4,50 =
    // 29,50.
    void netSumSkipsTextsInTheTotalColumn()
    {
        Fixture f;
        f.append("1", "1,00", "25,00");
        f.append("2", "1,00", "1,00");
        f.append("3", "1,00", "4,50");
        f.grid().setCell(5, 2, "Pauschal");
        f.grid().setCell(5, 3, "     4,50"); // as the line total writes it
        f.w->updatesumme();
        QCOMPARE(f.footer().at(5), QStringLiteral("29,50"));
    }

    // Edit mode starts when the user clicks line "2" and then "Eintrag bearbeiten". The row is
    // coloured and its texts fill the fields. Leaving the price field only recomputes. Saving
    // writes the row back, restores white, updates the sum and clears the current row.
    void editModeRewritesTheCurrentRow()
    {
        Fixture f;
        Tkontavo& w = *f.w;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        f.append("1", "1,00", "10,00");
        f.append("2", "2,00", "5,00");

        // Clicking a line selects it and enables "Eintrag bearbeiten"; clicking that keeps it usable.
        const QRect cell = f.grid().cellRect(1, 2);
        QTest::mouseClick(f.grid().viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f.grid().row(), 2);
        QVERIFY(w.btn_eintrag_bearb->isEnabled());
        QTest::mouseClick(w.btn_eintrag_bearb, Qt::LeftButton);

        for (int c = 0; c < 6; ++c)
            QCOMPARE(f.grid().cellColor(c, 2), QColor(252, 170, 109));
        QCOMPARE(w.ed_pos->text(), QStringLiteral("2"));
        QCOMPARE(w.ed_artikel->text(), QStringLiteral("Text 2"));
        QCOMPARE(w.cb_einh->text(), QStringLiteral("m"));
        QCOMPARE(w.ed_gpreis->text(), QStringLiteral("10,00"));
        QVERIFY(!w.btn_eintrag_save->isHidden() && w.btn_eintrag_save->isEnabled());
        QVERIFY(!w.btn_eintrag_bearb->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_anzahl));

        // Leaving the price field only recomputes.
        w.ed_anzahl->setText("3,00");
        w.ed_gpreis->setText("99,00");
        w.ed_epreisExit();
        // 3,00 x 5,00 = 15,00 replaces the typed 99,00, and no row is appended: the grid keeps
        // four rows.
        QCOMPARE(w.ed_gpreis->text(), QStringLiteral("15,00"));
        QCOMPARE(f.grid().rowCount(), 4);

        w.btn_eintrag_saveClick();
        QCOMPARE(f.grid().rowTexts(2), (QStringList{"2", "Text 2", "3,00", "m", "5,00", "15,00"}));
        QVERIFY(f.grid().fontStyle(5, 2) & platform::StringGrid::Bold);
        for (int c = 0; c < 6; ++c)
            QCOMPARE(f.grid().cellColor(c, 2), QColor(Qt::white));
        // The new footer is 10,00 + 15,00 = 25,00.
        QCOMPARE(f.footer(), footerWith("25,00"));
        QCOMPARE(f.grid().row(), -1);
        QCOMPARE(w.ed_anzahl->text(), QStringLiteral("0,00"));
        QCOMPARE(w.ed_gpreis->text(), QStringLiteral("0,00"));
        QVERIFY(w.btn_eintrag_save->isHidden() && !w.btn_eintrag_save->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_anzahl));

        // Leaving the grid for another control disables "Eintrag bearbeiten".
        QTest::mouseClick(f.grid().viewport(), Qt::LeftButton, {}, f.grid().cellRect(1, 1).center());
        QVERIFY(w.btn_eintrag_bearb->isEnabled());
        w.ed_pos->setFocus();
        QVERIFY(!w.btn_eintrag_bearb->isEnabled());
    }

    // Insert mode writes into an empty row added by the popup command. The exit handler appends
    // nothing. "Eintrag übernehmen" fills row 2 with 2,00 x 3,00 = 6,00, the sum becomes 10,00 +
    // 6,00 = 16,00, and the row count stays four.
    void insertModeWritesIntoTheEmptyRow()
    {
        Fixture f;
        Tkontavo& w = *f.w;
        f.append("1", "1,00", "10,00");
        w.m_leerzeile_hinzufuegen->trigger();
        QCOMPARE(f.itemPositions(), (QStringList{"1", ""}));
        QCOMPARE(f.footer(), footerWith("10,00"));
        // The added empty row becomes current; it is the row the insert button later fills.
        QCOMPARE(f.grid().row(), 2);

        w.m_eintrag_zufuegen->trigger();
        QVERIFY(!w.btn_eintrag->isHidden() && w.btn_eintrag->isEnabled());
        f.type("1a", "Zulage", "2,00", "Stück", "3,00");
        w.ed_epreisExit(); // appends nothing in insert mode
        QCOMPARE(f.grid().rowCount(), 4);
        QTest::mouseClick(w.btn_eintrag, Qt::LeftButton);
        QCOMPARE(f.grid().rowTexts(2), (QStringList{"1a", "Zulage", "2,00", "Stück", "3,00", "6,00"}));
        QVERIFY(f.grid().fontStyle(5, 2) & platform::StringGrid::Bold);
        QCOMPARE(f.footer(), footerWith("16,00"));
        QCOMPARE(f.grid().rowCount(), 4);
        QCOMPARE(f.grid().row(), -1);
        QCOMPARE(w.ed_epreis->text(), QStringLiteral("0,00"));
        QVERIFY(w.btn_eintrag->isHidden() && !w.btn_eintrag->isEnabled());
    }

    // The buttons of the insert and edit modes wait while no line item is current: they never
    // write into the footer row.
    void entryButtonsWaitForACurrentRow()
    {
        // After the append no row is current. Neither button changes the grid then, nor when the
        // footer is made current by code. Only the typed line's own total of 1,00 x 5,00 = 5,00
        // remains.
        Fixture f;
        Tkontavo& w = *f.w;
        f.append("1", "1,00", "10,00");
        w.m_eintrag_zufuegen->trigger();
        f.type("2", "y", "1,00", "m", "5,00");
        w.btn_eintragClick();
        w.btn_eintrag_save->setEnabled(true);
        w.btn_eintrag_saveClick();
        f.grid().setRow(f.grid().rowCount() - 1); // the footer, current by code
        w.btn_eintragClick();
        w.btn_eintrag_saveClick();
        QCOMPARE(f.itemPositions(), QStringList{"1"});
        QCOMPARE(f.footer(), footerWith("10,00"));
        QVERIFY(w.btn_eintrag->isEnabled());
        QCOMPARE(w.ed_gpreis->text(), QStringLiteral("5,00"));
    }

    // Items A, B and C total 1 + 2 + 3 = 6,00 and sit in rows 1 to 3, with the footer in row 4.
    // Commands on no row or on the footer change nothing. The first item row is refused with a
    // message, and deleting another row asks first.
    void popupCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("current"); // -1: none, 4: the footer row
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("message");
        const QStringList abc = {"A", "B", "C"};
        QTest::newRow("einfügen at B") << "m_leerzeile_einfuegen" << 2 << QStringList{"A", "", "B", "C"} << "6,00" << "";
        QTest::newRow("einfügen at A") << "m_leerzeile_einfuegen" << 1 << QStringList{"", "A", "B", "C"} << "6,00" << "";
        QTest::newRow("einfügen, no row") << "m_leerzeile_einfuegen" << -1 << abc << "6,00" << "";
        QTest::newRow("einfügen, footer") << "m_leerzeile_einfuegen" << 4 << abc << "6,00" << "";
        QTest::newRow("hinzufügen at A") << "m_leerzeile_hinzufuegen" << 1 << QStringList{"A", "B", "C", ""} << "6,00" << "";
        QTest::newRow("hinzufügen, no row") << "m_leerzeile_hinzufuegen" << -1 << QStringList{"A", "B", "C", ""} << "6,00" << "";
        QTest::newRow("löschen A") << "m_zeile_loeschen" << 1 << abc << "6,00" << "Diese Zeile kann nicht gelöscht werden";
        QTest::newRow("löschen B") << "m_zeile_loeschen" << 2 << QStringList{"A", "C"} << "4,00" << "Die Zeile wird nun gelöscht";
        QTest::newRow("löschen C") << "m_zeile_loeschen" << 3 << QStringList{"A", "B"} << "3,00" << "Die Zeile wird nun gelöscht";
        QTest::newRow("löschen, no row") << "m_zeile_loeschen" << -1 << abc << "6,00" << "";
        QTest::newRow("löschen, footer") << "m_zeile_loeschen" << 4 << abc << "6,00" << "";
    }
    void popupCommands()
    {
        QFETCH(QString, command);
        QFETCH(int, current);
        QFETCH(QStringList, items);
        QFETCH(QString, sum);
        QFETCH(QString, message);
        Fixture f;
        f.append("A", "1,00", "1,00");
        f.append("B", "1,00", "2,00");
        f.append("C", "1,00", "3,00");
        // The current row is set by code, without a click, to test each command's own check.
        f.grid().setRow(current);
        f.w->findChild<QAction*>(command)->trigger();
        QCOMPARE(f.itemPositions(), items);
        QCOMPARE(f.footer(), footerWith(sum));
        QCOMPARE(platform::MessageBox::lastText(), message);
        // At most one message is shown per command.
        QVERIFY(platform::MessageBox::asked().size() <= 1);
        if (message == "Die Zeile wird nun gelöscht")
            QCOMPARE(f.grid().row(), -1);
    }

    // A right click marks the row under the mouse before the menu opens, so "Zeile Löschen" takes
    // the row clicked, not the one marked before (or none).
    void rightClickMarksTheRowTheMenuActsOn_data()
    {
        QTest::addColumn<int>("current"); // marked before: -1 none
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("nothing marked, C clicked") << -1 << 3 << QStringList{"A", "B"};
        QTest::newRow("B marked, C clicked") << 2 << 3 << QStringList{"A", "B"};
        QTest::newRow("C marked, B clicked") << 3 << 2 << QStringList{"A", "C"};
    }
    void rightClickMarksTheRowTheMenuActsOn()
    {
        QFETCH(int, current);
        QFETCH(int, clicked);
        QFETCH(QStringList, items);
        Fixture f;
        f.append("A", "1,00", "1,00");
        f.append("B", "1,00", "2,00");
        f.append("C", "1,00", "3,00");
        f.grid().setRow(current);
        QTest::mouseClick(f.grid().viewport(), Qt::RightButton, {}, f.grid().cellRect(1, clicked).center());
        QCOMPARE(f.grid().row(), clicked);
        // The popup opened by the right click is closed before the command is triggered directly.
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        f.w->m_zeile_loeschen->trigger();
        QCOMPARE(f.itemPositions(), items);
    }

    // The main-position picker opens only when the current row has no texts other than its unit.
    // It stays shut for a filled row or when no row is current.
    void mainPositionPickerOnlyForAnEmptyRow()
    {
        Fixture f;
        Tkontavo& w = *f.w;
        f.append("A", "1,00", "1,00");
        w.m_leerzeile_hinzufuegen->trigger(); // row 2 empty and current
        // A unit alone still counts as an empty row.
        f.grid().setCell(3, 2, "m");          // the unit does not count
        QVERIFY(showsModal(lv_h_auswahl, [&] { w.m_lv_hauptpos->trigger(); }));
        f.grid().setRow(1);
        QVERIFY(!showsModal(lv_h_auswahl, [&] { w.m_lv_hauptpos->trigger(); }));
        f.grid().setRow(-1);
        QVERIFY(!showsModal(lv_h_auswahl, [&] { w.m_lv_hauptpos->trigger(); }));
    }

    // A double click on the description field opens the position picker modally.
    void descriptionDoubleClickShowsThePositionPicker()
    {
        Fixture f;
        QVERIFY(showsModal(Lv_L_auswahl, [&] { QTest::mouseDClick(f.w->ed_artikel, Qt::LeftButton); }));
    }

    // Entering the unit box gives it the yellowish background. Leaving it sets the unit box and
    // the three number fields to white, even those that were yellowish before.
    void unitBoxColours()
    {
        Fixture f;
        Tkontavo& w = *f.w;
        for (QWidget* x : {static_cast<QWidget*>(w.ed_anzahl), static_cast<QWidget*>(w.ed_epreis),
                           static_cast<QWidget*>(w.ed_gpreis)})
            platform::setBackgroundColor(x, yellowish);
        w.cb_einhEnter();
        QCOMPARE(platform::backgroundColor(w.cb_einh), yellowish);
        w.cb_einhExit();
        for (QWidget* x : {static_cast<QWidget*>(w.ed_anzahl), static_cast<QWidget*>(w.ed_epreis),
                           static_cast<QWidget*>(w.ed_gpreis), static_cast<QWidget*>(w.cb_einh)})
            QCOMPARE(platform::backgroundColor(x), QColor(Qt::white));
    }
};

QTEST_MAIN(TestLineItems)
#include "tst_lineitems.moc"
