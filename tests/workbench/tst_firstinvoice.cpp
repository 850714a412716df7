// A first invoice as a new user writes it, through the windows: company data with 2 % and 19 %,
// line items typed key by key, totals, customer block, save, a restart (all windows destroyed and
// made again), open.
#include "designer/dtpfrm.h"
#include "platform/columnlistbox.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/folderlist.h"
#include "platform/handler.h"
#include "platform/page/pagedocument.h"
#include "platform/page/shapes.h"
#include "platform/statusbar.h"
#include "platform/stringgrid.h"
#include "platform/textfile.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "workbench/saveopen.h"
#include "workbench/sp_meld.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

// A program folder with the shipped files and company data: cash discount 2 % and VAT 19 % apply.
struct Program {
    // The folder that file() and writeLines() resolve names against; the data files and
    // benutzer.ini are put here before any window is created.
    testsupport::ProgramFolder folder;
    // The default rates 2 and 19 are the ones the worked totals in theWholeRoad rely on;
    // ratesFromTheCompanyData passes 3 and 7 to check that a new invoice takes them.
    explicit Program(const QString& skonto = "2", const QString& mwst = "19")
    {
        // Copies these files from the source tree's data folder into the program folder, so the
        // windows created by start() find them beside benutzer.ini.
        for (const char* name : {"lbl.dat", "stlogo.bmp", "cbx.dat"})
            QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/") + QLatin1String(name), folder.file(QLatin1String(name)));
        // The [Standard] section carries the two rates and the [Checkboxen] values 1 switch both
        // on. The tests check all of these on the freshly made window, so the file is written
        // before start().
        folder.writeLines(QStringLiteral("benutzer.ini"),
                          {"[Benutzerdaten]", "Name=Putz & Co", "[Standard]", "Skonto=" + skonto, "Mwst=" + mwst, "Waehrung=€",
                           "[Checkboxen]", "Skonto=1", "Mwst=1"});
        // Windows are created only after the company data exists, because they read it when they
        // are made.
        start();
    }
    // Each test gets its own windows; noHandlerWhileWindowsAreDestroyed creates them again after
    // destroying them, so that this destructor still has windows to destroy.
    ~Program() { workbench::destroyWindows(); }

    // Creates the windows, shows the main one and waits until it is active. typeInto and the key
    // clicks go to the focus widget, and that needs an active window.
    void start()
    {
        workbench::createWindows();
        kontavo->show();
        QVERIFY(QTest::qWaitForWindowActive(kontavo));
    }
    // After a restart the tests reach the new windows through kontavo, not through references
    // taken before it.
    void restart()
    {
        workbench::destroyWindows();
        start();
    }
    // Creates the Rechnungen subfolder on each call (mkpath also succeeds when it exists). The
    // same path serves as the save target and as the base of the file names the tests expect.
    QString invoices() const
    {
        const QString path = folder.file("Rechnungen");
        QDir().mkpath(path);
        return path;
    }
};

// Focuses the field and sends the keys to whatever then has focus, as a user's typing would.
// Called with empty text it only moves the focus, as the button tests do.
void typeInto(QWidget* field, const QString& text)
{
    // Back from a modal window the main window is active again, as on a desktop.
    if (!field->window()->isActiveWindow()) {
        // A modal window that has just closed can leave the main window inactive; focus and key
        // clicks need it active again.
        field->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(field->window()));
    }
    field->setFocus(Qt::TabFocusReason);
    // Focus can arrive through queued events, so this retries instead of checking once.
    QTRY_VERIFY(field->hasFocus());
    // Selecting everything makes the typed text replace the old value: in typedDate, "01.11"
    // replaces the preset "15.03.2025" instead of being appended to it.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// Tab goes to whatever holds focus, so the field being left runs its leave handling. In typedPrice
// that is where the price is checked and the line appended.
void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

// One line item typed as a user types it: every field, Tab after each.
void typeLine(const QString& pos, const QString& text, const QString& quantity, const QString& unit,
              const QString& price)
{
    Tkontavo& w = *kontavo;
    // The line-item fields are on TabSheet2, so that page is shown before typing.
    w.PageControl1->setCurrentWidget(w.TabSheet2);
    typeInto(w.ed_pos, pos);
    tab();
    // The description goes to wherever Tab led from ed_pos, so the Tab order between the fields is
    // tested along with the typing.
    QTest::keyClicks(QApplication::focusWidget(), text);
    tab();
    // Tab from the description must reach the quantity; otherwise the quantity would land in the
    // wrong field.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_anzahl));
    QTest::keyClicks(w.ed_anzahl, quantity);
    tab();
    QTest::keyClicks(QApplication::focusWidget(), unit);
    tab();
    // Tab from the unit must reach the unit price.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_epreis));
    QTest::keyClicks(w.ed_epreis, price);
    // Leaving the unit price appends the line item to the grid and returns focus to ed_pos.
    tab();
    // Lets the events queued by the append run before the next line is typed or the grid is
    // checked.
    QCoreApplication::processEvents();
}

// Saves through both modal windows: the save-kind window first, then the folder-and-file window.
// Any other window that opens is closed, so the test cannot hang.
void saveAsPlain(const QString& folder)
{
    testsupport::onNextModal([&](QWidget* kindWindow) {
        // Registered before btn_sp_rech is clicked, since that click leads on to the file window.
        testsupport::onNextModal([&](QWidget* fileWindow) {
            // Only the folder-and-file window is filled in. The file name comes from ed_projekt:
            // "Rohbau Nord" becomes "Rohbau Nord.srd".
            if (fileWindow == fsave_open) {
                fsave_open->edDirlist->setDirectory(folder);
                fsave_open->btn_save->click();
            }
            // Closing a window that is still open ends its modal loop, so control returns to the
            // trigger.
            if (fileWindow->isVisible())
                fileWindow->close();
        });
        if (kindWindow == sp_fenster)
            sp_fenster->btn_sp_rech->click();
        if (kindWindow->isVisible())
            kindWindow->close();
    });
    // Starts the chain. Both handlers must be registered before this, because the windows open
    // modally from inside the trigger.
    kontavo->m_speichern->trigger();
}

void openFile(const QString& path)
{
    // The answer must be scripted before the trigger, because the open command asks for the file
    // from within it.
    platform::FileDialog::scriptAnswer(path);
    kontavo->m_oeffnen->trigger();
}

// Net, discount, VAT, gross and final sum in that order, so that one comparison checks all five.
QStringList totals()
{
    const Tkontavo& w = *kontavo;
    return {w.ed_netto->text(), w.ed_skonto->text(), w.ed_mwst->text(), w.ed_brutto->text(), w.ed_endsumme->text()};
}

// The customer fields plus each switch as "1" or "0". One snapshot taken before saving can then be
// compared whole after reopening, switches included.
QStringList customerBlock()
{
    const Tkontavo& w = *kontavo;
    QStringList texts{w.ed_knr_rech->text(),     w.ed_firma1_rech->text(), w.ed_firma2_rech->text(),
                      w.ed_adress_rech->text(),  w.ed_adress2_rech->text(), w.cb_land_rech->text(),
                      w.ed_plz_rech->text(),     w.ed_ort_rech->text(),    w.rechnung_lbl->text()};
    for (const platform::CheckBox* box : {w.chk_knr, w.chk_firma, w.chk_firma2, w.chk_adr1, w.chk_adr2, w.chk_land,
                                          w.chk_plz, w.chk_ort, w.chk_zeitraum})
        texts << (box->isChecked() ? "1" : "0");
    return texts;
}

} // namespace

// Each slot builds its own Program, so the windows, the folder and the company data are fresh for
// every test.
class TestFirstInvoice : public QObject {
    Q_OBJECT
private slots:
    // The German locale gives the comma as decimal mark and the dot as thousands mark, as in
    // "1.250,00" and "2,5".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void theWholeRoad()
    {
        Program program;
        Tkontavo& start = *kontavo;
        // The title shows that the windows were created from scratch by start().
        QCOMPARE(start.windowTitle(), QStringLiteral("Kontavo Vers. 3.0"));
        // The switches and rates follow the company data from the start.
        QVERIFY(start.chk_skonto->isChecked());
        QVERIFY(start.chk_mwst->isChecked());
        // The rate fields show the [Standard] values from benutzer.ini.
        QCOMPARE(start.sk_pro->text(), QStringLiteral("2"));
        QCOMPARE(start.mw_pro->text(), QStringLiteral("19"));
        // The standard form is there for designer and preview.
        QVERIFY(QFile::exists(program.folder.file("mstand.ini")));
        // Start-up with valid company data asks the user nothing.
        QVERIFY(platform::MessageBox::asked().empty());

        // 2,5 × 12,33 = 30,825, shown as 30,83; 1 × 1.250,00 = 1250,00; 3 × 99,99 = 299,97.
        typeLine("01.1", "Mauerwerk", "2,5", "qm", "12,33");
        typeLine("01.2", "Putz", "1", "qm", "1.250,00");
        typeLine("01.3", "Reinigung", "3", "Std", "99,99");
        QVERIFY(platform::MessageBox::asked().empty());
        platform::StringGrid& grid = *kontavo->asg1_grid;
        // The grid starts with 2 rows and each line item adds one, so three items make 5.
        QCOMPARE(grid.rowCount(), 5);
        QCOMPARE(grid.cell(5, 1).trimmed(), QStringLiteral("30,83"));
        // Column 4 holds the unit price as stored: the thousands dot of "1.250,00" is gone and the
        // value is not padded.
        QCOMPARE(grid.cell(4, 2), QStringLiteral("1250,00"));
        QCOMPARE(grid.cell(5, 2).trimmed(), QStringLiteral("1250,00"));
        QCOMPARE(grid.cell(5, 3).trimmed(), QStringLiteral("299,97"));
        // The last row's column 5 holds the net sum: 30,83 + 1250,00 + 299,97 = 1580,80. This is
        // the cell the totals page reads.
        QCOMPARE(grid.cell(5, 4), QStringLiteral("1580,80"));
        // After each appended line the focus is back on the position field for the next one.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(kontavo->ed_pos));

        Tkontavo& w = *kontavo;
        // Showing TabSheet3 computes the totals from the grid.
        w.PageControl1->setCurrentWidget(w.TabSheet3);
        // 1580,80: discount 31,62; VAT 19 % of 1549,18 = 294,34; gross 1843,52.
        const QStringList expected{"1580,80", "31,62", "294,34", "1843,52", "1843,52"};
        QCOMPARE(totals(), expected);
        // "Neu Rechnen" must give the same five values as showing the page did.
        w.btn_neurechnen->click();
        QCOMPARE(totals(), expected);

        typeInto(w.ed_projekt, "Rohbau Nord");
        typeInto(w.ed_rechdatum->lineEdit(), "01.11.2026");
        // Tab commits the typed date; the text is checked only afterwards.
        tab();
        QCOMPARE(w.ed_rechdatum->text(), QStringLiteral("01.11.2026"));
        typeInto(w.ed_knr_rech, "K-17");
        typeInto(w.ed_firma1_rech, "Bauunternehmung Schmidt GmbH & Co. KG");
        typeInto(w.ed_firma2_rech, "Frau Weber");
        typeInto(w.ed_adress_rech, "Hauptstr. 5");
        typeInto(w.ed_plz_rech, "12345");
        typeInto(w.ed_ort_rech, "Berlin");
        // Switches the customer-number box, so the snapshot includes a switch that differs from
        // its start.
        w.chk_knr->click();
        typeInto(w.rechnung_lbl, "Rechnung Rohbau");
        tab();
        // Snapshot before saving; after the restart the opened invoice must match it exactly.
        const QStringList customer = customerBlock();
        QVERIFY(platform::MessageBox::asked().empty());

        saveAsPlain(program.invoices());
        const QString base = program.invoices() + "/Rohbau Nord";
        // The invoice is stored under the project name with the extension .srd.
        QVERIFY(QFile::exists(base + ".srd"));
        // The save shows exactly one message.
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1)); // the hint after the save
        // Nothing is loaded any more; the status bar says where the invoice went.
        QVERIFY(kontavo->StatusBar1->panelText(0).startsWith("Gespeichert um "));
        QVERIFY(kontavo->StatusBar1->panelText(0).endsWith(base + ".srd"));

        program.restart();
        // An empty customer field proves that the restart kept nothing in memory.
        QCOMPARE(kontavo->ed_firma1_rech->text(), QString());
        openFile(base + ".srd");
        // Opening adds no message of its own; the count is still the one from the save.
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QCOMPARE(customerBlock(), customer);
        QCOMPARE(kontavo->ed_rechdatum->text(), QStringLiteral("01.11.2026"));
        // The totals come back from the file without recomputation.
        QCOMPARE(totals(), expected);
        // Showing the page and "Neu Rechnen" give the totals as saved: the invoice's own final
        // sum is no earlier progress payment.
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2);
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet3);
        QCOMPARE(totals(), expected);
        kontavo->btn_neurechnen->click();
        QCOMPARE(totals(), expected);
        QCOMPARE(kontavo->ed_endsumme2->text(), QStringLiteral("1875,14"));
        // Opening marks the invoice as loaded in the first status panel.
        QVERIFY(kontavo->StatusBar1->panelText(0).contains("ist geladen"));

        // "&Neu" on the invoice as opened asks nothing, and then nothing is loaded.
        kontavo->m_neu->trigger();
        // No question was added, because the opened invoice was not changed.
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QCOMPARE(kontavo->StatusBar1->panelText(0), QString());
        // "Neu" keeps the grid's 5 rows but empties their cells.
        QCOMPARE(kontavo->asg1_grid->rowCount(), 5); // counts stay, cells empty
        QCOMPARE(kontavo->asg1_grid->cell(1, 1), QString());
    }

    // The form designer shows the amounts of the line items as they stand, also when a line was
    // typed after the totals were last shown.
    void editorShowsTheCurrentTotals()
    {
        Program program;
        Tkontavo& w = *kontavo;
        // Net 1 × 100,00; the page is shown once so the totals stand at 100,00.
        typeLine("1", "Estrich", "1", "qm", "100,00");
        w.PageControl1->setCurrentWidget(w.TabSheet3);
        QCOMPARE(w.ed_netto->text(), QStringLiteral("100,00"));
        // The second line is typed after the totals were last shown, so the totals page still
        // holds the older net.
        typeLine("2", "Zulage", "1", "Psch", "0,01");
        QStringList texts;
        // While the designer is open modally, collect the trimmed text of each text shape on its
        // page, then close it so the trigger returns.
        testsupport::onNextModal([&](QWidget* window) {
            for (int i = 0; i < frmdtp->dtp_1->shapeCount(); ++i)
                if (auto* text = dynamic_cast<platform::TextShape*>(frmdtp->dtp_1->shape(i)))
                    texts << text->text().trimmed();
            window->close();
        });
        // Opening the editor switches the tab control to TabSheet4.
        w.m_editor->trigger();
        QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet4);
        // The amounts in the designer end with two non-breaking spaces and the euro sign.
        const QString currency = QStringLiteral("\u00a0\u00a0€");
        // 100,00 + 0,01 = 100,01 must be shown; on failure all texts are printed.
        QVERIFY2(texts.contains("100,01" + currency), qPrintable(texts.join('|')));
        // The stale net, taken from before the second line, must not appear.
        QVERIFY(!texts.contains("100,00" + currency));
        QVERIFY(platform::MessageBox::asked().empty());
    }

    // A new invoice takes the rates stored in the company data.
    void ratesFromTheCompanyData()
    {
        Program program("3", "7");
        QCOMPARE(kontavo->sk_pro->text(), QStringLiteral("3"));
        QCOMPARE(kontavo->mw_pro->text(), QStringLiteral("7"));
    }

    // A file written before the customer block was stored opens as before: the block stays.
    void fileWithSixteenLinesKeepsTheCustomerBlock()
    {
        Program program;
        // 2 × 10 gives a net of 20,00.
        typeLine("1", "x", "2", "qm", "10");
        typeInto(kontavo->ed_projekt, "Alt");
        saveAsPlain(program.invoices());
        // The .spd file is written beside the .srd.
        const QString spd = program.invoices() + "/Alt.spd";
        QStringList lines = platform::readTextLines(spd);
        QVERIFY(lines.size() > 16);
        // Index 16 is the "Kundendaten" header, where the customer block begins.
        QCOMPARE(lines.at(16), QStringLiteral("Kundendaten"));
        platform::writeTextLines(spd, lines.mid(0, 16));
        // Set before opening: a file without the block must leave this text untouched.
        kontavo->ed_firma1_rech->setText("Bleibt");
        openFile(program.invoices() + "/Alt.srd");
        QCOMPARE(kontavo->ed_firma1_rech->text(), QStringLiteral("Bleibt"));
        // The net still comes from the cut file's first lines.
        QCOMPARE(kontavo->ed_netto->text(), QStringLiteral("20,00"));
    }

    // Amounts typed key by key into the unit price, then leaving it.
    void typedPrice_data()
    {
        // The text typed key by key into the unit price.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("appended"); // the total appended, "-" for nothing
        // Whether leaving the field shows the "kein gültiger Gleitkommawert" message.
        QTest::addColumn<bool>("message");
        QTest::newRow("1.250,00") << "1.250,00" << "2500,00" << false;
        // A dot followed by three digits is a thousands mark: 1250 × 2 = 2500,00.
        QTest::newRow("1.250") << "1.250" << "2500,00" << false;
        QTest::newRow("12.345.678,9") << "12.345.678,9" << "24691357,80" << false;
        QTest::newRow("plain 0,5") << "0,5" << "1,00" << false;
        // A dot followed by one digit is refused, so no line is appended.
        QTest::newRow("12.5 is no number") << "12.5" << "-" << true;
        // Four digits after the dot are refused as well.
        QTest::newRow("1.2500 is no number") << "1.2500" << "-" << true;
        QTest::newRow("1. left unfinished") << "1." << "-" << true;
        QTest::newRow("minus alone") << "-" << "-" << true;
        QTest::newRow("1e308") << "1e308" << "-" << true;
        // Twelve integer digits still pass (999999999999 × 2 = 1999999999998,00); thirteen are
        // refused.
        QTest::newRow("thirteen digits") << "1234567890123" << "-" << true;
        QTest::newRow("twelve digits") << "999999999999" << "1999999999998,00" << false;
        QTest::newRow("letters") << "abc" << "-" << true;
    }
    // Quantity 2 is typed first, so an accepted price appears doubled as the line total.
    void typedPrice()
    {
        QFETCH(QString, typed);
        QFETCH(QString, appended);
        QFETCH(bool, message);
        Program program;
        Tkontavo& w = *kontavo;
        w.PageControl1->setCurrentWidget(w.TabSheet2);
        typeInto(w.ed_anzahl, "2");
        typeInto(w.ed_epreis, typed);
        // Typing alone is never checked; the check runs when the field is left.
        QVERIFY(platform::MessageBox::asked().empty()); // nothing while typing
        tab();
        // Gives a message raised while the field is left time to be recorded.
        QTest::qWait(20);
        QCOMPARE(platform::MessageBox::asked().size(), size_t(message ? 1 : 0));
        if (message)
            QCOMPARE(platform::MessageBox::lastText(), QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(typed));
        if (appended == "-") {
            // No line appended: the grid keeps its 2 rows.
            QCOMPARE(w.asg1_grid->rowCount(), 2);
            QCOMPARE(w.ed_epreis->text(), typed); // kept for the user to correct
        } else {
            // One row added for the accepted line item.
            QCOMPARE(w.asg1_grid->rowCount(), 3);
            QCOMPARE(w.asg1_grid->cell(5, 1).trimmed(), appended);
        }
    }

    // Enter in the unit price acts as leaving it: the line is appended.
    void enterInThePriceAppends()
    {
        Program program;
        Tkontavo& w = *kontavo;
        w.PageControl1->setCurrentWidget(w.TabSheet2);
        typeInto(w.ed_anzahl, "3");
        typeInto(w.ed_epreis, "1.000");
        // Return acts as leaving the field: 3 × 1.000 = 3000,00 is appended and focus returns to
        // ed_pos.
        QTest::keyClick(w.ed_epreis, Qt::Key_Return);
        QCOMPARE(w.asg1_grid->rowCount(), 3);
        QCOMPARE(w.asg1_grid->cell(5, 1).trimmed(), QStringLiteral("3000,00"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_pos));
    }

    void typedDate_data()
    {
        // The text typed over the preset "15.03.2025".
        QTest::addColumn<QString>("typed");
        // The date expected afterwards. Refused input keeps 15.03.2025.
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("message");
        QTest::newRow("01.11.2026") << "01.11.2026" << "01.11.2026" << false;
        QTest::newRow("1.11.2026") << "1.11.2026" << "01.11.2026" << false;
        // A two-digit year is read in the 2000s: 26 becomes 2026.
        QTest::newRow("two-digit year") << "24.12.26" << "24.12.2026" << false;
        QTest::newRow("31.12.2026") << "31.12.2026" << "31.12.2026" << false;
        QTest::newRow("no 31st of February") << "31.02.2026" << "15.03.2025" << true;
        QTest::newRow("incomplete") << "01.11" << "15.03.2025" << true;
        // Typed letters are not taken, so "x1.1y1.2026" arrives as "1.11.2026" and is shown as
        // 01.11.2026.
        QTest::newRow("letters are not taken") << "x1.1y1.2026" << "01.11.2026" << false;
    }
    void typedDate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, date);
        QFETCH(bool, message);
        Program program;
        Tkontavo& w = *kontavo;
        // A known previous value shows which inputs are refused: those keep it.
        w.ed_rechdatum->setText("15.03.2025");
        typeInto(w.ed_rechdatum->lineEdit(), typed);
        tab();
        QTest::qWait(20);
        // The field's value and the text in its inner editor must agree.
        QCOMPARE(w.ed_rechdatum->text(), date);
        QCOMPARE(w.ed_rechdatum->lineEdit()->text(), date);
        QCOMPARE(platform::MessageBox::asked().size(), size_t(message ? 1 : 0));
    }

    void calendarPick()
    {
        Program program;
        Tkontavo& w = *kontavo;
        // The calendar opens on this preset date.
        w.ed_leistungzeit1->setText("15.03.2025");
        w.ed_leistungzeit1->showCalendar();
        QCalendarWidget* calendar = w.ed_leistungzeit1->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        // The whole weekday headers fit.
        QVERIFY(calendar->width() >= calendar->sizeHint().width());
        // Emitting clicked stands for the user picking 28 March; the field takes it as dd.MM.yyyy
        // and the popup closes.
        emit calendar->clicked(QDate(2025, 3, 28));
        QCOMPARE(w.ed_leistungzeit1->text(), QStringLiteral("28.03.2025"));
        QVERIFY(!calendar->isVisible());
    }

    // "&Neu" asks before it discards what was not saved; No keeps everything.
    void neuAsksAboutUnsavedChanges()
    {
        Program program;
        // With nothing entered, "Neu" clears without asking.
        kontavo->m_neu->trigger();
        QVERIFY(platform::MessageBox::asked().empty()); // nothing entered yet

        typeLine("1", "x", "2", "qm", "10");
        // The next confirmation is scripted as No, so the grid keeps its 3 rows.
        platform::MessageBox::scriptConfirm(false);
        kontavo->m_neu->trigger();
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QCOMPARE(platform::MessageBox::asked().back().kind, platform::AskedMessage::Confirm);
        QCOMPARE(kontavo->asg1_grid->rowCount(), 3);

        // Yes clears the invoice.
        platform::MessageBox::scriptConfirm(true);
        kontavo->m_neu->trigger();
        QCOMPARE(kontavo->asg1_grid->cell(1, 1), QString());
        // The count stays at 2: an emptied invoice is discarded without a question.
        kontavo->m_neu->trigger(); // emptied: no question
        QCOMPARE(platform::MessageBox::asked().size(), size_t(2));
    }

    // "Datei überschreiben" after a new line item stores the totals with that line.
    void overwriteStoresCurrentTotals()
    {
        Program program;
        typeLine("1", "x", "2", "qm", "10");
        typeInto(kontavo->ed_projekt, "Neu");
        saveAsPlain(program.invoices());
        const QString base = program.invoices() + "/Neu";
        openFile(base + ".srd");
        // 20,00 from the saved line plus 1 × 80 gives a net of 100,00.
        typeLine("2", "y", "1", "qm", "80");
        // Overwriting must compute the totals itself, because the totals page was never shown
        // after the new line.
        kontavo->m_ueberschreiben->trigger(); // without showing "Rechnungsdaten"
        const QStringList lines = platform::readTextLines(base + ".spd");
        // Index 5 of the .spd holds the net and index 9 the final sum.
        QCOMPARE(lines.at(5), QStringLiteral("100,00"));   // net
        QCOMPARE(lines.at(9), QStringLiteral("116,62"));   // final: 100 - 2 + 18,62
        kontavo->m_neu->trigger();
        // The last message is an info, not a confirmation: after the overwrite nothing counts as
        // unsaved.
        QCOMPARE(platform::MessageBox::asked().back().kind, platform::AskedMessage::Info); // no question
    }

    // The two totals commands agree with each other on many net sums and rates.
    void showAndNeuRechnenAgree()
    {
        Program program;
        Tkontavo& w = *kontavo;
        // A fixed seed gives the same 400 cases on every run.
        QRandomGenerator random(4711);
        const QStringList rates{"0", "2", "2,5", "3", "7", "16", "19", "20"};
        platform::StringGrid& grid = *w.asg1_grid;
        for (int i = 0; i < 400; ++i) {
            // Cents from -1000 to 199998999, that is nets from -10,00 to 1999989,99.
            const qint64 cents = qint64(random.bounded(200000000)) - 1000;
            // Builds a German amount from cents: -5 becomes "-0,05" and 123456 becomes "1234,56".
            const QString net = QString::asprintf("%s%lld,%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                                                  std::llabs(cents) % 100);
            // Rates include "2,5" and "0", so comma rates and zero rates are covered.
            w.sk_pro->setText(rates[random.bounded(rates.size())]);
            w.mw_pro->setText(rates[random.bounded(rates.size())]);
            // The net goes into the sum cell, the last row's column 5, which the totals page
            // reads.
            grid.setCell(5, grid.rowCount() - 1, net);
            w.PageControl1->setCurrentWidget(w.TabSheet2);
            // Leaving the page and showing it again runs the computation done on showing.
            w.PageControl1->setCurrentWidget(w.TabSheet3);
            const QStringList shown = totals() + QStringList{w.ed_endsumme2->text()};
            // The net field shows the sum cell's text unchanged.
            QCOMPARE(shown.first(), net);
            w.btn_neurechnen->click();
            // "Neu Rechnen" must reproduce all six values exactly.
            QCOMPARE(totals() + QStringList{w.ed_endsumme2->text()}, shown);
        }
        QVERIFY(platform::MessageBox::asked().empty());
    }

    // Tab on "Rechnungsdaten" goes down the left side, then down the customer block: from the
    // period switch on to the rates, never back up.
    void tabOrderFollowsTheLayout()
    {
        Program program;
        Tkontavo& w = *kontavo;
        w.PageControl1->setCurrentWidget(w.TabSheet3);
        // Empty text only focuses ed_projekt, where the walk starts.
        typeInto(w.ed_projekt, QString());
        QStringList visited;
        // 40 Tab presses are enough to pass through every expected name.
        for (int i = 0; i < 40; ++i) {
            QWidget* focus = QApplication::focusWidget();
            // Walks up to the first named widget, so the inner editor of a date field is counted
            // under the date field's own name and not as "datefield".
            for (QWidget* named = focus; named; named = named->parentWidget())
                if (!named->objectName().isEmpty() && named->objectName() != "datefield") {
                    visited << named->objectName();
                    break;
                }
            tab();
        }
        // The computed number and amounts are passed by.
        QVERIFY(!visited.contains("ed_az") && !visited.contains("ed_netto") && !visited.contains("ed_endsumme"));
        const QStringList expected{"ed_projekt", "ed_rechnr", "ed_rechdatum", "ed_leistungzeit1",
                                   "ed_leistungzeit2", "chk_zeitraum", "sk_pro", "mw_pro",
                                   "btn_neurechnen", "rechnung_lbl", "btn_help_rd", "ed_knr_rech", "chk_knr",
                                   "ed_firma1_rech", "ed_plz_rech", "ed_ort_rech", "chk_ort"};
        // Each name must be found after the one before it. indexOf gives -1 for a missing name,
        // which is never greater than the previous position, so missing or out-of-order names both
        // fail.
        qsizetype at = -1;
        for (const QString& name : expected) {
            const qsizetype next = visited.indexOf(name);
            QVERIFY2(next > at, qPrintable(name + " in " + visited.join(", ")));
            at = next;
        }
    }

    // Enter on a focused button presses it.
    void enterPressesTheFocusedButton()
    {
        Program program;
        Tkontavo& w = *kontavo;
        w.PageControl1->setCurrentWidget(w.TabSheet3);
        // The sum cell and the net field are set by hand, so no line item needs typing.
        w.asg1_grid->setCell(5, w.asg1_grid->rowCount() - 1, "100,00");
        w.ed_netto->setText("100,00");
        // Empty text only gives the button focus.
        typeInto(w.btn_neurechnen, QString());
        QTest::keyClick(w.btn_neurechnen, Qt::Key_Return);
        // 100 - 2 + 19 % of 98 = 116,62. QTRY waits for the press to be handled.
        QTRY_COMPARE(w.ed_brutto->text(), QStringLiteral("116,62"));
    }

    // In the company data window Enter in a field presses nothing, Enter on a focused button
    // presses it.
    void enterInTheCompanyData()
    {
        Program program;
        // Results are kept in flags and checked after the modal window has closed, because a
        // QVERIFY inside the lambda would only leave the lambda.
        bool keptOpen = false, saved = false, closed = false;
        testsupport::onNextModal([&](QWidget*) {
            benutzer->ben_name->setFocus();
            benutzer->ben_name->setText("Enter & Co");
            // Return in a field must leave the window open.
            QTest::keyClick(benutzer->ben_name, Qt::Key_Return);
            QCoreApplication::processEvents();
            keptOpen = benutzer->isVisible();
            benutzer->btn_ben_save->setFocus();
            QTest::keyClick(benutzer->btn_ben_save, Qt::Key_Return);
            // Waits up to 2 s for the saved name to reach benutzer.ini.
            saved = QTest::qWaitFor([&] {
                return platform::readTextLines(program.folder.file("benutzer.ini")).contains("Name=Enter & Co");
            }, 2000);
            benutzer->btn_ben_clo->setFocus();
            QTest::keyClick(benutzer->btn_ben_clo, Qt::Key_Return);
            closed = QTest::qWaitFor([] { return !benutzer->isVisible(); }, 2000);
            // Closes the window if Return did not, so the modal loop ends and the flags get
            // checked.
            if (!closed)
                benutzer->close();
        });
        kontavo->m_benutzer->trigger();
        QVERIFY(keptOpen);
        QVERIFY(saved);
        QVERIFY(closed);
    }

    // Enter on the focused save-kind button goes on to the folder-and-file window.
    void enterInTheSaveWindows()
    {
        Program program;
        typeInto(kontavo->ed_projekt, "Enter");
        QString second;
        bool focusOnName = false, kindFocus = false;
        testsupport::onNextModal([&](QWidget* kindWindow) {
            testsupport::onNextModal([&](QWidget* fileWindow) {
                // Records which window came second; the check expects fsave_open.
                second = fileWindow->objectName();
                fsave_open->edDirlist->setDirectory(program.invoices());
                // The name field has the focus; Enter there saves.
                focusOnName = fileWindow->focusWidget() == fsave_open->ed_file;
                // Return in the name field saves; the file is checked after the trigger returns.
                QTest::keyClick(fsave_open->ed_file, Qt::Key_Return);
                if (fsave_open->isVisible())
                    fsave_open->close();
            });
            // The first save button has the focus (not the window's close button).
            kindFocus = kindWindow->focusWidget() == sp_fenster->btn_sp_rech;
            sp_fenster->btn_sp_rech->setFocus();
            QTest::keyClick(sp_fenster->btn_sp_rech, Qt::Key_Return);
        });
        kontavo->m_speichern->trigger();
        QCOMPARE(second, QStringLiteral("fsave_open"));
        QVERIFY(focusOnName);
        QVERIFY(kindFocus);
        // The file named after the project shows that the save went through.
        QVERIFY(QFile::exists(program.invoices() + "/Enter.srd"));
    }

    // Destroying the windows runs no handler of a window being destroyed.
    void noHandlerWhileWindowsAreDestroyed()
    {
        Program program;
        // The company data window is shown without a modal loop, so it still exists when the
        // windows are destroyed.
        benutzer->show();
        // The currency box holds focus while the windows are destroyed.
        benutzer->ben_cb_waehrung->setFocus();
        QTRY_VERIFY(benutzer->ben_cb_waehrung->hasFocus());
        int ran = 0;
        // The handler is tied to the box being destroyed, with kontavo as its context.
        platform::connectHandler(benutzer->ben_cb_waehrung, &QObject::destroyed, kontavo, [&] { ++ran; });
        workbench::destroyWindows();
        // Zero shows that the handler did not run while the windows were destroyed.
        QCOMPARE(ran, 0);
        workbench::createWindows(); // the fixture destroys them again
        // After the windows are created again, handlers run once more.
        platform::runHandler([&] { ++ran; });
        QCOMPARE(ran, 1);
    }
};

// Creates the application and runs every private slot of the test class.
QTEST_MAIN(TestFirstInvoice)
#include "tst_firstinvoice.moc"
