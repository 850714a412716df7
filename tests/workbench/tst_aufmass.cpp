/*
 * Tests the Aufmass tab of the kontavo window and the workbench functions behind it. It covers the
 * row result from lang, breit, hohe and two factors, the trigger rules of the number fields, and
 * appending, inserting and editing rows of aufmass_grid. It also covers the empty spare row kept
 * at the grid's end, block sums written into a total row, and restyling from the texts. Each
 * window test builds a Windows object for the length of the slot, fills inputs, clicks buttons or
 * triggers actions, and reads back cells, labels and which widgets are shown. Numbers use a
 * decimal comma, and computed results are right-aligned to ten characters.
 */
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/help.h"
#include "platform/stringgrid.h"
#include "workbench/aufmass_rules.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

using workbench::AufmassEvent;
using workbench::AufmassField;
using Grid = platform::StringGrid;

// QFETCH and addColumn need the two enums registered as metatypes; without these lines the
// triggerRules table does not compile.
Q_DECLARE_METATYPE(AufmassField)
Q_DECLARE_METATYPE(AufmassEvent)

namespace {

// Expected cell colours: yellow is the result cell (column 10) of a block-total row, and orange is
// the column 11 cell of a position row loaded for editing.
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kOrange(252, 170, 109);

// Creates the windows in a fresh program folder and frees them again.
using Windows = testsupport::ProgramWindows;

Grid* grid() { return kontavo->aufmass_grid; }

// Appends a main-position row through btn_uberschrift. The tests expect number, text and ort1 in
// columns 0 to 2, blue text of style 1, and the three inputs emptied.
void addMain(const QString& pos, const QString& text)
{
    kontavo->ed_poshaupt->setText(pos);
    kontavo->ed_LVbezeich->setText(text);
    kontavo->ed_ort1->setText(QStringLiteral("EG"));
    kontavo->btn_uberschrift->click();
}

// Appends a position; the row result follows from the dimensions (factors 1,0).
void addPosition(const QString& pos, const QString& unit, const QString& lang, const QString& breit,
                 const QString& hohe)
{
    kontavo->ed_posLv->setText(pos);
    kontavo->ed_bauteil->setText(QStringLiteral("Wand ") + pos);
    kontavo->ed_ort2->setText(QStringLiteral("Küche"));
    kontavo->cb_einheit->setText(unit);
    kontavo->ed_lang->setText(lang);
    kontavo->ed_breit->setText(breit);
    kontavo->ed_hohe->setText(hohe);
    // btn_pos writes twelve columns: pos, Bauteil, ort2, the three dimensions, unit, both factors,
    // an empty column 9, the padded result in 10 and the unit again in 11. Then it resets the
    // inputs.
    kontavo->btn_pos->click();
}

// Rows 1 to 4: main position, position 12,00 m², main position, position 6,00 qm; row 5 spare.
void buildSheet()
{
    // 01.1 gives 2·3·2 = 12. 02.1 has height 0, so only 2·3 = 6 counts. With the header row 0, the
    // sheet then has six rows.
    addMain(QStringLiteral("01"), QStringLiteral("Mauerwerk"));
    addPosition(QStringLiteral("01.1"), QStringLiteral("m²"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2"));
    addMain(QStringLiteral("02"), QStringLiteral("Putz"));
    addPosition(QStringLiteral("02.1"), QStringLiteral("qm"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0"));
}

// Column comes first: this is a double click on the result column 10 of row, the cell a user
// double-clicks to mark a block.
void doubleClick(int row) { emit grid()->cellDoubleClicked(10, row); }

QStringList texts(int row) { return grid()->rowTexts(row); }

// isVisible would be false for every child while kontavo itself is not shown, so the explicit
// hidden flag is checked instead.
bool shown(const QWidget* w) { return !w->isHidden(); }

// What a cell looks like: background, and for a cell with text its font colour and style.
QString look(int col, int row)
{
    // A cell without a colour of its own counts as white and its font as black, so an unstyled
    // cell equals an explicitly white one. A main-position text reads "#ffffff/#0000ff/1", and an
    // empty cell reads only "#ffffff".
    const QColor back = grid()->cellColor(col, row).isValid() ? grid()->cellColor(col, row) : QColor(Qt::white);
    QString out = back.name();
    if (!grid()->cell(col, row).isEmpty()) {
        const QColor font = grid()->fontColor(col, row).isValid() ? grid()->fontColor(col, row) : QColor(Qt::black);
        out += QLatin1Char('/') + font.name() + QLatin1Char('/') + QString::number(int(grid()->fontStyle(col, row)));
    }
    return out;
}

// Row 0 is left out. With the sheet's twelve columns, cell (col, row) lands at index
// 12·(row-1)+col, so mid(12·4+9, 3) is columns 9 to 11 of row 5.
QStringList sheetLook()
{
    QStringList out;
    for (int row = 1; row < grid()->rowCount(); ++row)
        for (int col = 0; col < grid()->colCount(); ++col)
            out << look(col, row);
    return out;
}

} // namespace

class TestAufmass : public QObject {
    Q_OBJECT
private slots:
    // --- row result ---

    void rowResult_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("breit");
        QTest::addColumn<QString>("hohe");
        QTest::addColumn<QString>("fak1");
        QTest::addColumn<QString>("fak2");
        QTest::addColumn<QString>("expected");
        // Each row names the case of aufmass_rech it reaches. In e, 2·3·4 = 24, times 1,0 and 0,5,
        // gives 12. With one dimension zero, a negative length passes its sign on (-2·3 = -6).
        // With all three set and a negative length, no case holds and lbl_gesamt keeps its text.
        QTest::newRow("a: no length") << "0,00" << "3,00" << "4,00" << "1,0" << "1,0" << "     12,00";
        QTest::newRow("b: no width") << "2,00" << "0,00" << "4,00" << "1,0" << "1,0" << "      8,00";
        QTest::newRow("c: no height") << "2,00" << "3,00" << "0,00" << "1,0" << "1,0" << "      6,00";
        QTest::newRow("d wins over b and c") << "2,00" << "0,00" << "0,00" << "1,0" << "1,0" << "      2,00";
        QTest::newRow("e: all three") << "2,00" << "3,00" << "4,00" << "1,0" << "0,5" << "     12,00";
        QTest::newRow("all zero") << "0,00" << "0,00" << "0,00" << "0,00" << "0,00" << "      0,00";
        QTest::newRow("negative with zero height") << "-2,00" << "3,00" << "0,00" << "1,0" << "1,0" << "     -6,00";
        QTest::newRow("negative, no case holds") << "-2,00" << "3,00" << "4,00" << "1,0" << "1,0" << "unverändert";
    }
    void rowResult()
    {
        QFETCH(QString, lang);
        QFETCH(QString, breit);
        QFETCH(QString, hohe);
        QFETCH(QString, fak1);
        QFETCH(QString, fak2);
        QFETCH(QString, expected);
        Windows windows;
        kontavo->ed_lang->setText(lang);
        kontavo->ed_breit->setText(breit);
        kontavo->ed_hohe->setText(hohe);
        kontavo->ed_fak1->setText(fak1);
        kontavo->ed_fak2->setText(fak2);
        // A marker text: a case that computes nothing leaves it standing, and the last data row
        // expects exactly that.
        kontavo->lbl_gesamt->setText(QStringLiteral("unverändert"));
        kontavo->aufmass_rech();
        QCOMPARE(kontavo->lbl_gesamt->text(), expected);
    }

    void asAmount_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        // AdvRepeatButton1 changes the sign and keeps the ten-character width; zero and an empty
        // text come back as they were.
        QTest::newRow("positive") << "     12,00" << "    -12,00";
        QTest::newRow("negative") << "    -12,50" << "     12,50";
        QTest::newRow("zero") << "0,00" << "0,00";
        QTest::newRow("empty") << "" << "";
    }
    void asAmount()
    {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        Windows windows;
        kontavo->lbl_gesamt->setText(result);
        kontavo->AdvRepeatButton1->click();
        QCOMPARE(kontavo->lbl_gesamt->text(), expected);
    }

    // --- triggers ---

    void triggerRules_data()
    {
        QTest::addColumn<AufmassField>("field");
        QTest::addColumn<AufmassEvent>("event");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("factorsToOne");
        QTest::addColumn<bool>("recompute");
        using F = AufmassField;
        using E = AufmassEvent;
        // On Change, the recompute flag follows a text comparison with "0", not the value. "3",
        // "0,5" and "0,00" sort after "0" and recompute; "", "0", "-2" and ",5" do not. Leaving a
        // field recomputes in every row here. Dimension fields set both factors to one on Change
        // and Exit, and factor fields never do. ValueCheck recomputes for the width but not for
        // the length.
        QTest::newRow("typing a length") << F::Lang << E::Change << "3" << true << true;
        QTest::newRow("typing width 0") << F::Breit << E::Change << "0" << true << false;
        QTest::newRow("emptied height") << F::Hohe << E::Change << "" << true << false;
        QTest::newRow("signed width") << F::Breit << E::Change << "-2" << true << false;
        QTest::newRow("comma first") << F::Lang << E::Change << ",5" << true << false;
        QTest::newRow("0,00 sorts after 0") << F::Lang << E::Change << "0,00" << true << true;
        QTest::newRow("typing a factor") << F::Fak1 << E::Change << "0,5" << false << true;
        QTest::newRow("factor 0") << F::Fak2 << E::Change << "0" << false << false;
        QTest::newRow("leaving a length") << F::Lang << E::Exit << "0,00" << true << true;
        QTest::newRow("leaving the height") << F::Hohe << E::Exit << "" << true << true;
        QTest::newRow("leaving a factor") << F::Fak1 << E::Exit << "0" << false << true;
        QTest::newRow("value check of the width") << F::Breit << E::ValueCheck << "0" << false << true;
        QTest::newRow("no value check of the length") << F::Lang << E::ValueCheck << "3" << false << false;
    }
    void triggerRules()
    {
        QFETCH(AufmassField, field);
        QFETCH(AufmassEvent, event);
        QFETCH(QString, text);
        QFETCH(bool, factorsToOne);
        QFETCH(bool, recompute);
        // No window is built: the rules are checked on aufmassTrigger's result alone.
        const workbench::AufmassTrigger trigger = workbench::aufmassTrigger(field, event, text);
        QCOMPARE(trigger.factorsToOne, factorsToOne);
        QCOMPARE(trigger.recompute, recompute);
    }

    // Typing into a number field (the text as typed, before the field re-formats it on leaving).
    void typing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("factors");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("conversionMessage");
        // Start values: lang 2, breit and hohe 0, both factors 0,5, result "alt". Width 3 sets the
        // factors to 1,00 and gives 2·3 = 6 with height 0. Width 0 or an emptied width resets the
        // factors too but computes nothing.
        QTest::newRow("width 3") << "ed_breit" << "3" << "1,00 1,00" << "      6,00" << false;
        QTest::newRow("width 0") << "ed_breit" << "0" << "1,00 1,00" << "alt" << false;
        QTest::newRow("width emptied") << "ed_breit" << "" << "1,00 1,00" << "alt" << false;
        QTest::newRow("factor 2") << "ed_fak1" << "2" << "2 0,50" << "      2,00" << false;
        QTest::newRow("factor 0") << "ed_fak1" << "0" << "0 0,50" << "alt" << false;
        // While typing, a text that is no number yet computes nothing and shows no message.
        QTest::newRow("length no number") << "ed_lang" << "2x" << "1,00 1,00" << "alt" << false;
        QTest::newRow("factor no number") << "ed_fak2" << "x" << "0,50 x" << "alt" << false;
        // A period is the thousands separator, so "1." is on its way to 1.250. Like any text that
        // is not yet a number, it neither computes nor brings up the conversion message.
        QTest::newRow("length 1. on the way to 1.250") << "ed_lang" << "1." << "1,00 1,00" << "alt" << false;
    }
    void typing()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, factors);
        QFETCH(QString, result);
        QFETCH(bool, conversionMessage);
        Windows windows;
        kontavo->ed_lang->setText(QStringLiteral("2"));
        kontavo->ed_breit->setText(QStringLiteral("0"));
        kontavo->ed_hohe->setText(QStringLiteral("0"));
        kontavo->ed_fak1->setText(QStringLiteral("0,5"));
        kontavo->ed_fak2->setText(QStringLiteral("0,5"));
        kontavo->lbl_gesamt->setText(QStringLiteral("alt"));
        // Empties the recorded message boxes, so asked() afterwards holds only what the typing
        // brought up.
        platform::MessageBox::clear();

        auto* edit = kontavo->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        // The field's own setText formats (the 0,5 set above reads back as 0,50). Calling the
        // QLineEdit base keeps the text as typed, as keystrokes would, and still emits the text
        // change the field reacts to.
        edit->QLineEdit::setText(typed);
        QCOMPARE(kontavo->ed_fak1->text() + QLatin1Char(' ') + kontavo->ed_fak2->text(), factors);
        QCOMPARE(kontavo->lbl_gesamt->text(), result);
        if (conversionMessage) {
            QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
            QVERIFY(platform::MessageBox::lastText().contains(QStringLiteral("kein gültiger")));
        } else {
            QVERIFY(platform::MessageBox::asked().empty());
        }
    }

    void leavingAFieldRecomputes()
    {
        Windows windows;
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet1);
        // Focus only moves, and so fields are only left, in a shown and active window; the
        // QTRY_VERIFY calls wait until each focus change has arrived.
        kontavo->show();
        QVERIFY(QTest::qWaitForWindowActive(kontavo));
        kontavo->ed_lang->setText(QStringLiteral("2"));
        kontavo->ed_fak1->setText(QStringLiteral("0,5"));
        kontavo->ed_fak2->setText(QStringLiteral("0,5"));
        kontavo->lbl_gesamt->setText(QStringLiteral("alt"));

        // Leaving the width sets both factors to 1,0 and recomputes, even with a width of 0.
        kontavo->ed_breit->setFocus();
        QTRY_VERIFY(kontavo->ed_breit->hasFocus());
        kontavo->ed_hohe->setFocus();
        QTRY_VERIFY(kontavo->ed_hohe->hasFocus());
        // Leaving the width reset the factors from 0,5 to 1,00. With breit and hohe zero, the
        // result is the length alone, 2.
        QCOMPARE(kontavo->ed_fak1->text(), QStringLiteral("1,00"));
        QCOMPARE(kontavo->lbl_gesamt->text(), QStringLiteral("      2,00"));

        // Leaving a factor recomputes without touching the factors.
        kontavo->ed_fak2->setFocus();
        QTRY_VERIFY(kontavo->ed_fak2->hasFocus());
        kontavo->ed_fak2->QLineEdit::setText(QStringLiteral("0")); // typed: no recompute yet
        QCOMPARE(kontavo->lbl_gesamt->text(), QStringLiteral("      2,00"));
        // Leaving fak2 formats the typed 0 to 0,00 and recomputes with a factor of zero, so 2
        // becomes 0,00.
        kontavo->ed_posLv->setFocus();
        QTRY_VERIFY(kontavo->ed_posLv->hasFocus());
        QCOMPARE(kontavo->ed_fak2->text(), QStringLiteral("0,00"));
        QCOMPARE(kontavo->lbl_gesamt->text(), QStringLiteral("      0,00"));
        kontavo->hide();
    }

    // --- appending ---

    void appendingWritesRowsAndResetsTheInputs()
    {
        Windows windows;
        QCOMPARE(grid()->rowCount(), 2);
        // Showing the tab fills the unit with "ccm"; the reset after an append fills it with
        // "Stück" instead, as checked below.
        kontavo->TabSheet1Show();
        QCOMPARE(kontavo->cb_einheit->text(), QStringLiteral("ccm"));

        addMain(QStringLiteral("01"), QStringLiteral("Mauerwerk"));
        QCOMPARE(texts(1).mid(0, 4), (QStringList{"01", "Mauerwerk", "EG", ""}));
        QCOMPARE(look(1, 1), QStringLiteral("#ffffff/#0000ff/1"));
        QVERIFY(kontavo->ed_poshaupt->text().isEmpty() && kontavo->ed_ort1->text().isEmpty());

        addPosition(QStringLiteral("01.1"), QStringLiteral("m²"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"));
        // 2·3·4 = 24. The sheet now has a header, a main row, a position row and the spare row 3,
        // which becomes current.
        QCOMPARE(texts(2), (QStringList{"01.1", "Wand 01.1", "Küche", "2,00", "3,00", "4,00", "m²", "1,00", "1,00", "",
                                        "     24,00", "m²"}));
        QCOMPARE(look(10, 2), QStringLiteral("#ffffff/#000000/0"));
        QCOMPARE(grid()->rowCount(), 4);
        QVERIFY(workbench::isEmptyRow(grid()->model(), 3));
        QCOMPARE(grid()->row(), 3); // the spare row is highlighted

        // Number inputs go back to an unpadded 0,00, and text inputs go back to empty.
        QCOMPARE(kontavo->ed_lang->text(), QStringLiteral("0,00"));
        QCOMPARE(kontavo->ed_fak1->text(), QStringLiteral("0,00"));
        QCOMPARE(kontavo->lbl_gesamt->text(), QStringLiteral("0,00"));
        QVERIFY(kontavo->ed_posLv->text().isEmpty() && kontavo->ed_bauteil->text().isEmpty());
        QCOMPARE(kontavo->cb_einheit->text(), QStringLiteral("Stück"));

        // A help file with a topic line for 10009 is written into the program folder before
        // btn_help_a asks for that topic.
        windows.folder.writeLines(QStringLiteral("kontavo.hlp"), {"Kontavo-Hilfe", "#10009 Aufmass", "Text"});
        kontavo->btn_help_a->click();
        QCOMPARE(platform::lastHelpTopic(), 10009);
    }

    // --- spare row ---

    void theSpareRowSurvivesDeletions()
    {
        Windows windows;
        // A new sheet: row 1 is the spare row.
        grid()->setRow(1);
        // Row 1 of a fresh sheet is its spare row, so the delete is refused with a message and the
        // count stays 2.
        kontavo->Zeilelschen1->trigger();
        QCOMPARE(platform::MessageBox::lastText(), QStringLiteral("Diese Zeile kann nicht gelöscht werden"));
        QCOMPARE(grid()->rowCount(), 2);

        for (const char* pos : {"1", "2", "3", "4"})
            addPosition(QString::fromLatin1(pos), QStringLiteral("m"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"));
        QCOMPARE(grid()->rowCount(), 6);

        platform::MessageBox::clear();
        grid()->setRow(2);
        kontavo->Zeilelschen1->trigger();
        QCOMPARE(platform::MessageBox::lastText(),
                 QStringLiteral("Wenn Sie eine Zeile löschen,müssen Sie wahrscheinlich\r"
                                "den Block wo die Zeile gelöscht wird, neu berechnen."));
        // Deleting row 2 warns that the block may need re-summing. Position "3" moves up into row
        // 2, and the current row becomes the spare row, now row 4 of five.
        QCOMPARE(grid()->rowCount(), 5);
        QCOMPARE(grid()->cell(0, 2), QStringLiteral("3"));
        QCOMPARE(grid()->row(), 4);

        // The highlighted spare row is refused by the command and by the Delete key.
        kontavo->Zeilelschen1->trigger();
        QCOMPARE(platform::MessageBox::lastText(), QStringLiteral("Diese Zeile kann nicht gelöscht werden"));
        QTest::keyClick(grid(), Qt::Key_Delete);
        QCOMPARE(grid()->rowCount(), 5);

        // The Delete key on the last measurement row; the spare row follows it up.
        grid()->setRow(3);
        QTest::keyClick(grid(), Qt::Key_Delete);
        // Deleting row 3 leaves four rows; the spare row moves up into row 3 and stays empty.
        QCOMPARE(grid()->rowCount(), 4);
        QVERIFY(workbench::isEmptyRow(grid()->model(), 3));

        // With no row current the commands touch nothing.
        grid()->setRow(-1);
        platform::MessageBox::clear();
        const QStringList before = {texts(1).join('|'), texts(2).join('|')};
        kontavo->Zeilelschen1->trigger();
        kontavo->LeereZeilehinzufgen1->trigger();
        kontavo->IneingefgteZeileEintragbernehmen1->trigger();
        QVERIFY(platform::MessageBox::asked().empty());
        QCOMPARE(grid()->rowCount(), 4);
        QCOMPARE((QStringList{texts(1).join('|'), texts(2).join('|')}), before);

        // The spare row highlighted after an append takes no entry either.
        grid()->setRow(3);
        kontavo->IneingefgteZeileEintragbernehmen1->trigger();
        QVERIFY(workbench::isEmptyRow(grid()->model(), 3));

        addPosition(QStringLiteral("5"), QStringLiteral("m"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"));
        // The new position lands in row 3, where the spare row was, and a new spare row follows at
        // 4. Position "3" in row 2 is untouched.
        QCOMPARE(grid()->rowCount(), 5);
        QCOMPARE(grid()->cell(0, 2), QStringLiteral("3"));
        QCOMPARE(grid()->cell(0, 3), QStringLiteral("5"));
        QVERIFY(workbench::isEmptyRow(grid()->model(), 4));
    }

    void aSheetWithoutSpareRowGetsOneBeforeAnAppend()
    {
        Windows windows;
        // Three rows with both data rows filled and no spare row: the append must not write over
        // row 2. The sheet gets a spare row, the entry goes into row 3, and a new spare row
        // follows, giving five rows.
        grid()->setRowCount(3);
        grid()->setRowTexts(1, {"01", "Mauerwerk"});
        grid()->setRowTexts(2, {"01.1", "Wand"});
        addMain(QStringLiteral("02"), QStringLiteral("Putz"));
        QCOMPARE(grid()->cell(1, 2), QStringLiteral("Wand"));
        QCOMPARE(grid()->cell(1, 3), QStringLiteral("Putz"));
        QCOMPARE(grid()->rowCount(), 5);
        QVERIFY(workbench::isEmptyRow(grid()->model(), 4));
    }

    // --- popup commands ---

    void insertingAndAddingEmptyRows()
    {
        Windows windows;
        buildSheet();
        grid()->setRow(2);
        // Inserts an empty row at the current row 2. "01.1" moves down to row 3, the count grows
        // from six to seven, and row 2 stays current.
        kontavo->LeereZeilehinzufgen1->trigger();
        QCOMPARE(grid()->rowCount(), 7);
        QVERIFY(workbench::isEmptyRow(grid()->model(), 2));
        QCOMPARE(grid()->cell(0, 3), QStringLiteral("01.1"));
        QCOMPARE(grid()->row(), 2);

        // The inserted row takes the position inputs; texts and unit stay in their fields.
        kontavo->ed_posLv->setText(QStringLiteral("01.0"));
        kontavo->ed_bauteil->setText(QStringLiteral("Sockel"));
        kontavo->cb_einheit->setText(QStringLiteral("lfdm"));
        kontavo->ed_lang->setText(QStringLiteral("5"));
        kontavo->IneingefgteZeileEintragbernehmen1->trigger();
        // Lang 5 with breit and hohe at 0,00 gives a result of 5,00.
        QCOMPARE(texts(2).mid(0, 7), (QStringList{"01.0", "Sockel", "", "5,00", "0,00", "0,00", "lfdm"}));
        QCOMPARE(grid()->cell(10, 2), QStringLiteral("      5,00"));
        // Taking the entry over moves the current row to the spare row at the end.
        QCOMPARE(grid()->row(), grid()->rowCount() - 1);
        QCOMPARE(kontavo->ed_lang->text(), QStringLiteral("0,00"));
        QCOMPARE(kontavo->lbl_gesamt->text(), QStringLiteral("0,00"));
        QCOMPARE(kontavo->ed_posLv->text(), QStringLiteral("01.0"));
        QCOMPARE(kontavo->cb_einheit->text(), QStringLiteral("lfdm"));

        // A filled row is not overwritten, not even one without a position number.
        grid()->setRow(3); // position 01.1
        kontavo->IneingefgteZeileEintragbernehmen1->trigger();
        QCOMPARE(grid()->cell(0, 3), QStringLiteral("01.1"));
        // Row 4 ("02") gets text but no position number; it still counts as filled.
        grid()->setRowTexts(4, {"", "Putz"});
        grid()->setRow(4);
        kontavo->IneingefgteZeileEintragbernehmen1->trigger();
        QCOMPARE(texts(4).mid(0, 2), (QStringList{"", "Putz"}));

        // Adding puts an empty row at the end and leaves the current row alone.
        const QStringList row4 = texts(4);
        // LeereZeilehinzufgen2 appends after the last row instead of inserting, so rows 6 and 7
        // are both empty afterwards, and the current row is cleared to -1.
        kontavo->LeereZeilehinzufgen2->trigger();
        QCOMPARE(grid()->rowCount(), 8);
        QCOMPARE(texts(4), row4);
        QCOMPARE(grid()->row(), -1);
        QVERIFY(workbench::isEmptyRow(grid()->model(), 7));
    }

    void editingAPositionWritesBackIntoTheSameRow()
    {
        Windows windows;
        buildSheet();
        const QStringList row4 = texts(4);
        grid()->setRow(2);
        // Loading row 2 fills every position input from its cells, colours its column 11 orange
        // and swaps btn_pos for btn_eintrag_ander_L. MarkierteZeilebearbeiten1 and btn_uberschrift
        // stay disabled until the entry is taken over.
        kontavo->MarkierteLVPositionenndern1->trigger();
        QCOMPARE(kontavo->ed_posLv->text(), QStringLiteral("01.1"));
        QCOMPARE(kontavo->ed_bauteil->text(), QStringLiteral("Wand 01.1"));
        QCOMPARE(kontavo->ed_ort2->text(), QStringLiteral("Küche"));
        QCOMPARE(kontavo->ed_lang->text() + kontavo->ed_breit->text() + kontavo->ed_hohe->text(),
                 QStringLiteral("2,003,002,00"));
        QCOMPARE(kontavo->cb_einheit->text(), QStringLiteral("m²"));
        QCOMPARE(kontavo->ed_fak1->text() + kontavo->ed_fak2->text(), QStringLiteral("1,001,00"));
        QCOMPARE(kontavo->lbl_gesamt->text(), QStringLiteral("     12,00"));
        QCOMPARE(grid()->cellColor(11, 2), kOrange);
        QVERIFY(!shown(kontavo->btn_pos) && shown(kontavo->btn_eintrag_ander_L) && !shown(kontavo->btn_eintrag_ander_h));
        QVERIFY(!kontavo->MarkierteZeilebearbeiten1->isEnabled() && !kontavo->btn_uberschrift->isEnabled());

        kontavo->ed_bauteil->setText(QStringLiteral("Wand Nord"));
        kontavo->ed_hohe->setText(QStringLiteral("3"));
        grid()->setRow(4); // the user looks at another row before taking the entry over
        kontavo->btn_eintrag_ander_L->click();
        // Written back into row 2, the row that was loaded, not into the current row 4: 2·3·3 =
        // 18.
        QCOMPARE(texts(2), (QStringList{"01.1", "Wand Nord", "Küche", "2,00", "3,00", "3,00", "m²", "1,00", "1,00", "",
                                        "     18,00", "m²"}));
        QCOMPARE(grid()->cellColor(11, 2), QColor(Qt::white));
        QCOMPARE(texts(4), row4);
        QVERIFY(shown(kontavo->btn_pos) && kontavo->btn_pos->isEnabled() && !shown(kontavo->btn_eintrag_ander_L));
        QVERIFY(kontavo->MarkierteZeilebearbeiten1->isEnabled() && kontavo->btn_uberschrift->isEnabled());
        QCOMPARE(kontavo->cb_einheit->text(), QStringLiteral("Stück"));
        QVERIFY(kontavo->ed_posLv->text().isEmpty());
    }

    // An edit still pending when another sheet is opened writes into none of its rows.
    void aPendingEditDoesNotWriteIntoAnotherSheet()
    {
        Windows windows;
        buildSheet();
        grid()->setRow(2);
        kontavo->MarkierteLVPositionenndern1->trigger();
        QVERIFY(shown(kontavo->btn_eintrag_ander_L));

        // As the open does it: cells emptied, the other sheet read, its rows restyled.
        grid()->clear();
        grid()->setRowCount(4);
        grid()->setRowTexts(1, {"07", "Estrich"});
        grid()->setRowTexts(2, {"07.1", "Boden", "Flur", "4,00", "2,50", "", "m²", "1,00", "1,00", "", "     10,00", "m²"});
        // Restyles the rows as the open does after reading a sheet.
        kontavo->aufmass_format();
        const QStringList other = texts(2);

        // The pending edit still refers to row 2, which now holds the other sheet's row. Taking
        // the entry over leaves that row as read and ends the edit mode.
        kontavo->btn_eintrag_ander_L->click();
        QCOMPARE(texts(2), other);
        QVERIFY(shown(kontavo->btn_pos) && !shown(kontavo->btn_eintrag_ander_L));
    }

    void editingAMainPosition()
    {
        Windows windows;
        buildSheet();
        grid()->setRow(2); // a position row: not a main position
        // On a position row, MarkierteZeilebearbeiten1 fills no main-position input and keeps
        // btn_eintrag_ander_h hidden.
        kontavo->MarkierteZeilebearbeiten1->trigger();
        QVERIFY(kontavo->ed_poshaupt->text().isEmpty());
        QVERIFY(!shown(kontavo->btn_eintrag_ander_h));

        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet1);
        // The window is shown and its events processed, so the width measured is that of a
        // laid-out window, before and after btn_eintrag_ander_h appears.
        kontavo->show();
        QCoreApplication::processEvents();
        const int width = kontavo->width();
        grid()->setRow(3);
        kontavo->MarkierteZeilebearbeiten1->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(kontavo->width(), width); // its button does not widen the window
        QCOMPARE(kontavo->ed_poshaupt->text() + kontavo->ed_LVbezeich->text() + kontavo->ed_ort1->text(),
                 QStringLiteral("02PutzEG"));
        QVERIFY(shown(kontavo->btn_eintrag_ander_h) && !shown(kontavo->btn_pos));
        // A main-position row is no position to edit.
        kontavo->MarkierteLVPositionenndern1->setEnabled(true);
        kontavo->MarkierteLVPositionenndern1->trigger();
        QVERIFY(kontavo->ed_posLv->text().isEmpty());

        kontavo->ed_LVbezeich->setText(QStringLiteral("Innenputz"));
        kontavo->btn_eintrag_ander_h->click();
        QCOMPARE(texts(3).mid(0, 3), (QStringList{"02", "Innenputz", "EG"}));
        QCOMPARE(look(1, 3), QStringLiteral("#ffffff/#0000ff/1"));
        QVERIFY(kontavo->ed_poshaupt->text().isEmpty());
        QVERIFY(shown(kontavo->btn_pos) && !shown(kontavo->btn_eintrag_ander_h));
    }

    // --- block sums ---

    void blockSum_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<double>("expected");
        // Column 10 holds, from row 0: "Gesamt", "abc", 12,00, empty, 6,00, 1.234,50, empty. Rows
        // 2 to 4 give 12 + 6 = 18, and the period is read as a thousands separator. A block ending
        // before it starts sums nothing. Rows 1 to 6 skip the text and empty cells: 12 + 6 +
        // 1234,5 = 1252,5. Bounds 0 to 99 skip the header and stop at the last row.
        QTest::newRow("2 to 4 over a main position") << 2 << 4 << 18.0;
        QTest::newRow("thousands separator") << 5 << 5 << 1234.5;
        QTest::newRow("reversed block") << 4 << 2 << 0.0;
        QTest::newRow("text and empty cells skipped") << 1 << 6 << 1252.5;
        QTest::newRow("beyond the grid") << 0 << 99 << 1252.5;
    }
    void blockSum()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(double, expected);
        // A bare grid without any window; only column 10, the result column, is filled.
        Grid g;
        g.setColCount(12);
        g.setRowCount(7);
        const QStringList column = {"Gesamt", "abc", "     12,00", "", "      6,00", "1.234,50", ""};
        for (int row = 0; row < column.size(); ++row)
            g.setCell(10, row, column[row]);
        QCOMPARE(workbench::aufmassBlockSum(g.model(), first, last), expected);
    }

    void blockMarkingSumsTheBlock()
    {
        Windows windows;
        buildSheet();
        // A double click outside the modes already records the first row.
        doubleClick(2);
        QCOMPARE(kontavo->lbl_zelle1->text(), QStringLiteral("2"));

        // The help panel takes room from the grid, not from the window's width.
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet1);
        kontavo->show();
        QCoreApplication::processEvents();
        const int width = kontavo->width();
        // Block marking turns the spare row 5 into the total row, with "Gesamt:" in column 1 and
        // "x" in column 9. It adds a new spare row 6, makes that row current and records 5 in
        // lbl_gZelle. The input buttons are disabled meanwhile.
        kontavo->btn_block_rech->click();
        QCoreApplication::processEvents();
        QCOMPARE(kontavo->width(), width);
        // The bottom-right corner of btn_abbr_1 lies inside the window, so the shown help panel
        // does not push it out.
        QVERIFY(kontavo->rect().contains(kontavo->btn_abbr_1->mapTo(kontavo, kontavo->btn_abbr_1->rect().bottomRight())));
        QCOMPARE(grid()->rowCount(), 7);
        QCOMPARE(kontavo->lbl_gZelle->text(), QStringLiteral("5"));
        QCOMPARE(grid()->cell(9, 5), QStringLiteral("x"));
        QCOMPARE(grid()->cell(1, 5), QStringLiteral("Gesamt:"));
        QCOMPARE(grid()->row(), 6);
        QVERIFY(shown(kontavo->btn_rechnen) && !shown(kontavo->btn_block_rech) && shown(kontavo->ed_textbez));
        QVERIFY(shown(kontavo->pn_hilfe) && shown(kontavo->pn_meld) && shown(kontavo->btn_abbr_1));
        QVERIFY(!kontavo->btn_pos->isEnabled() && !kontavo->btn_uberschrift->isEnabled());
        QCOMPARE(kontavo->Label2->text(), QStringLiteral("Klicken Sie in der Spalte Gesamt auf die 1. Zelle  und auf "
                                                         "die Letzte Zelle per Doppelklick"));

        // lbl_zelle1 already holds 2, so both clicks set the last row and the later one stays:
        // block 2 to 4.
        doubleClick(3);
        doubleClick(4); // a later double click replaces the last row
        QCOMPARE(kontavo->lbl_zelle2->text(), QStringLiteral("4"));
        kontavo->btn_rechnen->click();

        // Rows 2 to 4: 12,00 + nothing on the main row 3 + 6,00 = 18,00. The "x" in column 9 marks
        // the row as a block total for re-summing and is drawn white on white.
        QCOMPARE(texts(5), (QStringList{"", "Gesamt:", "", "", "", "", "", "", "", "x", "     18,00", "m²"}));
        QCOMPARE(look(10, 5), QStringLiteral("#ffff00/#000000/1"));
        QCOMPARE(look(11, 5), QStringLiteral("#ffffff/#000000/1"));
        QCOMPARE(look(9, 5), QStringLiteral("#ffffff/#ffffff/0"));
        QVERIFY(!shown(kontavo->btn_rechnen) && shown(kontavo->btn_block_rech) && !shown(kontavo->pn_hilfe));
        QVERIFY(kontavo->lbl_zelle1->text().isEmpty() && kontavo->lbl_zelle2->text().isEmpty());
        QVERIFY(kontavo->btn_pos->isEnabled() && kontavo->btn_uberschrift->isEnabled());
        QCOMPARE(kontavo->lbl_gZelle->text(), QStringLiteral("5"));
    }

    // Rows deleted or inserted while a block is marked: the block and its total row move with
    // their rows; a deleted total row leaves nothing to write into, and nothing else is written.
    void blockRowsFollowDeletedAndInsertedRows()
    {
        Windows windows;
        buildSheet();
        kontavo->btn_block_rech->click(); // total row 5
        doubleClick(2);
        grid()->setRow(1);
        kontavo->LeereZeilehinzufgen1->trigger(); // an empty row before row 1: all move down
        // Rows from the insert point down move by one: the block start goes from 2 to 3 and the
        // total row from 5 to 6.
        QCOMPARE(kontavo->lbl_zelle1->text(), QStringLiteral("3"));
        QCOMPARE(kontavo->lbl_gZelle->text(), QStringLiteral("6"));
        doubleClick(5);
        grid()->setRow(4);
        kontavo->Zeilelschen1->trigger(); // the main position "02" between the block's rows
        // Deleting row 4, above both, moves the block end from 5 to 4 and the total row from 6 to
        // 5. Summing rows 3 to 4 gives 12 + 6 = 18.
        QCOMPARE(kontavo->lbl_zelle2->text(), QStringLiteral("4"));
        QCOMPARE(kontavo->lbl_gZelle->text(), QStringLiteral("5"));
        kontavo->btn_rechnen->click();
        QCOMPARE(texts(5), (QStringList{"", "Gesamt:", "", "", "", "", "", "", "", "x", "     18,00", "m²"}));

        // The total row itself deleted during a re-summing: the conversion message, the mode stays.
        grid()->setRow(5);
        kontavo->Blockneuberechnen1->trigger();
        doubleClick(2);
        doubleClick(4);
        kontavo->Zeilelschen1->trigger();
        // The deleted row was the one being re-summed, so its number in lbl_neu_rech is emptied,
        // as in the "delete the row" case of shiftedRowNumber.
        QVERIFY(kontavo->lbl_neu_rech->text().isEmpty());
        const QStringList before = {texts(2).join('|'), texts(3).join('|'), texts(4).join('|')};
        platform::MessageBox::clear();
        kontavo->btn_neuberech->click();
        QVERIFY(platform::MessageBox::lastText().contains(QStringLiteral("kein gültiger")));
        QVERIFY(shown(kontavo->btn_neuberech));
        QCOMPARE((QStringList{texts(2).join('|'), texts(3).join('|'), texts(4).join('|')}), before);
    }

    // A number field whose text is no number: the conversion message, and no row is written.
    void aPositionNeedsNumbers()
    {
        Windows windows;
        buildSheet();
        const QStringList before = sheetLook() << texts(5).join('|');
        kontavo->ed_posLv->setText(QStringLiteral("03.1"));
        kontavo->ed_lang->setText(QStringLiteral("2"));
        kontavo->ed_lang->setFocus();
        kontavo->ed_lang->selectAll();
        // Real keystrokes replace the selected 2 with "abc", which btn_pos then reads and refuses.
        QTest::keyClicks(kontavo->ed_lang, QStringLiteral("abc"));
        platform::MessageBox::clear();
        kontavo->btn_pos->click();
        QVERIFY(platform::MessageBox::lastText().contains(QStringLiteral("'abc' ist kein gültiger")));
        // Six rows as before: no position row and no new spare row.
        QCOMPARE(grid()->rowCount(), 6);
        QCOMPARE(sheetLook() << texts(5).join('|'), before);
        QCOMPARE(kontavo->ed_posLv->text(), QStringLiteral("03.1")); // the entry stays to be corrected
    }

    void shiftedRowNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected");
        // Row 5 moves to 6 under an insert (delta +1) at or above it, and to 4 under a delete
        // (delta -1) above it. Changes below leave it as it is, deleting row 5 itself empties it,
        // and an empty text stays empty.
        QTest::newRow("insert above") << "5" << 3 << 1 << "6";
        QTest::newRow("insert at the row") << "5" << 5 << 1 << "6";
        QTest::newRow("insert below") << "5" << 6 << 1 << "5";
        QTest::newRow("delete above") << "5" << 2 << -1 << "4";
        QTest::newRow("delete the row") << "5" << 5 << -1 << "";
        QTest::newRow("delete below") << "5" << 7 << -1 << "5";
        QTest::newRow("no row number") << "" << 1 << -1 << "";
    }
    void shiftedRowNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, at);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        QCOMPARE(workbench::shiftedRowNumber(text, at, delta), expected);
    }

    void aBlockWithoutRowsWritesNothing()
    {
        Windows windows;
        buildSheet();
        kontavo->btn_block_rech->click();
        doubleClick(2);
        platform::MessageBox::clear();
        // Only the first row is marked. The empty last row gives exactly one conversion message,
        // and no sum or unit is written into total row 5.
        kontavo->btn_rechnen->click();
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QVERIFY(platform::MessageBox::lastText().contains(QStringLiteral("kein gültiger")));
        QVERIFY(grid()->cell(10, 5).isEmpty() && grid()->cell(11, 5).isEmpty());
        QVERIFY(shown(kontavo->btn_rechnen)); // the mode stays on
        QCOMPARE(kontavo->lbl_zelle1->text(), QStringLiteral("2"));
    }

    void cancellingLeavesTheBlockRowWithoutSum()
    {
        Windows windows;
        buildSheet();
        kontavo->btn_block_rech->click();
        doubleClick(2);
        doubleClick(4);
        grid()->setRow(1);
        // Row 1 is current before cancelling; afterwards the spare row 6 is current. The total row
        // keeps its "Gesamt:", its "x" and its yellow cell, but gets no sum or unit.
        kontavo->btn_abbr_1->click();
        QCOMPARE(texts(5), (QStringList{"", "Gesamt:", "", "", "", "", "", "", "", "x", "", ""}));
        QCOMPARE(grid()->cellColor(10, 5), kYellow);
        QVERIFY(!shown(kontavo->btn_rechnen) && shown(kontavo->btn_block_rech) && !shown(kontavo->pn_meld));
        QVERIFY(kontavo->lbl_zelle1->text().isEmpty());
        QCOMPARE(grid()->row(), 6);
    }

    void resummingAnExistingBlock()
    {
        Windows windows;
        buildSheet();
        kontavo->btn_block_rech->click();
        doubleClick(2);
        doubleClick(4);
        kontavo->btn_rechnen->click();
        QCOMPARE(grid()->cell(10, 5), QStringLiteral("     18,00"));

        // On a row without "x" nothing changes on the screen.
        grid()->setRow(4);
        kontavo->Blockneuberechnen1->trigger();
        QVERIFY(!shown(kontavo->lbl_t) && shown(kontavo->btn_block_rech) && !shown(kontavo->pn_hilfe));

        // "Abbrechen" at the bottom ends re-summing without a sum.
        grid()->setRow(5);
        kontavo->Blockneuberechnen1->trigger();
        doubleClick(4);
        kontavo->btn_abbr_2->click();
        QVERIFY(!shown(kontavo->btn_neuberech) && !shown(kontavo->btn_abbr_2) && shown(kontavo->btn_block_rech));
        QVERIFY(kontavo->lbl_zelle1->text().isEmpty());
        QCOMPARE(grid()->cell(10, 5), QStringLiteral("     18,00"));

        // Row 4's result becomes 7, so re-summing rows 2 to 4 gives 12 + 7 = 19 instead of the 18
        // written before.
        grid()->setCell(10, 4, QStringLiteral("      7,00"));
        // Set while block marking is off; re-summing writes it into column 1 although the field is
        // hidden during that mode.
        kontavo->ed_textbez->setText(QStringLiteral("Summe Putz:"));
        grid()->setRow(5);
        kontavo->Blockneuberechnen1->trigger();
        QCOMPARE(kontavo->lbl_neu_rech->text(), QStringLiteral("5"));
        QVERIFY(shown(kontavo->lbl_t) && !shown(kontavo->ed_textbez) && !shown(kontavo->btn_abbr_1));
        QVERIFY(shown(kontavo->btn_neuberech) && shown(kontavo->btn_abbr_2) && !shown(kontavo->btn_block_rech));
        // Re-summing lays out the two help labels differently from block marking, which restores
        // its own layout below.
        QCOMPARE(kontavo->Label2->height(), 85);
        QCOMPARE(kontavo->Label3->y(), 87);
        QCOMPARE(kontavo->Label3->text(), QStringLiteral("und den Schalter \"Neu berechnen\" betätigen"));

        doubleClick(2);
        doubleClick(4);
        kontavo->btn_neuberech->click();
        QCOMPARE(texts(5).mid(9), (QStringList{"x", "     19,00", "m²"}));
        QCOMPARE(grid()->cell(1, 5), QStringLiteral("Summe Putz:"));
        QVERIFY(!shown(kontavo->btn_neuberech) && !shown(kontavo->btn_abbr_2) && shown(kontavo->btn_block_rech));

        // Block marking afterwards shows its own texts and "Abbrechen" again.
        kontavo->btn_block_rech->click();
        QCOMPARE(kontavo->Label3->text(), QStringLiteral("und betätigen danach den Schalter \"jetzt Rechnen\""));
        QVERIFY(kontavo->Label3->y() != 87 && kontavo->Label2->height() != 85);
        QVERIFY(shown(kontavo->btn_abbr_1));
    }

    void theMarkedTargetRowFollowsItsRow()
    {
        Windows windows;
        buildSheet();
        kontavo->btn_block_rech->click(); // block-total row 5, lbl_gZelle "5"
        doubleClick(2);
        doubleClick(4);
        kontavo->btn_rechnen->click();
        grid()->setRow(2);
        kontavo->Zeilelschen1->trigger(); // the block-total row moves up to 4, row 5 is the spare row
        // Deleting row 2 moves the block-total row from 5 to 4, and lbl_gZelle with it.
        QCOMPARE(kontavo->lbl_gZelle->text(), QStringLiteral("4"));

        // Re-summing row 4, but pressing "Markierten Block jetzt Rechnen": it sums into the row
        // block marking made, which is row 4 now; the spare row stays empty.
        grid()->setRow(4);
        kontavo->Blockneuberechnen1->trigger();
        doubleClick(2);
        doubleClick(3);
        // btn_rechnen writes into the row in lbl_gZelle, now 4, and not into the spare row 5. Rows
        // 2 to 3 sum to 0 + 6 = 6, and the re-summing buttons are hidden again.
        kontavo->btn_rechnen->click();
        QCOMPARE(grid()->rowCount(), 6);
        QVERIFY(workbench::isEmptyRow(grid()->model(), 5));
        QCOMPARE(grid()->cell(10, 4), QStringLiteral("      6,00"));
        QVERIFY(!shown(kontavo->btn_neuberech) && !shown(kontavo->btn_abbr_2)); // the mode is over
    }

    // --- restyling ---

    void restylingFromTheTextsRestoresTheLook()
    {
        Windows windows;
        buildSheet();
        kontavo->btn_block_rech->click();
        doubleClick(2);
        doubleClick(4);
        kontavo->btn_rechnen->click();
        const QStringList before = sheetLook();
        QCOMPARE(before.mid(12 * 4 + 9, 3), (QStringList{"#ffffff/#ffffff/0", "#ffff00/#000000/1", "#ffffff/#000000/1"}));

        // As read from a file: texts only, and whatever styles the rows had before.
        for (int row = 1; row < grid()->rowCount(); ++row)
            grid()->resetRowStyles(row);
        // Stale styles such as a reused grid may carry; aufmass_format must clear them as well as
        // set the right ones.
        grid()->setCellColor(3, 2, kOrange);
        grid()->setFontStyle(0, 2, Grid::Bold);
        kontavo->aufmass_format();
        QCOMPARE(sheetLook(), before);

        // A sheet read without its spare row gets one.
        grid()->setRowCount(grid()->rowCount() - 1);
        // The spare row is dropped and the last row is rewritten as a total row. aufmass_format
        // colours its result cell yellow and appends a new spare row, so six rows become seven.
        grid()->setRowTexts(grid()->rowCount() - 1, {"", "Gesamt:", "", "", "", "", "", "", "", "x", "1,00", "m"});
        kontavo->aufmass_format();
        QCOMPARE(grid()->rowCount(), 7);
        QCOMPARE(grid()->cellColor(10, 5), kYellow);
        QVERIFY(workbench::isEmptyRow(grid()->model(), 6));
    }

};

QTEST_MAIN(TestAufmass)
#include "tst_aufmass.moc"
