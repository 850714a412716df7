// The invoice file set through the windows: "Speichern" (save-kind and folder-and-file window),
// "&Öffnen", "Datei überschreiben" and "&Neu".
#include "letter/abschlus.h"
#include "platform/checkcombobox.h"
#include "platform/columnlistbox.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/folderlist.h"
#include "platform/statusbar.h"
#include "platform/stringgrid.h"
#include "platform/textfile.h"
#include "workbench/benutz.h"
#include "workbench/gridtext.h"
#include "workbench/kontavo.h"
#include "workbench/meld_2.h"
#include "workbench/r_rech.h"
#include "workbench/saveopen.h"
#include "workbench/sp_meld.h"
#include "testsupport.h"
#include "invoicesaves.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <map>

#include <sys/stat.h>

namespace {

// Non-breaking space used in the status texts and list lines the program writes.
const QChar kNbsp(0x00A0);
// Hint shown after a plain save. It is compared whole, so it must match the shown text exactly,
// including the \r that breaks its line.
const QString kNextAzHint = QStringLiteral("Um die nächtse AZ zu erstellen \rmüssen Sie die letzte AZ neuladen.");
// Extensions of the seven files every save writes as base name plus extension. The project's
// ".dat" file, which holds the lock number, is not among them and is checked on its own.
const QStringList kSetExtensions = {".srd", ".sdd", ".spd", ".sad", ".szd", ".shd", ".sld"};

using Rows = QList<QStringList>;


// Copies each row's texts in order, so grids compare row by row, empty rows and rows of different
// length included.
Rows gridRows(const platform::StringGrid& grid)
{
    Rows rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        rows << grid.rowTexts(r);
    return rows;
}

// The grid is cleared first so that cells of its earlier content do not remain. A row shorter than
// the grid leaves its other cells empty.
void setGridRows(platform::StringGrid& grid, const Rows& rows)
{
    grid.clear();
    grid.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        grid.setRowTexts(r, rows[r]);
}

// Copies the column texts of each item in order, the list counterpart of gridRows.
Rows listItems(const platform::ColumnListBox& list)
{
    Rows items;
    for (int i = 0; i < list.count(); ++i)
        items << list.texts(i);
    return items;
}

// Empties the list, then adds each item with its column texts.
void setListItems(platform::ColumnListBox& list, const Rows& items)
{
    list.clear();
    for (const QStringList& item : items)
        list.addItem(item);
}

// The sixteen invoice-data controls in ".spd" order.
QStringList invoiceData()
{
    const Tkontavo& w = *kontavo;
    return {w.ed_projekt->text(),       w.ed_rechnr->text(),  w.ed_rechdatum->text(), w.ed_leistungzeit1->text(),
            w.ed_leistungzeit2->text(), w.ed_netto->text(),   w.ed_skonto->text(),    w.ed_mwst->text(),
            w.ed_brutto->text(),        w.ed_endsumme->text(), w.ed_az->text(),       w.ed_azsumme->text(),
            w.sk_pro->text(),           w.mw_pro->text(),      w.ed_azsumme2->text(), w.ed_endsumme2->text()};
}

// Holds one field for each grid and column list of the invoice window, plus the sixteen data
// texts. The fields are compared one by one, so a failure names the part that changed.
struct Snapshot {
    Rows lineItems, aufmass, az, az2, lvHaupt, lvPos;
    QStringList data;
};

// Takes the current contents of every grid, list and data field of kontavo.
Snapshot snapshot()
{
    const Tkontavo& w = *kontavo;
    return {gridRows(*w.asg1_grid), gridRows(*w.aufmass_grid), gridRows(*w.az_grid), gridRows(*w.az_grid2),
            listItems(*w.clb_Lvhaupt), listItems(*w.clb_lvpos), invoiceData()};
}

// A small invoice with umlauts, the euro sign, quotes and commas in every kind of file.
void fillInvoice(const QString& project, const QString& az = "2", const QString& lock = "3")
{
    // az goes into ed_az and lock into lbl_sperre. Passing "0" and "" gives a project with no lock
    // yet.
    Tkontavo& w = *kontavo;
    w.ed_projekt->setText(project);
    w.ed_rechnr->setText("R-2024/17 \"Süd\", €");
    w.ed_rechdatum->setText("24.12.2024");
    w.ed_leistungzeit1->setText("02.12.2024");
    w.ed_leistungzeit2->setText("20.12.2024");
    w.ed_netto->setText("1234,50");
    w.ed_skonto->setText("24,69");
    w.ed_mwst->setText("229,86");
    w.ed_brutto->setText("1439,67");
    w.ed_endsumme->setText("1139,67");
    w.ed_az->setText(az);
    w.ed_azsumme->setText("300,00");
    w.sk_pro->setText("2");
    w.mw_pro->setText("19");
    w.ed_azsumme2->setText("300,00");
    w.ed_endsumme2->setText("1164,36");
    w.lbl_sperre->setText(lock);
    // The amounts above are the totals of these line items with 2 % and 19 %, which every save
    // computes again before it writes.
    benutzer->chk_skonto->setChecked(true);
    benutzer->chk_mwst->setChecked(true);
    // Trace: net 1234,50; a 2 % discount of 24,69 leaves 1209,81; 19 % VAT on that is 229,86;
    // gross 1439,67. Less the 300,00 progress payment this gives 1139,67, and E2 = 1139,67 + 24,69
    // = 1164,36. The last row is the footer, and the leading spaces of "   1234,50" must survive
    // the round trip.
    setGridRows(*w.asg1_grid, {{"Position", "Leistungsbeschreibung", "Anzahl", "Einheit", "Einzelpreis", "Gesamtpreis"},
                               {"01.1", "Dämmung \"WLG 035\", 12 cm – 5 € je m²", "12,50", "m²", "98,76", "   1234,50"},
                               {"", "Netto-Summe:", "", "€", "", "1234,50"}});
    // A twelve-column measurement sheet ending in a row with no texts.
    setGridRows(*w.aufmass_grid, {{"Pos", "Bauteil", "Ort", "Länge", "Breite", "Höhe", "Einheit", "Fak 1", "Fak 2", "", "Gesamt", "Einheit"},
                                  {"01", "Außenwand \"Süd\"", "EG, links", "4,50", "2,75", "", "m²", "1,00", "1,00", "", "     12,38", "m²"},
                                  {}});
    // Header, one progress payment and the footer with its sum.
    setGridRows(*w.az_grid, {{"AZ", "Summe"}, {"1", "300,00"}, {"", "300,00"}});
    setGridRows(*w.az_grid2, {{"AZ", "Summe"}, {"1", "300,00"}, {"", "300,00"}});
    // Texts holding commas and quotes test the comma-text quoting of the list files.
    setListItems(*w.clb_Lvhaupt, {{"01", "Außenwände, \"Süd\""}, {"02", "Dach"}});
    setListItems(*w.clb_lvpos, {{"01.1", "Dämmung 12 €", "12,50", "m²", "98,76"}, {"01.2", "", "", "", ""}});
}

// Expected text of status panel 0 after an open: the ".srd" name between two non-breaking spaces
// on each side.
QString statusLoaded(const QString& base)
{
    return "Diese Datei" + QString(2, kNbsp) + base + ".srd" + QString(2, kNbsp) + "ist geladen";
}

// Reads a saved grid file with the program's own reader, so its rows can be compared without
// opening the invoice.
Rows gridFile(const QString& path)
{
    platform::StringGrid grid;
    workbench::ReadGridText(grid, path);
    return gridRows(grid);
}

} // namespace

// Each slot builds its own Windows and, most often, an invoice folder from w.invoices(). It saves
// through the save-kind and folder-and-file windows and opens through the open dialog.
class TestInvoiceFiles : public QObject {
    Q_OBJECT
private slots:
    void saveNewOpenKeepsEveryCharacter()
    {
        Windows w;
        const QString folder = w.invoices();
        fillInvoice("Neubau Süd");
        // The customer name must outlast both the save and "Neu".
        kontavo->ed_firma1_rech->setText("Müller & Söhne");
        const Snapshot before = snapshot();

        // saveAs reports whether the save window was shown, which name it proposed and whether it
        // stayed open after the save.
        const SaveRun run = saveAs(Kind::Plain, folder);
        QVERIFY(run.shown);
        QCOMPARE(run.proposed, QStringLiteral("Neubau Süd"));
        QVERIFY(!run.stayedOpen);
        QCOMPARE(platform::MessageBox::lastText(), kNextAzHint);
        QVERIFY(!sp_fenster->isVisible());

        const QString base = folder + "/Neubau Süd";
        // QVERIFY2 names the missing extension.
        for (const QString& ext : kSetExtensions)
            QVERIFY2(QFileInfo::exists(base + ext), qPrintable(ext));
        // The project file holds the lock, "3".
        QCOMPARE(platform::readTextLines(folder + "/Neubau Süd.dat"), QStringList{"3"});
        // Windows text: cp1252 and CR LF.
        const QByteArray spd = bytesOf(base + ".spd");
        QVERIFY(spd.startsWith("Neubau S\xfc" "d\r\nR-2024/17 \"S\xfc" "d\", \x80\r\n24.12.2024\r\n"));
        QVERIFY(bytesOf(base + ".srd").contains("1,1,D\xe4mmung \"WLG 035\", 12 cm \x96 5 \x80 je m\xb2\r\n"));

        // The save empties the window for the next invoice and keeps project, customer and lock.
        QCOMPARE(kontavo->asg1_grid->cell(1, 0), kNbsp + QStringLiteral("Leistungsbbeschreibung"));
        QCOMPARE(kontavo->asg1_grid->cell(1, 1), QString());
        QCOMPARE(kontavo->asg1_grid->rowCount(), 3);
        // Amounts, the progress number and the lists are cleared, while project, lock and E2 are
        // kept.
        QCOMPARE(kontavo->ed_netto->text(), QStringLiteral("0,00"));
        QCOMPARE(kontavo->ed_azsumme->text(), QStringLiteral("0,00"));
        QCOMPARE(kontavo->ed_az->text(), QStringLiteral("0"));
        QCOMPARE(kontavo->clb_lvpos->count(), 0);
        QCOMPARE(kontavo->ed_projekt->text(), QStringLiteral("Neubau Süd"));
        QCOMPARE(kontavo->lbl_sperre->text(), QStringLiteral("3"));
        QCOMPARE(kontavo->ed_endsumme2->text(), QStringLiteral("1164,36"));

        // "Neu" resets what the save keeps, but not project and customer.
        kontavo->m_neu->trigger();
        QCOMPARE(kontavo->lbl_sperre->text(), QStringLiteral("0"));
        QCOMPARE(kontavo->ed_endsumme2->text(), QStringLiteral("0,00"));
        QCOMPARE(kontavo->ed_azgesamt2->text(), QStringLiteral("0,00"));
        QCOMPARE(kontavo->aufmass_grid->rowTexts(0),
                 (QStringList{"Pos", "Bauteil", "Ort", "Länge", "Breite", "Höhe", "Einheit", "Fak 1", "Fak 2", "",
                              "Gesamt", "Einheit"}));
        QCOMPARE(kontavo->az_grid2->rowTexts(0), (QStringList{"AZ", "Summe"}));
        QCOMPARE(kontavo->ed_projekt->text(), QStringLiteral("Neubau Süd"));
        QCOMPARE(kontavo->ed_firma1_rech->text(), QStringLiteral("Müller & Söhne"));

        // Comparing the message count before and after shows that the open asked nothing.
        const auto messages = platform::MessageBox::asked().size();
        openFile(base + ".srd");
        QCOMPARE(platform::MessageBox::asked().size(), messages);
        const Snapshot after = snapshot();
        // Each part is compared on its own, so a failure names the part that differs.
        QCOMPARE(after.lineItems, before.lineItems);
        QCOMPARE(after.aufmass, before.aufmass);
        QCOMPARE(after.az, before.az);
        QCOMPARE(after.az2, before.az2);
        QCOMPARE(after.lvHaupt, before.lvHaupt);
        QCOMPARE(after.lvPos, before.lvPos);
        QCOMPARE(after.data, before.data);
        // Long texts read into the fields show from their start.
        for (QLineEdit* field : {kontavo->ed_projekt, kontavo->ed_rechnr, kontavo->rechnung_lbl})
            QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(kontavo->lbl_sperre->text(), QStringLiteral("3"));
        // The opened invoice becomes the loaded progress payment: its number goes to ed_aznr and
        // its final sums to ed_azgesamt and ed_azgesamt2, ready for the next progress save.
        QCOMPARE(kontavo->ed_aznr->text(), QStringLiteral("2"));
        QCOMPARE(kontavo->ed_azgesamt->text(), QStringLiteral("1139,67"));
        QCOMPARE(kontavo->ed_azgesamt2->text(), QStringLiteral("1164,36"));
        // The intermediate sum the files do not hold is this invoice's own (N - S), not the "0,00"
        // the save left, nor another invoice's.
        QCOMPARE(kontavo->ed_zwsumme->text(), QStringLiteral("1209,81"));
        // lbl_pfad keeps a trailing "/"; lbl_dname is the full path without extension; status
        // panel 2 shows the folder without the slash.
        QCOMPARE(kontavo->lbl_pfad->text(), folder + "/");
        QCOMPARE(kontavo->lbl_dname->text(), base);
        QCOMPARE(kontavo->StatusBar1->panelText(0), statusLoaded(base));
        QCOMPARE(kontavo->StatusBar1->panelText(2), folder);
    }

    void progressPaymentsAreNumberedAndLocked()
    {
        Windows w;
        const QString folder = w.invoices();
        // Number 0 and no lock: the project's first progress payment.
        fillInvoice("Rohbau", "0", "");
        kontavo->ed_aznr->setText("0");
        kontavo->ed_azgesamt->setText("0,00");
        // Empty progress grids, holding only the header and an empty footer row.
        setGridRows(*kontavo->az_grid, {{"AZ", "Summe"}, {}});
        setGridRows(*kontavo->az_grid2, {{"AZ", "Summe"}, {}});

        QString azInWindow, lockInWindow;
        // runSave picks the kind and calls the lambda while the folder-and-file window is open. By
        // then the number and the lock have already been raised to 1.
        SaveRun run = runSave(Kind::Progress, [&](SaveRun&) {
            azInWindow = kontavo->ed_az->text();
            lockInWindow = kontavo->lbl_sperre->text();
            fsave_open->edDirlist->setDirectory(folder);
            fsave_open->btn_save->click();
        });
        // A progress save proposes "<number>.AZ_" followed by the project name.
        QCOMPARE(run.proposed, QStringLiteral("1.AZ_Rohbau"));
        QCOMPARE(azInWindow, QStringLiteral("1"));
        QCOMPARE(lockInWindow, QStringLiteral("1"));
        QCOMPARE(platform::readTextLines(folder + "/Rohbau.dat"), QStringList{"1"});
        QCOMPARE(platform::readTextLines(folder + "/1.AZ_Rohbau.spd").at(10), QStringLiteral("1"));
        QCOMPARE(gridFile(folder + "/1.AZ_Rohbau.sad").size(), 2); // nothing to carry forward

        // Opening the first progress payment sets ed_aznr to 1 and the label to "2.AZ", the number
        // the next progress save takes.
        openFile(folder + "/1.AZ_Rohbau.srd");
        QCOMPARE(kontavo->ed_aznr->text(), QStringLiteral("1"));
        QCOMPARE(kontavo->rechnung_lbl->text(), QStringLiteral("2.AZ"));
        QStringList carried;
        run = runSave(Kind::Progress, [&](SaveRun&) {
            carried = kontavo->az_grid->rowTexts(1) + kontavo->az_grid2->rowTexts(1);
            fsave_open->btn_save->click(); // the folder of the opened invoice is offered
        });
        QCOMPARE(run.proposed, QStringLiteral("2.AZ_Rohbau"));
        // Without earlier progress payments AZ 1 was the gross sum.
        QCOMPARE(carried, (QStringList{"1", "1439,67", "1", "1464,36"}));
        QCOMPARE(platform::readTextLines(folder + "/Rohbau.dat"), QStringList{"2"});
        // The file holds the carried line and a footer with its sum.
        QCOMPARE(gridFile(folder + "/2.AZ_Rohbau.sad"), (Rows{{"AZ", "Summe"}, {"1", "1439,67"}, {"", "1439,67"}}));
        QCOMPARE(platform::readTextLines(folder + "/2.AZ_Rohbau.spd").at(10), QStringLiteral("2"));
        // AZ 2 holds the same work as AZ 1: its final sum deducts AZ 1 and leaves nothing to pay,
        // and it opens again with that sum.
        QCOMPARE(platform::readTextLines(folder + "/2.AZ_Rohbau.spd").at(9), QStringLiteral("0,00"));
        openFile(folder + "/2.AZ_Rohbau.srd");
        // Switching pages recomputes the totals, as showing the page does.
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2);
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet3);
        QCOMPARE(kontavo->ed_endsumme->text(), QStringLiteral("0,00"));
        // The progress sum comes back from the ".sad" file: 1439,67 - 1439,67 leaves E at 0,00.
        QCOMPARE(kontavo->ed_azsumme->text(), QStringLiteral("1439,67"));
    }

    void plainSaveOfANewProjectOpensAgain()
    {
        Windows w;
        const QString folder = w.invoices();
        fillInvoice("Rohbau", "0", ""); // no lock yet: nothing of the project opened, no "Neu"
        saveAs(Kind::Plain, folder);
        // With no lock yet, the project file is written with "0".
        QCOMPARE(platform::readTextLines(folder + "/Rohbau.dat"), QStringList{"0"});
        const auto messages = platform::MessageBox::asked().size();
        openFile(folder + "/Rohbau.srd");
        QCOMPARE(platform::MessageBox::asked().size(), messages);
        // The lock 0 is read back, and the label offers the first progress payment.
        QCOMPARE(kontavo->lbl_sperre->text(), QStringLiteral("0"));
        QCOMPARE(kontavo->rechnung_lbl->text(), QStringLiteral("1.AZ"));
        QCOMPARE(kontavo->lbl_dname->text(), folder + "/Rohbau");
    }

    void progressButtonFollowsTheLock_data()
    {
        QTest::addColumn<QString>("az");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("enabled");
        // Number 9 is below lock 10, so the progress button is disabled.
        QTest::newRow("below the lock") << "9" << "10" << false;
        QTest::newRow("at the lock") << "10" << "10" << true;
        // The comparison is numeric: as texts, "2" would sort after "10".
        QTest::newRow("numbers, not texts") << "2" << "10" << false;
        // Without a lock, the button is enabled.
        QTest::newRow("no lock yet") << "0" << "" << true;
    }
    void progressButtonFollowsTheLock()
    {
        QFETCH(QString, az);
        QFETCH(QString, lock);
        QFETCH(bool, enabled);
        Windows w;
        kontavo->ed_az->setText(az);
        kontavo->lbl_sperre->setText(lock);
        // The flag starts at the wrong value, so the test fails if the save-kind window never
        // opens.
        bool shownEnabled = !enabled;
        testsupport::onNextModal([&](QWidget* modal) {
            shownEnabled = sp_fenster->btn_sp_az->isEnabled();
            modal->close();
        });
        kontavo->m_speichern->trigger();
        QCOMPARE(shownEnabled, enabled);
        QVERIFY(sp_fenster->btn_sp_az->isEnabled()); // closing enables it again
    }

    void missingProjectNameStopsTheChoice()
    {
        Windows w;
        // An empty project name.
        fillInvoice("", "0", "0");
        QString line1, line2;
        bool stillOpen = false;
        // The outer callback runs when the save-kind window opens; the inner one runs for the
        // message window that the progress button brings up.
        testsupport::onNextModal([&](QWidget* kindWindow) {
            testsupport::onNextModal([&](QWidget* message) {
                line1 = meld2->lbl_meld_zeile1->text();
                line2 = meld2->lbl_meld_zeile2->text();
                message->close();
            });
            sp_fenster->btn_sp_az->click();
            // After the refusal the save-kind window is still open.
            stillOpen = sp_fenster->isVisible();
            kindWindow->close();
        });
        kontavo->m_speichern->trigger();
        QCOMPARE(line1, QStringLiteral("Bitte geben Sie erst ein"));
        QCOMPARE(line2, QStringLiteral("Projektnamen ein !"));
        QVERIFY(stillOpen);
        // The refused choice left the number unraised.
        QCOMPARE(kontavo->ed_az->text(), QStringLiteral("0"));
    }

    void cancelUndoesTheChoice_data()
    {
        QTest::addColumn<bool>("progress");
        QTest::addColumn<QString>("aznr");
        QTest::addColumn<QString>("azgesamt");
        QTest::addColumn<QString>("azInWindow");
        QTest::addColumn<int>("rowsInWindow");
        // A plain save raises nothing: ed_az stays 3 and the grid keeps 3 rows.
        QTest::newRow("plain") << false << "3" << "500,00" << "3" << 3;
        // A progress save raises ed_az to 4 and carries the loaded payment (number 3, 500,00) into
        // a fourth row while the file window is open.
        QTest::newRow("progress payment") << true << "3" << "500,00" << "4" << 4;
        // Nothing was carried forward, so nothing is removed: the earlier line stays.
        QTest::newRow("progress payment, nothing carried") << true << "0" << "0,00" << "4" << 3;
    }
    void cancelUndoesTheChoice()
    {
        QFETCH(bool, progress);
        QFETCH(QString, aznr);
        QFETCH(QString, azgesamt);
        QFETCH(QString, azInWindow);
        QFETCH(int, rowsInWindow);
        Windows w;
        const QString folder = w.invoices();
        fillInvoice("Rohbau", "3", "3");
        kontavo->ed_aznr->setText(aznr);
        kontavo->ed_azgesamt->setText(azgesamt);
        kontavo->ed_azgesamt2->setText(azgesamt);
        const Snapshot before = snapshot();

        QString az;
        int rows = 0;
        // "Abbrechen" is clicked from inside the folder-and-file window.
        runSave(progress ? Kind::Progress : Kind::Plain, [&](SaveRun&) {
            fsave_open->edDirlist->setDirectory(folder);
            az = kontavo->ed_az->text();
            rows = kontavo->az_grid->rowCount();
            fsave_open->btn_so_abr->click();
        });
        QCOMPARE(az, azInWindow);
        QCOMPARE(rows, rowsInWindow);
        const Snapshot after = snapshot();
        // After cancelling, grids and data texts equal the snapshot, the lock is back at 3, and
        // the folder holds no file.
        QCOMPARE(after.az, before.az);
        QCOMPARE(after.az2, before.az2);
        QCOMPARE(after.data, before.data);
        QCOMPARE(kontavo->lbl_sperre->text(), QStringLiteral("3"));
        QVERIFY(folderContents(folder).empty());
        QVERIFY(!fsave_open->isVisible() && !sp_fenster->isVisible());
    }

    void clickingAFileChoosesTheNumber()
    {
        Windows w;
        const QString folder = w.invoices();
        // A subfolder and three files, of which only the ".srd" names are listed.
        QDir(folder).mkdir("Unterordner");
        for (const char* name : {"4.AZ_Rohbau.srd", "Alt.srd", "notiz.txt"})
            platform::writeTextLines(folder + "/" + QLatin1String(name), {});
        fillInvoice("Rohbau", "3", "3");
        kontavo->ed_aznr->setText("3");

        QStringList seen;
        runSave(Kind::Progress, [&](SaveRun&) {
            platform::FileListBox* files = fsave_open->edfilelist;
            fsave_open->edDirlist->setDirectory(folder);
            // Laying out the items first makes visualItemRect return real positions for the
            // clicks.
            files->doItemsLayout();
            QCOMPARE(files->count(), 2); // only "*.srd"
            // After each click the lambda records the file-name field and ed_az.
            const auto click = [&](const QString& name) {
                const QList<QListWidgetItem*> items = files->findItems(name, Qt::MatchExactly);
                QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(items.at(0)).center());
                seen << fsave_open->ed_file->text() + " " + kontavo->ed_az->text();
            };
            click("Alt.srd");
            click("4.AZ_Rohbau.srd");
            click("Alt.srd");
            fsave_open->edDirlist->setDirectory(folder + "/Unterordner");
            seen << fsave_open->ed_file->text() + " " + kontavo->ed_az->text() + " " + fsave_open->lbl_path->text();
        });
        // A name starting "4.AZ_" sets ed_az to 4 and "Alt" brings back 3. Changing the folder
        // keeps both and shows the new path.
        QCOMPARE(seen, (QStringList{"Alt 3", "4.AZ_Rohbau 4", "Alt 3", "4.AZ_Rohbau 4 " + folder + "/Unterordner"}));
        QCOMPARE(kontavo->ed_az->text(), QStringLiteral("3")); // "Abbrechen"
    }

    void invoiceListKeepsEarlierLines()
    {
        Windows w;
        const QString folder = w.invoices();
        // The list file starts with one line separated by non-breaking spaces and one separated by
        // plain spaces.
        w.folder.writeLines("lbx.rsh", {"01.10.2024" + QString(kNbsp) + "-" + kNbsp + "Altbau Köln", "05.11.2024 - x"});
        fillInvoice("Rohbau");
        saveAs(Kind::Plain, folder, "Rohbau März");
        // The new line joins the invoice date and the chosen file name, not the project name, with
        // a non-breaking-space dash.
        const QString line = "24.12.2024" + QString(kNbsp) + "-" + kNbsp + "Rohbau März";
        // The earlier lines stay in their order and the new one is appended.
        QCOMPARE(platform::readTextLines(w.folder.file("lbx.rsh")),
                 (QStringList{"01.10.2024" + QString(kNbsp) + "-" + kNbsp + "Altbau Köln", "05.11.2024 - x", line}));
        // The letter window's list holds a single entry, the new line.
        QCOMPARE(abschl_brief->lbx_br_rechng->count(), 1);
        QCOMPARE(abschl_brief->lbx_br_rechng->itemText(0), line);
    }

    // A measurement sheet whose first row was emptied before saving: its main positions and
    // block totals still get their colours and fonts when it is opened.
    void aSheetWithAnEmptyFirstRowOpensFormatted()
    {
        Windows w;
        const QString folder = w.invoices();
        fillInvoice("Rohbau", "0", "");
        // Row 1 is empty, row 2 a main position, row 3 its sub-position, and row 4 a block total
        // marked "x" in column 9.
        setGridRows(*kontavo->aufmass_grid, {{"Pos", "Bauteil", "Ort", "Länge", "Breite", "Höhe", "Einheit", "Fak 1", "Fak 2", "", "Gesamt", "Einheit"},
                                             {},
                                             {"04", "Dach", "OG"},
                                             {"04.1", "Sparren", "OG", "2,00", "3,00", "", "m²", "1,00", "1,00", "", "      6,00", "m²"},
                                             {"", "Gesamt:", "", "", "", "", "", "", "", "x", "      6,00", "m²"},
                                             {}});
        saveAs(Kind::Plain, folder);
        openFile(folder + "/Rohbau.srd");
        const platform::StringGrid& sheet = *kontavo->aufmass_grid;
        QCOMPARE(sheet.cell(0, 2), QStringLiteral("04"));
        // The main position's text is bold and blue; the total in column 10 has a yellow cell and
        // a bold font.
        QCOMPARE(sheet.fontStyle(1, 2), platform::StringGrid::FontStyles(platform::StringGrid::Bold));
        QCOMPARE(sheet.fontColor(1, 2), QColor(0, 0, 255));
        QCOMPARE(sheet.cellColor(10, 4), QColor(255, 255, 0));
        QCOMPARE(sheet.fontStyle(10, 4), platform::StringGrid::FontStyles(platform::StringGrid::Bold));
    }

    void overwriteRewritesOnlyTheSet()
    {
        Windows w;
        const QString folder = w.invoices();
        // Nothing loaded: refused, and no bare-extension files appear.
        kontavo->m_ueberschreiben->trigger();
        QVERIFY(platform::MessageBox::lastText().startsWith("Es ist keine Rechnungsdatei geladen"));
        // An empty base name would produce files named by the extension alone in the current
        // folder; none exist.
        for (const QString& ext : kSetExtensions)
            QVERIFY(!QFileInfo::exists(QDir::current().filePath(ext)));

        fillInvoice("Rohbau");
        saveAs(Kind::Plain, folder);
        // The project file is changed to "7", to show that the overwrite leaves it alone.
        platform::writeTextLines(folder + "/Rohbau.dat", {"7"});
        // The list file's bytes are kept, to show that no line is appended.
        const QByteArray list = bytesOf(w.folder.file("lbx.rsh"));
        openFile(folder + "/Rohbau.srd");
        kontavo->asg1_grid->setCell(1, 1, "geändert, \"neu\"");
        kontavo->ed_rechnr->setText("R-99");
        const auto messages = platform::MessageBox::asked().size();

        kontavo->m_ueberschreiben->trigger();
        QCOMPARE(platform::MessageBox::asked().size(), messages);
        QCOMPARE(gridFile(folder + "/Rohbau.srd").at(1).at(1), QStringLiteral("geändert, \"neu\""));
        QCOMPARE(platform::readTextLines(folder + "/Rohbau.spd").at(1), QStringLiteral("R-99"));
        // The overwrite rewrites the set but neither the project file nor the invoice list.
        QCOMPARE(platform::readTextLines(folder + "/Rohbau.dat"), QStringList{"7"});
        QCOMPARE(bytesOf(w.folder.file("lbx.rsh")), list);
        QCOMPARE(kontavo->asg1_grid->cell(1, 1), QStringLiteral("geändert, \"neu\"")); // window kept
        QCOMPARE(kontavo->lbl_dname->text(), folder + "/Rohbau");
        // The status bar says that it saved, and where.
        QVERIFY(kontavo->StatusBar1->panelText(0).startsWith("Gespeichert um "));
        QVERIFY(kontavo->StatusBar1->panelText(0).endsWith(folder + "/Rohbau.srd"));

        // A failed overwrite says why and claims nothing in the status bar.
        kontavo->StatusBar1->setPanelText(0, statusLoaded(folder + "/Rohbau"));
        // A folder in place of ".sdd" makes the write of that file fail.
        QVERIFY(QFile::remove(folder + "/Rohbau.sdd") && QDir(folder).mkdir("Rohbau.sdd"));
        kontavo->m_ueberschreiben->trigger();
        const QString message = platform::MessageBox::lastText();
        QVERIFY2(message.contains(folder + "/Rohbau.sdd") && message.endsWith("Die Dateien wurden nicht überschrieben."),
                 qPrintable(message));
        // Panel 0 still shows the text set just before the failed overwrite.
        QCOMPARE(kontavo->StatusBar1->panelText(0), statusLoaded(folder + "/Rohbau"));
    }

    void openStopsOnBadInput_data()
    {
        QTest::addColumn<QString>("file");     // file of the set to spoil
        QTest::addColumn<QByteArray>("bytes"); // its new content; "-" removes it
        QTest::addColumn<QString>("picked");   // the file named in the dialog
        QTest::addColumn<QString>("message");  // part of the message
        // The picked name does not exist, so the message comes from opening the file.
        QTest::newRow("named file missing") << "" << QByteArray() << "Fehlt.srd" << "Cannot open file";
        // A file of the set other than ".srd" is refused as no invoice file.
        QTest::newRow("not an invoice file") << "" << QByteArray() << "Rohbau.spd" << "keine Rechnungsdatei";
        QTest::newRow("binary .srd") << "Rohbau.srd" << QByteArray("\x7f" "ELF\x02\x01\0\0\0\0\xff\xfe\x80", 13)
                                     << "Rohbau.srd" << "File contains no data or corrupt file";
        // 20 bytes that declared 10,000 x 1,000,000 cells: "Datei überschreiben" then never ended.
        QTest::newRow("absurdly wide .sdd") << "Rohbau.sdd" << QByteArray("10000,1000000\r\n0,1,x\r\n") << "Rohbau.srd"
                                            << "File contains no data or corrupt file";
        // A damaged file is named with what is wrong with it, never with its bytes.
        QTest::newRow("empty .spd") << "Rohbau.spd" << QByteArray() << "Rohbau.srd"
                                    << "Rohbau.spd\" ist beschädigt: Sie ist leer.";
        // The ".spd" file ends after three lines; the message gives the count.
        QTest::newRow("truncated .spd") << "Rohbau.spd" << QByteArray("Rohbau\r\nR-1\r\n24.12.2024\r\n") << "Rohbau.srd"
                                        << "Sie hat nur 3 Zeilen";
        QTest::newRow("garbage number in .spd")
            << "Rohbau.spd" << QByteArray("Rohbau\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n\x01\x7f\r\n") << "Rohbau.srd"
            << "In Zeile 11 steht keine ganze Zahl";
        // A project name holding "/" is refused, so it cannot point outside the folder.
        QTest::newRow("project name leading outside") << "Rohbau.spd" << QByteArray("../../../x\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n2\r\n")
                                                      << "Rohbau.srd" << "Der Projektname in Zeile 1 darf kein \"/\"";
        QTest::newRow("damaged project file") << "Rohbau.dat" << QByteArray("\x01\x02M\xfcll\x7f\r\n") << "Rohbau.srd"
                                              << "Rohbau.dat\" ist beschädigt: In Zeile 1 steht keine ganze Zahl";
        // The explicit length 9 keeps the NUL byte, which the string literal would otherwise end
        // at.
        QTest::newRow("NUL in the .shd") << "Rohbau.shd" << QByteArray("01,a\0b\r\n", 9) << "Rohbau.srd"
                                         << "Zeile 1 enthält ein Nullzeichen";
        // The window's grids keep their shape: a file that would shrink one is refused.
        QTest::newRow("line-item grid of one row") << "Rohbau.srd" << QByteArray("6,1\r\n0,0,x\r\n") << "Rohbau.srd"
                                                   << "File contains no data or corrupt file";
        QTest::newRow("progress grid of one column") << "Rohbau.sad" << QByteArray("1,3\r\n") << "Rohbau.srd"
                                                     << "File contains no data or corrupt file";
        // "-" removes the file, and the message names it.
        QTest::newRow("second progress grid missing") << "Rohbau.szd" << QByteArray("-") << "Rohbau.srd" << "Rohbau.szd";
        // Pipes and devices are not read (the open used to hang and grow without end), nor is a
        // file far larger than any invoice.
        QTest::newRow("pipe as the picked file") << "Rohbau.srd" << QByteArray("<fifo>") << "Rohbau.srd"
                                                 << "keine gewöhnliche Datei";
        QTest::newRow("link to /dev/zero as .sdd") << "Rohbau.sdd" << QByteArray("<zero>") << "Rohbau.srd"
                                                   << "keine gewöhnliche Datei";
        QTest::newRow("pipe as .spd") << "Rohbau.spd" << QByteArray("<fifo>") << "Rohbau.srd" << "keine gewöhnliche Datei";
        // "<huge>" makes a 70 MB file, larger than the limit named in the message.
        QTest::newRow("70 MB .sld") << "Rohbau.sld" << QByteArray("<huge>") << "Rohbau.srd" << "MB größer als";
        QTest::newRow("missing .sld") << "Rohbau.sld" << QByteArray("-") << "Rohbau.srd" << "Rohbau.sld";
        QTest::newRow("missing project file") << "Rohbau.dat" << QByteArray("-") << "Rohbau.srd" << "Rohbau.dat";
    }
    // A refused open changes nothing the user sees: the invoice loaded before stays in the window,
    // loaded from its files, headers and all.
    void openStopsOnBadInput()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, picked);
        QFETCH(QString, message);
        Windows w;
        const QString folder = w.invoices();
        fillInvoice("Rohbau");
        saveAs(Kind::Plain, folder);
        // Rows with an empty file name leave the saved set as it is.
        if (!file.isEmpty()) {
            QFile spoiled(folder + "/" + file);
            if (bytes == "-") {
                QVERIFY(spoiled.remove());
            } else if (bytes == "<fifo>" || bytes == "<zero>") {
                QVERIFY(spoiled.remove());
                // mkfifo puts a named pipe where the file was.
                if (bytes == "<fifo>")
                    QCOMPARE(::mkfifo(QFile::encodeName(spoiled.fileName()).constData(), 0600), 0);
                else
                    QVERIFY(QFile::link("/dev/zero", spoiled.fileName()));
            } else if (bytes == "<huge>") {
                QVERIFY(spoiled.open(QIODevice::WriteOnly) && spoiled.resize(qint64(70) * 1024 * 1024)); // sparse
            } else {
                // Replaces the file's content with the row's bytes.
                QVERIFY(spoiled.open(QIODevice::WriteOnly | QIODevice::Truncate) && spoiled.write(bytes) == bytes.size());
            }
        }
        // Taken after spoiling, so the end of the test can show that nothing was written into the
        // refused set.
        const auto files = folderContents(folder);
        // Another invoice, loaded from its own folder and changed since.
        const QString other = w.folder.file("Andere");
        QVERIFY(QDir().mkpath(other));
        fillInvoice("Vorher", "5", "5");
        saveAs(Kind::Plain, other);
        openFile(other + "/Vorher.srd");
        kontavo->asg1_grid->setCell(1, 1, "Geändert");
        // Gathers everything the user sees: the snapshot plus labels, status panels and customer
        // name.
        auto seen = [] {
            const Tkontavo& k = *kontavo;
            return std::make_pair(snapshot(), QStringList{k.lbl_sperre->text(), k.ed_aznr->text(), k.ed_azgesamt->text(),
                                                          k.rechnung_lbl->text(), k.lbl_azmeldung->text(), k.lbl_pfad->text(),
                                                          k.lbl_dname->text(), k.StatusBar1->panelText(0),
                                                          k.StatusBar1->panelText(2), k.ed_firma1_rech->text()});
        };
        const auto before = seen();
        // The headers are present before the open, so their survival is checked too.
        QCOMPARE(before.first.lineItems.at(0).at(0).trimmed(), QStringLiteral("Position"));

        openFile(folder + "/" + picked);
        const QString shown = platform::MessageBox::lastText();
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QVERIFY(shown.endsWith("Die Rechnung wurde nicht geöffnet."));
        // Every character of the message is printable or \r, so no control byte of the spoiled
        // file reaches the message.
        for (const QChar c : shown)
            QVERIFY2(c == QLatin1Char('\r') || (c.unicode() >= 0x20 && c.unicode() != 0x7f), qPrintable(shown));
        const auto after = seen();
        QVERIFY(after.first.lineItems == before.first.lineItems);
        QVERIFY(after.first.aufmass == before.first.aufmass);
        QVERIFY(after.first.az == before.first.az && after.first.az2 == before.first.az2);
        QVERIFY(after.first.lvHaupt == before.first.lvHaupt && after.first.lvPos == before.first.lvPos);
        QCOMPARE(after.first.data, before.first.data);
        QCOMPARE(after.second, before.second);

        // Nothing writes into the refused set; "Datei überschreiben" writes the invoice still loaded.
        kontavo->TabSheet4Exit();
        // Clearing the recorded messages makes the check count only the overwrite's.
        platform::MessageBox::clear();
        kontavo->m_ueberschreiben->trigger();
        QVERIFY(platform::MessageBox::asked().empty());
        QVERIFY(folderContents(folder) == files);
        QCOMPARE(gridFile(other + "/Vorher.srd").at(1).at(1), QStringLiteral("Geändert"));
    }

    // A cancelled open, or a picked name that is refused before the window changes, leaves the
    // loaded invoice loaded: "Datei überschreiben" still writes it to its files.
    void openThatChangesNothingKeepsTheLoadedFile()
    {
        Windows w;
        const QString folder = w.invoices();
        fillInvoice("Rohbau");
        saveAs(Kind::Plain, folder);
        openFile(folder + "/Rohbau.srd");
        const QString status = kontavo->StatusBar1->panelText(0);
        // The next open dialog answers with no file, as if cancelled.
        platform::FileDialog::scriptAnswer(std::nullopt);
        kontavo->m_oeffnen->trigger();
        // A missing file and a non-invoice file are both refused before the window changes.
        openFile(folder + "/Fehlt.srd");
        QVERIFY(platform::MessageBox::lastText().contains("nicht geöffnet"));
        openFile(folder + "/Rohbau.spd");
        QCOMPARE(kontavo->lbl_dname->text(), folder + "/Rohbau");
        QCOMPARE(kontavo->lbl_pfad->text(), folder + "/");
        QCOMPARE(kontavo->StatusBar1->panelText(0), status);
        kontavo->ed_rechnr->setText("R-7");
        platform::MessageBox::clear();
        kontavo->m_ueberschreiben->trigger();
        QVERIFY(platform::MessageBox::asked().empty());
        QCOMPARE(platform::readTextLines(folder + "/Rohbau.spd").at(1), QStringLiteral("R-7"));
    }

    void handEditedListsReadAsCommaText()
    {
        Windows w;
        const QString folder = w.invoices();
        fillInvoice("Rohbau");
        saveAs(Kind::Plain, folder);
        QFile shd(folder + "/Rohbau.shd");
        QVERIFY(shd.open(QIODevice::WriteOnly));
        // Written by hand: spaces around fields, a quoted field with doubled quotes and a comma, a
        // bare LF, an unclosed quote and an empty last line.
        shd.write("  01 , \"Au\xdf" "en, \"\"S\xfc" "d\"\"\"  ,x\n\"offen\r\n\r\n");
        shd.close();
        openFile(folder + "/Rohbau.srd");
        // Fields are trimmed, doubled quotes become one, the unclosed quote runs to the end of its
        // line, and the empty line gives an empty item.
        QCOMPARE(listItems(*kontavo->clb_Lvhaupt),
                 (Rows{{"01", "Außen, \"Süd\"", "x"}, {"offen"}, {}}));
        QCOMPARE(kontavo->lbl_dname->text(), folder + "/Rohbau");
    }

    void failedWriteKeepsTheWindow_data()
    {
        QTest::addColumn<QString>("blocked");
        // One row for each file a save writes, the project file included.
        for (const char* ext : {".srd", ".sdd", ".spd", ".dat", ".sad", ".szd", ".shd", ".sld"})
            QTest::newRow(ext) << QStringLiteral("Rohbau") + QLatin1String(ext);
    }
    void failedWriteKeepsTheWindow()
    {
        QFETCH(QString, blocked);
        Windows w;
        const QString folder = w.invoices();
        fillInvoice("Rohbau");
        saveAs(Kind::Plain, folder);
        // A folder of the same name stands where one file of the set should go.
        QVERIFY(QFile::remove(folder + "/" + blocked));
        QVERIFY(QDir(folder).mkdir(blocked));
        const auto files = folderContents(folder);

        fillInvoice("Rohbau", "3", "3");
        kontavo->ed_aznr->setText("3");
        kontavo->asg1_grid->setCell(1, 1, "Neue Position");
        // Answers the prompt about replacing the earlier set with yes.
        platform::MessageBox::scriptConfirm(true); // replace the set saved before
        QString message;
        Rows lineItems;
        QString az;
        // The callback runs after the failed write while the file window is still open; by then
        // ed_az has been raised to 4.
        const SaveRun run = saveAs(Kind::Progress, folder, "Rohbau", [&] {
            message = platform::MessageBox::lastText();
            lineItems = gridRows(*kontavo->asg1_grid);
            az = kontavo->ed_az->text();
        });
        QVERIFY(run.stayedOpen);
        QVERIFY2(message.contains(folder + "/" + blocked), qPrintable(message));
        QVERIFY(message.endsWith("Die Rechnung wurde nicht gespeichert."));
        QCOMPARE(lineItems.at(1).at(1), QStringLiteral("Neue Position"));
        QCOMPARE(az, QStringLiteral("4"));
        // Nothing of the set was replaced, no file is left behind, no list line was added.
        QVERIFY(folderContents(folder) == files);
        // The list file still holds only the line of the first save.
        QCOMPARE(platform::readTextLines(w.folder.file("lbx.rsh")).size(), 1);
        QCOMPARE(abschl_brief->lbx_br_rechng->count(), 1);
        // "Abbrechen" gave back the number and the lock.
        QCOMPARE(kontavo->ed_az->text(), QStringLiteral("3"));
        QCOMPARE(kontavo->lbl_sperre->text(), QStringLiteral("3"));
        QCOMPARE(kontavo->asg1_grid->cell(1, 1), QStringLiteral("Neue Position"));
    }

    void saveRefusesWhatCannotBeStored_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("name");   // typed into ed_file; empty: the proposed name
        QTest::addColumn<QString>("lvText"); // text of an added bill-of-quantities position
        QTest::addColumn<QString>("message");
        // "≥" has no cp1252 byte.
        QTest::newRow("outside the code page") << "Rohbau" << "" << "Dicke ≥ 12 cm" << "Das Zeichen \"≥\"";
        // The project name with "/" is proposed as the file name.
        QTest::newRow("slash in the project") << "Haus 3/4" << "" << "" << "Der Dateiname \"Haus 3/4\"";
        QTest::newRow("name leading elsewhere") << "Rohbau" << "../Rohbau" << "" << "Der Dateiname \"../Rohbau\"";
        // The file name is fine, but the project name still holds "/".
        QTest::newRow("slash only in the project") << "Haus 3/4" << "Haus" << "" << "Der Projektname";
        // The message prints the line feed as "?".
        QTest::newRow("line feed in the name") << "Rohbau" << "Roh\nbau" << ""
                                               << "Der Dateiname \"Roh?bau\" darf keine Steuerzeichen";
        QTest::newRow("line feed in the project") << "Roh\nbau" << "Rohbau" << ""
                                                  << "Das Feld \"Projekt\" enthält einen Zeilenumbruch.";
        QTest::newRow("a dot") << "Rohbau" << "." << "" << "Der Dateiname \".\" darf nicht";
        QTest::newRow("hidden files") << "Rohbau" << ".Rohbau" << "" << "Der Dateiname \".Rohbau\" darf nicht mit einem Punkt";
        // 252 bytes plus ".srd" make 256, one byte more than a file name may have.
        QTest::newRow("longer than a file name") << "Rohbau" << QString(252, QLatin1Char('a')) << "" << "Der Dateiname";
        // In UTF-8, ä takes two bytes: 126 × 2 + 4 = 256.
        QTest::newRow("umlauts count twice") << "Rohbau" << QString(126, QChar(0xE4)) << "" << "Der Dateiname";
    }
    void saveRefusesWhatCannotBeStored()
    {
        QFETCH(QString, project);
        QFETCH(QString, name);
        QFETCH(QString, lvText);
        QFETCH(QString, message);
        Windows w;
        const QString folder = w.invoices();
        fillInvoice(project);
        // Rows with a text add a bill-of-quantities position carrying it.
        if (!lvText.isEmpty())
            kontavo->clb_lvpos->addItem({"01.3", lvText});
        // Taken before the save, so the check after it shows that nothing in the program folder
        // changed either.
        const auto programFiles = folderContents(w.folder.path());
        const SaveRun run = saveAs(Kind::Plain, folder, name);
        QVERIFY(run.stayedOpen);
        QVERIFY2(platform::MessageBox::lastText().startsWith(message), qPrintable(platform::MessageBox::lastText()));
        QVERIFY(platform::MessageBox::lastText().endsWith("Die Rechnung wurde nicht gespeichert."));
        QVERIFY(folderContents(folder).empty());
        QVERIFY(folderContents(w.folder.path()) == programFiles);
        // The window keeps its line items after the refusal.
        QCOMPARE(kontavo->asg1_grid->cell(1, 1), QStringLiteral("Dämmung \"WLG 035\", 12 cm – 5 € je m²"));
    }

    // A grid text outside the code page stops the save before anything is written and is named
    // whole; the first grid's character is named first.
    void gridTextOutsideTheCodePage_data()
    {
        QTest::addColumn<QString>("lineItem");
        QTest::addColumn<QString>("measurement");
        QTest::addColumn<QString>("named");
        QTest::newRow("line item") << "Dicke ≥ 12 cm" << "" << "≥";
        // The emoji is a surrogate pair in a QString, and the message names it as one character.
        QTest::newRow("surrogate pair in the measurement sheet") << "" << "Wand 😀" << "😀";
        QTest::newRow("both: the line items first") << "a ≤ b" << "Wand 😀" << "≤";
    }
    void gridTextOutsideTheCodePage()
    {
        QFETCH(QString, lineItem);
        QFETCH(QString, measurement);
        QFETCH(QString, named);
        Windows w;
        fillInvoice("Rohbau");
        if (!lineItem.isEmpty())
            kontavo->asg1_grid->setCell(1, 1, lineItem);
        if (!measurement.isEmpty())
            kontavo->aufmass_grid->setCell(1, 1, measurement);
        const SaveRun run = saveAs(Kind::Plain, w.invoices());
        QVERIFY(run.stayedOpen);
        QVERIFY2(platform::MessageBox::lastText().startsWith("Das Zeichen \"" + named + "\" kann"),
                 qPrintable(platform::MessageBox::lastText()));
        QVERIFY(folderContents(w.invoices()).empty());
    }

    // The longest names a file may have are saved and opened again (the names beside the targets
    // are short, whatever the targets' names).
    void longestNamesSaveAndOpen()
    {
        Windows w;
        const QString folder = w.invoices();
        // 251 + 4 = 255 bytes; 125 ä make 250 bytes, so 250 + 4 = 254.
        for (const QString& name : {QString(251, QLatin1Char('a')), QString(125, QChar(0xE4))}) {
            fillInvoice("Rohbau");
            QVERIFY(!saveAs(Kind::Plain, folder, name).stayedOpen);
            openFile(folder + "/" + name + ".srd");
            QCOMPARE(kontavo->lbl_dname->text(), folder + "/" + name);
        }
        // Two sets of seven files plus one shared "Rohbau.dat", since both saves have project
        // "Rohbau".
        QCOMPARE(folderContents(folder).size(), size_t(2 * 7 + 1));
    }

    // A symbolic link in place of a file of the set is replaced by the file, never written through:
    // leaving the bill-of-quantities page, "Datei überschreiben" and the save alike.
    void linksAreReplacedNotWrittenThrough()
    {
        Windows w;
        const QString folder = w.invoices();
        // The link target lies outside the invoice folder and must keep its one line.
        const QString outside = w.folder.file("draussen.txt");
        fillInvoice("Rohbau");
        saveAs(Kind::Plain, folder);
        openFile(folder + "/Rohbau.srd");
        platform::writeTextLines(outside, {"draussen"});
        // Three files of the set become links to the outside file.
        for (const char* ext : {".shd", ".sld", ".srd"}) {
            QVERIFY(QFile::remove(folder + "/Rohbau" + ext));
            QVERIFY(QFile::link(outside, folder + "/Rohbau" + ext));
        }
        // The added item makes leaving the page write ".shd".
        kontavo->clb_Lvhaupt->addItem({"03", "Keller"});
        kontavo->TabSheet4Exit();
        QCOMPARE(platform::readTextLines(outside), QStringList{"draussen"});
        QVERIFY(!QFileInfo(folder + "/Rohbau.shd").isSymLink() && !QFileInfo(folder + "/Rohbau.sld").isSymLink());
        // ".shd" is a regular file again, ending with the new item.
        QCOMPARE(platform::readTextLines(folder + "/Rohbau.shd").last(), QStringLiteral("03,Keller"));
        kontavo->m_ueberschreiben->trigger();
        QCOMPARE(platform::readTextLines(outside), QStringList{"draussen"});
        QVERIFY(!QFileInfo(folder + "/Rohbau.srd").isSymLink());
        // ".srd" now holds the window's line items.
        QCOMPARE(gridFile(folder + "/Rohbau.srd").at(1).at(0), QStringLiteral("01.1"));
    }

    void rootFolderHasNoDoubledSeparator()
    {
        Windows w;
        // In the root folder, path label, drive and first folder entry each read "/", never "//".
        fsave_open->edDirlist->setDirectory("/");
        QCOMPARE(fsave_open->lbl_path->text(), QStringLiteral("/"));
        QCOMPARE(fsave_open->eddrive_cb->drive(), QStringLiteral("/"));
        QCOMPARE(fsave_open->edDirlist->itemPath(0), QStringLiteral("/"));
        QCOMPARE(platform::joinPath("/", "x.srd"), QStringLiteral("/x.srd"));

        // The save into "/" runs only where the root folder is writable.
        if (!QFileInfo(QStringLiteral("/")).isWritable())
            QSKIP("the root folder is not writable here");
        // The process id in the project name keeps runs that share the root folder apart.
        const QString project = QStringLiteral("kontavo_tst_%1").arg(QCoreApplication::applicationPid());
        // The destructor removes the files even when a failing QVERIFY returns early.
        struct Cleanup {
            QString project;
            ~Cleanup()
            {
                for (const QString& ext : kSetExtensions + QStringList{".dat"})
                    QFile::remove("/" + project + ext);
            }
        } cleanup{project};
        fillInvoice(project);
        QVERIFY(!saveAs(Kind::Plain, "/").stayedOpen);
        for (const QString& ext : kSetExtensions + QStringList{".dat"})
            QVERIFY(QFileInfo::exists("/" + project + ext));

        openFile("/" + project + ".srd");
        QCOMPARE(kontavo->lbl_pfad->text(), QStringLiteral("/"));
        QCOMPARE(kontavo->lbl_dname->text(), "/" + project);
        QCOMPARE(kontavo->StatusBar1->panelText(0), statusLoaded("/" + project));
        // The lock 3 is read back from the project file in "/".
        QCOMPARE(kontavo->lbl_sperre->text(), QStringLiteral("3"));
    }
};

// QTEST_MAIN supplies main() and the QApplication for this test class.
QTEST_MAIN(TestInvoiceFiles)
#include "tst_invoicefiles.moc"
