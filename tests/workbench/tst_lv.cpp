/*
 * Tests the bill-of-quantities page. Its main positions and positions are written to and read from
 * a pair of text files, added from entry fields and shown back in the fields on a click. They are
 * saved next to a loaded invoice when focus leaves the page, and two picker windows copy them into
 * the measurement fields, the line-item grid or the line-item fields. The helpers turn a
 * ColumnListBox into a list of string lists and back, so whole lists compare with one QCOMPARE.
 * Each window test holds a Windows object, so it works on newly created windows in a fresh program
 * folder.
 */
#include "platform/columnlistbox.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/floatedit.h"
#include "platform/stringgrid.h"
#include "platform/textfile.h"
#include "workbench/kontavo.h"
#include "workbench/lvausw.h"
#include "workbench/lvausw2.h"
#include "workbench/lvfiles.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {
using Items = QList<QStringList>;

// Collects the texts of each item in list order, so two lists compare equal only with the same
// items in the same order.
Items itemsOf(const platform::ColumnListBox& list)
{
    Items items;
    for (int i = 0; i < list.count(); ++i)
        items << list.texts(i);
    return items;
}

// Clears first, so the list holds exactly the given items in their order, whatever it held before.
void fill(platform::ColumnListBox& list, const Items& items)
{
    list.clear();
    for (const QStringList& item : items)
        list.addItem(item);
}

// Creates the windows in a fresh program folder and frees them again.
using Windows = testsupport::ProgramWindows;

// The line-item grid with one body row (given texts of columns 0 to 5) and the footer row.
void setUpLineItems(const QStringList& row)
{
    platform::StringGrid* grid = kontavo->asg1_grid;
    // Three rows: row 0 stays as the grid has it, row 1 is the only body row and row 2 is the
    // footer, which mainPositionPick checks a pick leaves unchanged.
    grid->setRowCount(3);
    grid->setRowTexts(1, row);
    grid->setRowTexts(2, {"", "Netto-Summe:", "", "Euro", "", "25,00"});
}
} // namespace

Q_DECLARE_METATYPE(Items)

class TestLv : public QObject {
    Q_OBJECT
private slots:
    void listsAreSavedAndReadBack()
    {
        testsupport::ProgramFolder folder;
        const QString base = QDir(folder.path()).filePath("Rohbau");
        // The items cover a text with a comma, one with a space, one with quotes, an item with one
        // empty text and an item with no text at all; the last two must be told apart in the file
        // and read back as they were.
        const Items mainPositions = {{"01", "Müller, Bau GmbH"}, {"02", "Beton C25"}, {"03", "Typ \"A\""}, {""}, {}};
        const Items positions = {{"01.1", "Beton C25", "12,50", "m³", "95,00"}, {"01.2", "Erdaushub", "", "", ""}};
        platform::ColumnListBox written, writtenPositions;
        fill(written, mainPositions);
        fill(writtenPositions, positions);
        workbench::writeLvFiles(base, written, writtenPositions);

        // The expected lines show the format: fields are joined by commas; a field holding a
        // comma, space or quote is put in quotes with each inner quote doubled; a one-field item
        // with an empty text is written as "" and an item without fields as an empty line; other
        // plain or empty fields stay bare, as in "01.2,Erdaushub,,,".
        QCOMPARE(platform::readTextLines(base + ".shd"),
                 (QStringList{"01,\"Müller, Bau GmbH\"", "02,\"Beton C25\"", "03,\"Typ \"\"A\"\"\"", "\"\"", ""}));
        QCOMPARE(platform::readTextLines(base + ".sld"),
                 (QStringList{"01.1,\"Beton C25\",\"12,50\",m³,\"95,00\"", "01.2,Erdaushub,,,"}));

        platform::ColumnListBox read, readPositions;
        // An item already in the list must be replaced by the read, not kept in front of the read
        // items.
        read.addItem({"alt"});
        workbench::readLvFiles(base, read, readPositions);
        QCOMPARE(itemsOf(read), mainPositions);
        QCOMPARE(itemsOf(readPositions), positions);
    }

    void failedReadLeavesNoEarlierList()
    {
        testsupport::ProgramFolder folder;
        const QString base = QDir(folder.path()).filePath("Rohbau");
        // Only the .shd file is written, so the missing .sld makes the read throw FileOpenError.
        folder.writeLines("Rohbau.shd", {"01,Erdarbeiten"});
        platform::ColumnListBox mainPositions, positions;
        positions.addItem({"99", "aus der vorigen Rechnung"});
        QVERIFY_THROWS_EXCEPTION(platform::FileOpenError, workbench::readLvFiles(base, mainPositions, positions));
        // The main positions read before the failure stay, while the position list is emptied, so
        // no position of an earlier invoice is left beside the new main positions.
        QCOMPARE(itemsOf(mainPositions), (Items{{"01", "Erdarbeiten"}}));
        QCOMPARE(positions.count(), 0);
    }

    void addingAndShowingItems()
    {
        Windows w;
        kontavo->ed_Lvhauptpos->setText("01");
        kontavo->ed_lvhaupttext->setText("Erdarbeiten");
        // A click appends the two field texts as one item and empties both fields.
        kontavo->btn_Lvhaupt->click();
        kontavo->btn_Lvhaupt->click();    // empty fields are added as they are
        QCOMPARE(itemsOf(*kontavo->clb_Lvhaupt), (Items{{"01", "Erdarbeiten"}, {"", ""}}));
        // The position column is right-aligned.
        QCOMPARE(kontavo->clb_Lvhaupt->columnAlignment(0), Qt::AlignRight);
        QVERIFY(kontavo->ed_Lvhauptpos->text().isEmpty() && kontavo->ed_lvhaupttext->text().isEmpty());
        kontavo->ed_lvhaupttext->setText(QStringLiteral("Fliesen aus Łódź"));   // not in the code page
        kontavo->btn_Lvhaupt->click();
        // The text is refused: no item is added, the message names the character that does not
        // fit, and the field keeps its text.
        QCOMPARE(kontavo->clb_Lvhaupt->count(), 2);
        QVERIFY(platform::MessageBox::lastText().contains(QStringLiteral("\"Ł\"")));
        QCOMPARE(kontavo->ed_lvhaupttext->text(), QStringLiteral("Fliesen aus Łódź"));

        kontavo->ed_lvpos->setText("01.1");
        kontavo->ed_Lvtext->setText("Beton C25");
        kontavo->ed_lvanz->setText("12,5");
        kontavo->ed_cb_lveinh->setText("m³");
        kontavo->ed_Lvpreis->setText("95");
        // Quantity and price are stored with two decimals and a decimal comma ("12,5" becomes
        // "12,50", "95" becomes "95,00"), while the unit is stored as typed.
        kontavo->btn_lvpos->click();
        QCOMPARE(itemsOf(*kontavo->clb_lvpos), (Items{{"01.1", "Beton C25", "12,50", "m³", "95,00"}}));
        QCOMPARE(kontavo->ed_lvpos->text(), QString());
        QCOMPARE(kontavo->ed_cb_lveinh->text(), QString());
        // After adding, the text fields are emptied but the quantity field is reset to "0,00".
        QCOMPARE(kontavo->ed_lvanz->text(), QStringLiteral("0,00"));

        // A click on an item puts its texts back into the entry fields.
        kontavo->clb_Lvhaupt->itemClicked(0);
        QCOMPARE(kontavo->ed_Lvhauptpos->text(), QStringLiteral("01"));
        QCOMPARE(kontavo->ed_lvhaupttext->text(), QStringLiteral("Erdarbeiten"));

        kontavo->clb_lvpos->addItem({"01.2", "Erdaushub"});
        kontavo->clb_lvpos->itemClicked(0);
        QCOMPARE(kontavo->ed_cb_lveinh->text(), QStringLiteral("m³"));
        QCOMPARE(kontavo->ed_Lvpreis->text(), QStringLiteral("95,00"));
        kontavo->clb_lvpos->itemClicked(1);       // texts the item lacks read as empty
        QCOMPARE(kontavo->ed_Lvtext->text(), QStringLiteral("Erdaushub"));
        // A missing quantity is shown as "0,00", not as an empty field.
        QCOMPARE(kontavo->ed_lvanz->text(), QStringLiteral("0,00"));
        QCOMPARE(kontavo->ed_cb_lveinh->text(), QString());
        kontavo->clb_lvpos->itemClicked(-1);      // hits no item
        // Nothing changes: the fields still show item 1 from the click before.
        QCOMPARE(kontavo->ed_lvpos->text(), QStringLiteral("01.2"));
    }

    // Three cases: with no invoice loaded nothing is written; with the invoice's folder present
    // both list files are written there; with a folder that does not exist nothing is written and
    // a message is shown.
    void leavingThePage_data()
    {
        QTest::addColumn<QString>("folderName");   // folder of the loaded invoice; empty: none loaded
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("reported");
        QTest::newRow("no invoice loaded") << QString() << false << false;
        QTest::newRow("invoice loaded") << "bau" << true << false;
        QTest::newRow("folder gone") << "weg" << false << true;
    }
    void leavingThePage()
    {
        QFETCH(QString, folderName);
        QFETCH(bool, written);
        QFETCH(bool, reported);
        Windows w;
        QDir root(w.folder.path());
        root.mkdir("bau");
        w.folder.writeLines("bau/Rohbau.srd", {"unverändert"});
        kontavo->show();
        // Focus only moves in an active window, and the save on leaving the page follows the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(kontavo));
        // Messages from showing the window are dropped, so `reported` counts only what leaving the
        // page shows.
        platform::MessageBox::clear();
        if (!folderName.isEmpty()) {
            // The two labels mark an invoice as loaded: the folder path ending in a slash, and the
            // invoice name without extension, to which ".shd" and ".sld" are added.
            kontavo->lbl_pfad->setText(root.filePath(folderName) + "/");
            kontavo->lbl_dname->setText(root.filePath(folderName + "/Rohbau"));
        }
        kontavo->clb_Lvhaupt->addItem({"01", "Beton C25"});
        kontavo->clb_lvpos->addItem({"01.1", "Müller, Bau GmbH"});
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet4);
        kontavo->ed_lvpos->setFocus();
        QTRY_VERIFY(kontavo->ed_lvpos->hasFocus());
        kontavo->ed_Lvtext->setFocus();           // within the page: no leaving
        // Moving focus inside the page writes nothing.
        QVERIFY(!QFile::exists(root.filePath("bau/Rohbau.shd")));
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2);
        // The files are written when focus leaves the page, so the test waits until the focus is
        // outside TabSheet4.
        QTRY_VERIFY(!kontavo->TabSheet4->isAncestorOf(QApplication::focusWidget()));

        QCOMPARE(QFile::exists(root.filePath("bau/Rohbau.shd")), written);
        if (written) {
            QCOMPARE(platform::readTextLines(root.filePath("bau/Rohbau.shd")), QStringList{"01,\"Beton C25\""});
            QCOMPARE(platform::readTextLines(root.filePath("bau/Rohbau.sld")),
                     QStringList{"01.1,\"Müller, Bau GmbH\""});
            // Exactly three files are present: the invoice's .srd and the two list files, so
            // nothing else is written beside them.
            QCOMPARE(QDir(root.filePath("bau")).entryList(QDir::Files).size(), 3);
        }
        QCOMPARE(!platform::MessageBox::asked().empty(), reported);
        // The lists stay in the page after leaving it, also when writing failed.
        QCOMPARE(kontavo->clb_Lvhaupt->count(), 1);
        kontavo->hide();
    }

    // Each row gives the grid's body row, the current row and the measurement pair before main
    // position 02 is picked, then the row, the pair and whether the picker closes. An empty pair,
    // or one with an empty field, takes the whole picked pair. A current body row whose columns
    // other than the unit (column 3) are empty takes position and text in columns 0 and 1. With
    // row -1 or footer row 2 current, the grid stays. The picker stays open only when neither took
    // anything, as with a complete row and a full pair.
    void mainPositionPick_data()
    {
        QTest::addColumn<QStringList>("row");          // body row 1 of the line items
        QTest::addColumn<int>("current");              // current row of the grid
        QTest::addColumn<QStringList>("measurement");  // the measurement pair before the pick
        QTest::addColumn<QStringList>("rowAfter");
        QTest::addColumn<QStringList>("measurementAfter");
        QTest::addColumn<bool>("closes");

        const QStringList complete = {"1", "Mauerwerk", "2,00", "qm", "12,50", "25,00"};
        const QStringList empty = {"", "", "", "", "", ""};
        const QStringList picked = {"02", "Beton C25", "", "", "", ""};
        const QStringList pair = {"02", "Beton C25"};
        QTest::newRow("complete row, measurement empty")
            << complete << 1 << QStringList{"", ""} << complete << pair << true;
        QTest::newRow("complete row, measurement full")
            << complete << 1 << QStringList{"01", "Erdarbeiten"} << complete << QStringList{"01", "Erdarbeiten"} << false;
        QTest::newRow("empty row, measurement empty")
            << empty << 1 << QStringList{"", ""} << picked << pair << true;
        QTest::newRow("empty row, measurement full")
            << empty << 1 << QStringList{"01", "Erdarbeiten"} << picked << QStringList{"01", "Erdarbeiten"} << true;
        QTest::newRow("empty row, one measurement field empty")
            << empty << 1 << QStringList{"01", ""} << picked << pair << true;
        QTest::newRow("unit only counts as empty")
            << QStringList{"", "", "", "m", "", ""} << 1 << QStringList{"", ""}
            << QStringList{"02", "Beton C25", "", "m", "", ""} << pair << true;
        QTest::newRow("partly filled row stays")
            << QStringList{"", "", "2,00", "", "", ""} << 1 << QStringList{"", ""}
            << QStringList{"", "", "2,00", "", "", ""} << pair << true;
        QTest::newRow("no current row") << empty << -1 << QStringList{"", ""} << empty << pair << true;
        QTest::newRow("footer current") << empty << 2 << QStringList{"", ""} << empty << pair << true;
    }
    void mainPositionPick()
    {
        QFETCH(QStringList, row);
        QFETCH(int, current);
        QFETCH(QStringList, measurement);
        QFETCH(QStringList, rowAfter);
        QFETCH(QStringList, measurementAfter);
        QFETCH(bool, closes);
        Windows w;
        QLineEdit& poshaupt = *kontavo->ed_poshaupt;
        QLineEdit& bezeich = *kontavo->ed_LVbezeich;
        poshaupt.setText(measurement.value(0));
        bezeich.setText(measurement.value(1));
        setUpLineItems(row);
        // The footer texts are kept to check that the pick leaves them unchanged.
        const QStringList footer = kontavo->asg1_grid->rowTexts(2);
        kontavo->asg1_grid->setRow(current);
        kontavo->clb_Lvhaupt->addItem({"01", "Erdarbeiten"});
        kontavo->clb_Lvhaupt->addItem({"02", "Beton C25"});

        lv_h_auswahl->show();
        // On showing, the picker lists the same items as the page's main-position list.
        QCOMPARE(itemsOf(*lv_h_auswahl->ColLB_lv_h), itemsOf(*kontavo->clb_Lvhaupt));
        // Picks "02", "Beton C25".
        lv_h_auswahl->ColLB_lv_h->itemClicked(1);

        QCOMPARE(kontavo->asg1_grid->rowTexts(1), rowAfter);
        QCOMPARE(kontavo->asg1_grid->rowTexts(2), footer);
        QCOMPARE((QStringList{poshaupt.text(), bezeich.text()}), measurementAfter);
        QCOMPARE(lv_h_auswahl->isVisible(), !closes);
        lv_h_auswahl->hide();
    }

    void positionPickFillsTheLineItemFields()
    {
        Windows w;
        kontavo->clb_lvpos->addItem({"01.1", "Beton C25", "12,50", "m³", "95,00"});
        kontavo->clb_lvpos->addItem({"01.2", "Erdaushub"});
        Lv_L_auswahl->show();
        QCOMPARE(itemsOf(*Lv_L_auswahl->ColLB_lv_L), itemsOf(*kontavo->clb_lvpos));
        // Picking item 0 fills the five line-item fields from its texts and hides the picker.
        Lv_L_auswahl->ColLB_lv_L->itemClicked(0);
        QVERIFY(!Lv_L_auswahl->isVisible());
        QCOMPARE(kontavo->ed_pos->text(), QStringLiteral("01.1"));
        QCOMPARE(kontavo->ed_artikel->text(), QStringLiteral("Beton C25"));
        QCOMPARE(kontavo->ed_anzahl->text(), QStringLiteral("12,50"));
        QCOMPARE(kontavo->cb_einh->text(), QStringLiteral("m³"));
        QCOMPARE(kontavo->ed_epreis->text(), QStringLiteral("95,00"));

        Lv_L_auswahl->show();
        // The second item has only two texts: the unit field is emptied and the price reads
        // "0,00".
        Lv_L_auswahl->ColLB_lv_L->itemClicked(1);
        QCOMPARE(kontavo->ed_artikel->text(), QStringLiteral("Erdaushub"));
        QCOMPARE(kontavo->cb_einh->text(), QString());
        QCOMPARE(kontavo->ed_epreis->text(), QStringLiteral("0,00"));
    }

    // The price field of this page shares the price exit of the line items, but a line total
    // waiting there (here: from a position pick) must not land in the invoice from this page.
    void leavingThePriceHereAppendsNoLine()
    {
        Windows w;
        kontavo->show();
        QVERIFY(QTest::qWaitForWindowActive(kontavo));
        kontavo->clb_lvpos->addItem({"01.1", "Beton C25", "2,00", "m³", "95,00"});
        Lv_L_auswahl->show();
        Lv_L_auswahl->ColLB_lv_L->itemClicked(0);
        // The pick also fills the line total: 2,00 × 95,00 = 190,00.
        QCOMPARE(kontavo->ed_gpreis->text(), QStringLiteral("190,00"));
        const int rows = kontavo->asg1_grid->rowCount();

        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet4);
        kontavo->ed_Lvpreis->setFocus();
        QTRY_VERIFY(kontavo->ed_Lvpreis->hasFocus());
        kontavo->ed_Lvpreis->setText("12,00");
        // Moving focus off the price field runs the shared price exit.
        kontavo->btn_lvpos->setFocus();
        QTRY_VERIFY(!kontavo->ed_Lvpreis->hasFocus());

        // No line is appended, and the line-item price and total keep the values from the pick.
        QCOMPARE(kontavo->asg1_grid->rowCount(), rows);
        QCOMPARE(kontavo->ed_epreis->text(), QStringLiteral("95,00"));
        QCOMPARE(kontavo->ed_gpreis->text(), QStringLiteral("190,00"));
        kontavo->hide();
    }

    // Both fields open the same position picker.
    void doubleClicksOpenThePositionPicker_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("line-item position") << "ed_pos";
        QTest::newRow("bill-of-quantities text") << "ed_Lvtext";
    }
    void doubleClicksOpenThePositionPicker()
    {
        QFETCH(QString, field);
        Windows w;
        kontavo->clb_lvpos->addItem({"01.1", "Beton C25"});
        auto* edit = kontavo->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        QWidget* opened = nullptr;
        int shown = 0;
        // The handler runs while the picker is shown modally; it records which window opened and
        // how many items it lists, then closes it so the double-click returns.
        testsupport::onNextModal([&](QWidget* modal) {
            opened = modal;
            shown = Lv_L_auswahl->ColLB_lv_L->count();
            modal->close();
        });
        QTest::mouseDClick(edit, Qt::LeftButton);
        QCOMPARE(opened, static_cast<QWidget*>(Lv_L_auswahl));
        // The picker held the page's one position when it opened.
        QCOMPARE(shown, 1);
    }
};

QTEST_MAIN(TestLv)
#include "tst_lv.moc"
