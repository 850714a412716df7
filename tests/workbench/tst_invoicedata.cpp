/*
 * Exercises the "Rechnungsdaten" page of the kontavo window under a German locale. It checks the
 * designed start state of the controls, the totals computed when the page is shown or "Neu
 * Rechnen" is clicked, the two progress-payment grids with their footers, and the preview command.
 * Each test builds its own Windows object before it touches the global window pointers kontavo,
 * benutzer, abschl_brief and printvorschau. The helpers act as a user would: they set the company
 * switches, write the footer net sum, show the page again and send focus events. Messages are read
 * back through platform::MessageBox::asked() and lastText().
 */
#include "platform/fields.h"
#include "letter/abschlus.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/floatedit.h"
#include "platform/stringgrid.h"
#include "preview/vorschau.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Non-breaking space that the program puts into some texts, such as the "Summe" grid header and
// the progress-payment message. An ordinary space in an expected text makes the comparison fail.
const QChar nbsp(0x00A0);

// A program folder with all windows created; the main window stays hidden.
using Windows = testsupport::ProgramWindows;

// Sets the switches in the company-data window. The page computation takes cash discount and VAT
// from these switches, not from the letter window.
void setCompanySwitches(bool skonto, bool mwst)
{
    benutzer->chk_skonto->setChecked(skonto);
    benutzer->chk_mwst->setChecked(mwst);
}

// Writes column 5 of the last row of the line-item grid. That footer row is what showing the page
// reads ed_netto from.
void setNetSum(const QString& text)
{
    platform::StringGrid* grid = kontavo->asg1_grid;
    grid->setCell(5, grid->rowCount() - 1, text);
}

// Shows the page "Rechnungsdaten" anew, as the user does by clicking its tab.
void showPage()
{
    // Switching to TabSheet2 first makes the switch to TabSheet3 a real change of page even when
    // TabSheet3 is already current, so the page's on-show computation runs on every call.
    kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2);
    kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet3);
}

// QApplication::sendEvent delivers the event to the widget at once, so its focus handling runs
// although the main window stays hidden and never holds real focus.
void focusOut(QWidget* w)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

// The FocusIn counterpart of focusOut, used to check the colour a field takes while it is being
// edited.
void focusIn(QWidget* w)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &event);
}

// Both append calls are needed to keep the grids in step. az_dateneinf appends to az_grid using
// amount; az_dateneinf2 appends to az_grid2 using amount2.
void addProgressPayment(const QString& number, const QString& amount, const QString& amount2)
{
    kontavo->ed_aznr->setText(number);
    kontavo->ed_azgesamt->setText(amount);
    kontavo->ed_azgesamt2->setText(amount2);
    kontavo->az_dateneinf();
    kontavo->az_dateneinf2();
}

} // namespace

class TestInvoiceData : public QObject {
    Q_OBJECT
private slots:
    // The German locale makes amounts print and parse with a decimal comma ("100,00"); every
    // expected amount below relies on it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Checks the page's controls right after the windows are created, before any page has been
    // shown.
    void controlsStartAsDesigned()
    {
        Windows w;
        Tkontavo* k = kontavo;
        QCOMPARE(k->sk_pro->text(), QStringLiteral("2"));
        QCOMPARE(k->sk_pro->items(), (QStringList{"2", "3", "4", "10", "12", "15"}));
        // Without company data a new invoice starts with the German VAT rate.
        QCOMPARE(k->mw_pro->text(), QStringLiteral("19"));
        QCOMPARE(k->mw_pro->items(), (QStringList{"7", "16", "19", "20", ""}));
        QVERIFY(k->chk_zeitraum->isChecked());
        // Each switch is paired with its expected state, so a failing QCOMPARE in the loop still
        // tells which box was wrong.
        const QList<QPair<platform::CheckBox*, bool>> switches{
            {k->chk_knr, false}, {k->chk_firma, true}, {k->chk_firma2, true}, {k->chk_adr1, true},
            {k->chk_adr2, false}, {k->chk_land, false}, {k->chk_plz, true}, {k->chk_ort, true}};
        for (const auto& [box, checked] : switches)
            QCOMPARE(box->isChecked(), checked);
        // Typing limits of three edit fields of the customer block.
        QCOMPARE(platform::typingLimit(k->ed_knr_rech), 6);
        QCOMPARE(platform::typingLimit(k->ed_firma1_rech), 42);
        QCOMPARE(platform::typingLimit(k->ed_plz_rech), 5);
        QCOMPARE(k->cb_land_rech->items().first(), QStringLiteral("A"));
        QCOMPARE(k->cb_land_rech->items().last(), QStringLiteral("USA"));
        // The computed amounts start read-only; amountEditsWritableAfterDoubleClick covers how
        // they become writable.
        QVERIFY(k->ed_netto->isReadOnly() && k->ed_skonto->isReadOnly() && k->ed_endsumme->isReadOnly());
        // These widgets are hidden, yet other tests still read values from them.
        QVERIFY(k->ed_zwsumme->isHidden() && k->ed_endsumme2->isHidden() && k->az_grid2->isHidden());
        QCOMPARE(k->ed_az->text(), QStringLiteral("0"));
        QCOMPARE(k->ed_aznr->text(), QStringLiteral("0"));
        // ed_azsumme starts empty while ed_azsumme2 starts at "0,00". pageShowComputes shows that
        // ed_azsumme becomes "0,00" once the page is shown.
        QCOMPARE(k->ed_azsumme->text(), QString());
        QCOMPARE(k->ed_azsumme2->text(), QStringLiteral("0,00"));

        // Both progress-payment grids share one layout: a header at row 0 and the footer at row 1.
        // Appended payments push the footer down.
        for (platform::StringGrid* grid : {k->az_grid, k->az_grid2}) {
            QCOMPARE(grid->colCount(), 2);
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->footerRow(), 1);
            QCOMPARE(grid->cell(0, 0), QStringLiteral("AZ"));
            QCOMPARE(grid->cell(1, 0), QStringLiteral("Summe") + nbsp);
            QCOMPARE(grid->colWidth(0), 35);
            QCOMPARE(grid->colWidth(1), 71);
            // Masking keeps only the horizontal bits, so a vertical alignment set on the column
            // does not break the comparison.
            QCOMPARE(grid->colAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            QCOMPARE(grid->defaultRowHeight(), 20);
            QCOMPARE(grid->hint(),
                     QStringLiteral("Zum Bearbeiten der Zeilen auf Schalter \"Rechnung bearbeiten\" klicken"));
        }
    }

    // Fields of the customer block turn sky blue on focus-in and back to white on focus-out. The
    // loop checks one line edit and the country combo box.
    void customerFieldsTakeSkyBlue()
    {
        Windows w;
        const QColor skyBlue(166, 202, 240);
        // The casts give the initializer list the single element type QWidget* that the range-for
        // needs.
        for (QWidget* field : {static_cast<QWidget*>(kontavo->ed_firma1_rech), static_cast<QWidget*>(kontavo->cb_land_rech)}) {
            focusIn(field);
            QCOMPARE(platform::backgroundColor(field), skyBlue);
            focusOut(field);
            QCOMPARE(platform::backgroundColor(field), QColor(Qt::white));
        }
    }

    // Showing the page computes the totals from the footer of the line items. The switches in
    // effect are the company data's, whatever the letter window's switches say.
    void pageShowComputes_data()
    {
        // Trace of the "both" row with a net of 100,00: a 2 % discount gives S = 2,00, so Z =
        // 98,00. 19 % VAT of 98,00 gives M = 18,62, so B = 116,62. With no progress payments E = B
        // = 116,62, and E2 = B + S = 118,62.
        QTest::addColumn<bool>("companySkonto");
        QTest::addColumn<bool>("companyMwst");
        QTest::addColumn<bool>("letterSwitches");
        // S, M, B, Z, E, E2
        QTest::addColumn<QStringList>("expected");
        // Rates 2 and 19; an amount that does not apply is 0,00.
        QTest::newRow("both") << true << true << false
                              << QStringList{"2,00", "18,62", "116,62", "98,00", "116,62", "118,62"};
        // The letter window asks for both, but the company has no discount. So S stays 0,00, Z =
        // 100,00 and M = 19,00, and B, E and E2 all equal 119,00.
        QTest::newRow("only VAT, letter says both") << false << true << true
                              << QStringList{"0,00", "19,00", "119,00", "100,00", "119,00", "119,00"};
        // With neither switch on, S and M are 0,00 and every other amount equals the net sum.
        QTest::newRow("neither, letter says both") << false << false << true
                              << QStringList{"0,00", "0,00", "100,00", "100,00", "100,00", "100,00"};
    }
    void pageShowComputes()
    {
        QFETCH(bool, companySkonto);
        QFETCH(bool, companyMwst);
        QFETCH(bool, letterSwitches);
        QFETCH(QStringList, expected);
        Windows w;
        setCompanySwitches(companySkonto, companyMwst);
        // The letter-window switches are set to the value opposite to the expectation in the rows
        // above, which proves they are ignored.
        abschl_brief->chk_ab_skonto->setChecked(letterSwitches);
        abschl_brief->chk_ab_mwst->setChecked(letterSwitches);
        // Presetting 9,99 makes the test fail if showing the page leaves either amount unwritten.
        kontavo->ed_skonto->setText("9,99");
        kontavo->ed_mwst->setText("9,99");
        setNetSum("100,00");

        showPage();

        QVERIFY(platform::MessageBox::asked().empty());
        // Showing the page copies the company switches onto the page's own switches.
        QCOMPARE(kontavo->chk_skonto->isChecked(), companySkonto);
        QCOMPARE(kontavo->chk_mwst->isChecked(), companyMwst);
        QCOMPARE(kontavo->ed_netto->text(), QStringLiteral("100,00"));
        const QStringList actual{kontavo->ed_skonto->text(), kontavo->ed_mwst->text(), kontavo->ed_brutto->text(),
                                 kontavo->ed_zwsumme->text(), kontavo->ed_endsumme->text(),
                                 kontavo->ed_endsumme2->text()};
        QCOMPARE(actual, expected);
        // With both progress grids empty, their sum is written as "0,00".
        QCOMPARE(kontavo->ed_azsumme->text(), QStringLiteral("0,00"));
    }

    // An empty footer counts as zero: every amount then shows "0,00" rather than an empty text.
    void pageShowWithEmptyFooterShowsZero()
    {
        Windows w;
        setCompanySwitches(true, true);
        setNetSum("");
        showPage();
        QCOMPARE(kontavo->ed_netto->text(), QStringLiteral("0,00"));
        for (QLineEdit* e : {kontavo->ed_skonto, kontavo->ed_mwst, kontavo->ed_brutto, kontavo->ed_endsumme,
                             kontavo->ed_endsumme2})
            QCOMPARE(e->text(), QStringLiteral("0,00"));
    }

    // The progress-payment footers are summed before the final sums: 1000 - 500 = 500. The loaded
    // progress payment (ed_azgesamt) is no earlier payment of this invoice: it counts only once a
    // save as the next progress payment has entered it into the grid.
    void pageShowSubtractsProgressPayments()
    {
        Windows w;
        setCompanySwitches(false, false);
        addProgressPayment("1", "300,00", "310,00");
        addProgressPayment("2", "200,00", "210,00");
        // These loaded amounts match no grid entry. Had 330,00 been counted, ed_azsumme2 could not
        // be 520,00.
        kontavo->ed_azgesamt->setText("300,00");
        kontavo->ed_azgesamt2->setText("330,00");
        setNetSum("1000,00");
        showPage();
        QCOMPARE(kontavo->ed_azsumme->text(), QStringLiteral("500,00"));
        // Trace of the second grid: 310 + 210 = 520. With both switches off B = 1000, so E2 = 1000
        // - 520 = 480.
        QCOMPARE(kontavo->ed_azsumme2->text(), QStringLiteral("520,00"));
        QCOMPARE(kontavo->ed_endsumme->text(), QStringLiteral("500,00"));
        QCOMPARE(kontavo->ed_endsumme2->text(), QStringLiteral("480,00"));
    }

    void clickingSwitchesStaysAsCompanyDataSays()
    {
        Windows w;
        setCompanySwitches(false, true);
        // Checkbox_benutzer is called before the clicks. From then on, each change of either
        // switch sets both back to the company values.
        kontavo->Checkbox_benutzer();
        kontavo->chk_skonto->click();
        kontavo->chk_mwst->click();
        QVERIFY(!kontavo->chk_skonto->isChecked());
        QVERIFY(kontavo->chk_mwst->isChecked());
        // Code that writes a switch (the letter window on closing) is undone the same way.
        kontavo->chk_skonto->setChecked(true);
        kontavo->chk_mwst->setChecked(false);
        QVERIFY(!kontavo->chk_skonto->isChecked());
        QVERIFY(kontavo->chk_mwst->isChecked());
        // A change of the company data shows at the next change of either switch.
        setCompanySwitches(true, false);
        // Clicking only chk_mwst brings both switches to the new company values, including the
        // untouched chk_skonto.
        kontavo->chk_mwst->click();
        QVERIFY(kontavo->chk_skonto->isChecked());
        QVERIFY(!kontavo->chk_mwst->isChecked());
        // None of these changes asks the user anything.
        QVERIFY(platform::MessageBox::asked().empty());
    }

    // An empty VAT rate while VAT applies stops the computation before any amount is written.
    void conversionErrorKeepsEarlierAmounts()
    {
        Windows w;
        setCompanySwitches(true, true);
        // An empty rate cannot be converted to a number while VAT applies.
        kontavo->mw_pro->setText("");
        // These presets must survive the failed computation.
        kontavo->ed_mwst->setText("1,11");
        kontavo->ed_brutto->setText("2,22");
        kontavo->ed_endsumme->setText("3,33");
        setNetSum("100,00");
        showPage();
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        // The message quotes the text that failed to convert, here the empty rate.
        QCOMPARE(platform::MessageBox::lastText(), QStringLiteral("'' ist kein gültiger Gleitkommawert"));
        // ed_netto already holds the footer sum and ed_skonto reads "0,00", but M, B and E keep
        // their presets.
        QCOMPARE(kontavo->ed_netto->text(), QStringLiteral("100,00"));
        QCOMPARE(kontavo->ed_skonto->text(), QStringLiteral("0,00"));
        QCOMPARE(kontavo->ed_mwst->text(), QStringLiteral("1,11"));
        QCOMPARE(kontavo->ed_brutto->text(), QStringLiteral("2,22"));
        QCOMPARE(kontavo->ed_endsumme->text(), QStringLiteral("3,33"));
    }

    // "Neu Rechnen" takes ed_netto as it stands (not the grid) and copies the rates into the
    // company data's fields; nothing is written to "benutzer.ini".
    void neuRechnenCopiesRates()
    {
        Windows w;
        setCompanySwitches(true, true);
        // Checkbox_benutzer links the page switches to the company data before the button is
        // clicked.
        kontavo->Checkbox_benutzer();
        kontavo->sk_pro->setText("3");
        kontavo->mw_pro->setText("19");
        // A progress sum of 0,00 makes E equal B.
        kontavo->ed_azsumme->setText("0,00");
        // The 4,44 preset must be replaced by the new intermediate sum.
        kontavo->ed_zwsumme->setText("4,44");
        kontavo->ed_netto->setText("100,00");
        // A footer of 999,00 would show in every amount if "Neu Rechnen" read the grid.
        setNetSum("999,00");
        kontavo->btn_neurechnen->click();
        QVERIFY(platform::MessageBox::asked().empty());
        QCOMPARE(benutzer->ben_skonto->text(), QStringLiteral("3"));
        QCOMPARE(benutzer->ben_mwst->text(), QStringLiteral("19"));
        // Trace: 3 % of 100,00 gives S = 3,00 and Z = 97,00. 19 % of 97,00 gives M = 18,43, so B =
        // 115,43. E = B - 0,00, and E2 = B + S = 118,43.
        QCOMPARE(kontavo->ed_skonto->text(), QStringLiteral("3,00"));
        QCOMPARE(kontavo->ed_mwst->text(), QStringLiteral("18,43"));
        QCOMPARE(kontavo->ed_brutto->text(), QStringLiteral("115,43"));
        QCOMPARE(kontavo->ed_endsumme->text(), QStringLiteral("115,43"));
        QCOMPARE(kontavo->ed_endsumme2->text(), QStringLiteral("118,43"));
        QCOMPARE(kontavo->ed_zwsumme->text(), QStringLiteral("97,00"));
        // The rates reach only the fields of the company-data window; no settings file appears in
        // the program folder.
        QVERIFY(!QFile::exists(w.folder.file("benutzer.ini")));
    }

    void amountEditsWritableAfterDoubleClick()
    {
        Windows w;
        // A double-click makes each amount writable; the next focus-out makes it read-only again.
        for (platform::FloatEdit* edit : {kontavo->ed_skonto, kontavo->ed_mwst}) {
            QVERIFY(edit->isReadOnly());
            QTest::mouseDClick(edit, Qt::LeftButton);
            QVERIFY(!edit->isReadOnly());
            focusOut(edit);
            QVERIFY(edit->isReadOnly());
        }
    }

    // Tab walks the fields the user types into; the amounts and numbers the program computes are
    // passed by (a click still reaches them).
    void tabPassesTheComputedFields()
    {
        Windows w;
        Tkontavo& k = *kontavo;
        // Tab traversal needs a visible, active window, so this test alone shows kontavo and waits
        // for activation.
        k.show();
        QVERIFY(QTest::qWaitForWindowActive(&k));
        k.PageControl1->setCurrentWidget(k.TabSheet3);
        k.ed_projekt->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(k.ed_projekt->hasFocus());
        QSet<QWidget*> reached;
        // Each of the 80 presses first records the widget that holds focus; the set keeps each
        // widget once however often the chain passes it.
        for (int i = 0; i < 80; ++i) {
            reached << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Fields on both sides of the computed amounts were reached, so the chain really walked
        // the page.
        QVERIFY(reached.contains(k.ed_rechnr) && reached.contains(k.ed_firma1_rech));
        const QList<QWidget*> computed = {k.ed_netto, k.ed_skonto, k.ed_mwst,  k.ed_brutto,  k.ed_zwsumme,
                                          k.ed_endsumme, k.ed_az, k.ed_aznr, k.ed_azgesamt};
        for (QWidget* field : computed)
            QVERIFY2(!reached.contains(field), qPrintable(field->objectName()));
        // Skipped by Tab, a computed field still takes focus from a mouse click.
        QTest::mouseClick(k.ed_netto, Qt::LeftButton);
        QVERIFY(k.ed_netto->hasFocus());
    }

    void appendProgressPayment_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("appended");
        // Only number "0" together with amount "0,00" appends nothing; either a number or an
        // amount is enough for a new line.
        QTest::newRow("no number, no amount") << "0" << "0,00" << false;
        QTest::newRow("no number, an amount") << "0" << "12,50" << true;
        QTest::newRow("a number, no amount") << "3" << "0,00" << true;
        QTest::newRow("number and amount") << "2" << "300,00" << true;
    }
    void appendProgressPayment()
    {
        QFETCH(QString, number);
        QFETCH(QString, amount);
        QFETCH(bool, appended);
        Windows w;
        platform::StringGrid* grid = kontavo->az_grid;
        addProgressPayment(number, amount, amount);
        for (platform::StringGrid* g : {grid, kontavo->az_grid2}) {
            // A new payment is inserted above the footer, giving 3 rows, and no row is left
            // current (row() is -1).
            QCOMPARE(g->rowCount(), appended ? 3 : 2);
            QCOMPARE(g->row(), -1);
            if (appended) {
                // The new line holds the texts as typed. The footer at row 2 stays empty until a
                // sum is computed.
                QCOMPARE(g->rowTexts(1), (QStringList{number, amount}));
                QCOMPARE(g->rowTexts(2), (QStringList{"", ""}));
                // The new amount cell gets no bold or other font style.
                QCOMPARE(g->fontStyle(1, 1), platform::StringGrid::FontStyles());
            }
        }
    }

    // The second grid tests and writes the amount without cash discount.
    void secondGridTakesAmountWithoutDiscount()
    {
        Windows w;
        // The amount is 0,00 but the number 4 is set, so az_grid still gets a line while az_grid2
        // records 50,00.
        addProgressPayment("4", "0,00", "50,00");
        QCOMPARE(kontavo->az_grid->rowCount(), 3);
        QCOMPARE(kontavo->az_grid2->rowTexts(1), (QStringList{"4", "50,00"}));
        // Number 0 with amount2 0,00 makes az_dateneinf2 append nothing, although the first amount
        // is 20,00.
        kontavo->ed_aznr->setText("0");
        kontavo->ed_azgesamt->setText("20,00");
        kontavo->ed_azgesamt2->setText("0,00");
        kontavo->az_dateneinf2();
        QCOMPARE(kontavo->az_grid2->rowCount(), 3);
    }

    void footerSums()
    {
        Windows w;
        addProgressPayment("1", "300,00", "320,00");
        addProgressPayment("2", "200,00", "220,00");
        // updatesumme1 sums az_grid into its footer, at row 3 after two payments, and into
        // ed_azsumme: 300 + 200 = 500.
        kontavo->updatesumme1();
        QCOMPARE(kontavo->az_grid->cell(1, 3), QStringLiteral("500,00"));
        // The footer's number column stays blank.
        QCOMPARE(kontavo->az_grid->cell(0, 3), QString());
        QCOMPARE(kontavo->ed_azsumme->text(), QStringLiteral("500,00"));
        // A validated cell updates the footer of its grid.
        kontavo->az_grid2->reportValidatedCell(1, 1);
        QCOMPARE(kontavo->az_grid2->cell(1, 3), QStringLiteral("540,00"));
        QCOMPARE(kontavo->ed_azsumme2->text(), QStringLiteral("540,00"));
    }

    void azmeldungShowsMessageAndHeading()
    {
        Windows w;
        // Lock 9: the message names the 9th progress payment and offers the number after it, 10.
        kontavo->lbl_sperre->setText("9");
        kontavo->ed_az->setText("9");
        kontavo->azmeldung();
        QCOMPARE(kontavo->lbl_azmeldung->text(), QStringLiteral("Diese AZ (9.AZ)") + nbsp + "kann nun als" + nbsp
                                                     + "10." + nbsp + "AZ gespeichert werden ! ");
        QCOMPARE(kontavo->rechnung_lbl->text(), QStringLiteral("10.AZ"));

        // A lock that is no whole number leaves both texts as they were.
        kontavo->lbl_sperre->setText("x");
        kontavo->ed_az->setText("3");
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError, kontavo->azmeldung());
        // rechnung_lbl still shows the text of the first call, so the throw came before it was
        // written.
        QCOMPARE(kontavo->rechnung_lbl->text(), QStringLiteral("10.AZ"));
    }

    void vorschauStopsOnEmptyNetSum()
    {
        Windows w;
        // A net sum of 0,00 makes the preview command refuse. It switches back to the data page
        // and shows no preview.
        setNetSum("0,00");
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2);
        kontavo->m_rechnung_vorschau->trigger();
        QCOMPARE(kontavo->PageControl1->currentWidget(), kontavo->TabSheet3);
        QVERIFY(!printvorschau->isVisible());

        // Otherwise the standard form is built (it places the standard logo) and the preview shown.
        QVERIFY(QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/stlogo.bmp"), w.folder.file("stlogo.bmp")));
        setNetSum("25,00");
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2);
        bool shown = false;
        // The preview is modal, and the trigger returns only once the window is closed. The
        // callback records which window opened and closes it.
        testsupport::onNextModal([&](QWidget* modal) {
            shown = modal == printvorschau;
            modal->close();
        });
        kontavo->m_rechnung_vorschau->trigger();
        QVERIFY(shown);
        QVERIFY(platform::MessageBox::asked().empty());
        // The preview takes the net sum from the footer into ed_netto.
        QCOMPARE(kontavo->ed_netto->text(), QStringLiteral("25,00"));
    }
};

// QTEST_MAIN supplies main() and the QApplication that the widgets need.
QTEST_MAIN(TestInvoiceData)
#include "tst_invoicedata.moc"
