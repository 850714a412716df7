// What a user types or pastes comes back as saved, through the windows: fields refuse pasted line
// breaks, saves refuse what a line of their files cannot hold and write nothing then, company data
// and payment-terms sentences are not turned into "?" without a word, and a line-item text with a
// tab and a line break comes back after a restart as it was typed.
#include "designer/dlg2.h"
#include "letter/abschlus.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/stringgrid.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"
#include "invoicesaves.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include <functional>

namespace {

// A program folder with company data and the shipped sentence files; the windows can be
// destroyed and created again as at a restart.
struct Program {
    testsupport::ProgramFolder folder;
    Program()
    {
        for (const char* name : {"lbl.dat", "cbx.dat"})
            QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/") + QLatin1String(name), folder.file(QLatin1String(name)));
        folder.writeLines(QStringLiteral("benutzer.ini"),
                          {"[Benutzerdaten]", "Name=Putz & Co", "Ort=Köln", "[Standard]", "Skonto=2", "Mwst=19",
                           "Waehrung=€", "[Checkboxen]", "Skonto=1", "Mwst=1"});
        start();
    }
    ~Program() { stop(); }
    void start()
    {
        workbench::createWindows();
        kontavo->show();
        QVERIFY(QTest::qWaitForWindowActive(kontavo));
    }
    void stop()
    {
        if (abschl_brief)
            abschl_brief->close();
        workbench::destroyWindows();
    }
    void restart()
    {
        stop();
        start();
    }
    QString invoices() const
    {
        const QString path = folder.file("Rechnungen");
        QDir().mkpath(path);
        return path;
    }
};

// Pastes text into the field with the keyboard, as a user does, and lets a refusal be told.
void paste(QLineEdit* field, const QString& text)
{
    if (!field->window()->isActiveWindow()) {
        field->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(field->window()));
    }
    QGuiApplication::clipboard()->setText(text);
    field->setFocus(Qt::TabFocusReason);
    field->end(false);
    QTest::keySequence(field, QKeySequence::Paste);
    QCoreApplication::processEvents();
}

using Field = std::function<QLineEdit*()>;

// The invoice's customer block and data as a user fills them in.
void fillCustomer()
{
    Tkontavo& w = *kontavo;
    w.ed_projekt->setText("Rohbau");
    w.ed_rechnr->setText("R-17");
    w.ed_knr_rech->setText("104");
    w.ed_firma1_rech->setText("Bauherr GmbH");
    w.ed_firma2_rech->setText("Frau Roth");
    w.ed_adress_rech->setText("Hauptstr. 5");
    w.ed_adress2_rech->setText("Einkauf");
    w.cb_land_rech->setText("D");
    w.ed_plz_rech->setText("50667");
    w.ed_ort_rech->setText("Köln");
}

QStringList customerBlock()
{
    const Tkontavo& w = *kontavo;
    return {w.ed_knr_rech->text(),     w.ed_firma1_rech->text(), w.ed_firma2_rech->text(),
            w.ed_adress_rech->text(),  w.ed_adress2_rech->text(), w.cb_land_rech->text(),
            w.ed_plz_rech->text(),     w.ed_ort_rech->text(),     w.ed_rechnr->text()};
}

const QString kPasted = QStringLiteral("Bauherr GmbH\nz. Hd. Einkauf");

} // namespace

class TestSavedTexts : public QObject {
    Q_OBJECT
private slots:
    // A pasted line break is refused in every field whose text a line of a file holds, and the
    // user is told; the line-item text takes it (the line-items grid keeps several lines in a cell).
    void pastedLineBreak_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Firma / Name") << Field([] { return kontavo->ed_firma1_rech; }) << true;
        QTest::newRow("Ort") << Field([] { return kontavo->ed_ort_rech; }) << true;
        QTest::newRow("Land") << Field([] { return kontavo->cb_land_rech->lineEdit(); }) << true;
        QTest::newRow("Rechnungs-Nr.") << Field([] { return kontavo->ed_rechnr; }) << true;
        QTest::newRow("Projekt") << Field([] { return kontavo->ed_projekt; }) << true;
        QTest::newRow("Rechnungsüberschrift") << Field([] { return kontavo->rechnung_lbl; }) << true;
        QTest::newRow("Skonto %") << Field([] { return kontavo->sk_pro->lineEdit(); }) << true;
        QTest::newRow("LV-Text of a line item") << Field([] { return kontavo->ed_artikel; }) << false;
    }
    void pastedLineBreak()
    {
        QFETCH(Field, field);
        QFETCH(bool, refused);
        Program program;
        QLineEdit* edit = field();
        kontavo->PageControl1->setCurrentWidget(edit == kontavo->ed_artikel ? kontavo->TabSheet2 : kontavo->TabSheet3);
        edit->clear();
        paste(edit, kPasted);
        QCOMPARE(edit->text(), refused ? QString() : kPasted);
        QCOMPARE(platform::MessageBox::asked().size(), std::size_t(refused ? 1 : 0));
    }

    // A control character the program put into a field (a paste is refused) stops the save with
    // a message naming the field; the files saved before stay byte for byte, and after a restart
    // they open with every field of the customer block in its place.
    void saveRefusesControlCharacters_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("line break in the company name")
            << Field([] { return kontavo->ed_firma1_rech; }) << kPasted
            << QStringLiteral("Das Feld \"Firma / Name\" enthält einen Zeilenumbruch.");
        QTest::newRow("NUL in the invoice number") << Field([] { return kontavo->ed_rechnr; })
                                                   << QStringLiteral("R-17") + QChar(0)
                                                   << QStringLiteral("Das Feld \"Rechnungs-Nr.\" enthält ein Steuerzeichen.");
        QTest::newRow("line feed in the invoice number") << Field([] { return kontavo->ed_rechnr; })
                                                         << QStringLiteral("R-17\n")
                                                         << QStringLiteral("Das Feld \"Rechnungs-Nr.\" enthält einen Zeilenumbruch.");
        QTest::newRow("CR in the town") << Field([] { return kontavo->ed_ort_rech; }) << QStringLiteral("Köln\rDeutz")
                                        << QStringLiteral("Das Feld \"Ort\" enthält einen Zeilenumbruch.");
        QTest::newRow("tab in the heading") << Field([] { return kontavo->rechnung_lbl; }) << QStringLiteral("Rechnung\t1")
                                            << QStringLiteral("Das Feld \"Rechnungsüberschrift\" enthält einen Tabulator.");
        QTest::newRow("line break in the country") << Field([] { return kontavo->cb_land_rech->lineEdit(); })
                                                   << QStringLiteral("D\n")
                                                   << QStringLiteral("Das Feld \"Land\" enthält einen Zeilenumbruch.");
    }
    void saveRefusesControlCharacters()
    {
        QFETCH(Field, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Program program;
        const QString folder = program.invoices();
        fillCustomer();
        const QStringList saved = customerBlock();
        QVERIFY(!saveAs(Kind::Plain, folder, "Rohbau").stayedOpen);
        const auto files = folderContents(folder);

        fillCustomer();
        field()->setText(text);
        const SaveRun run = saveAs(Kind::Plain, folder, "Rohbau");
        QVERIFY(run.stayedOpen);
        QVERIFY2(platform::MessageBox::lastText().startsWith(message), qPrintable(platform::MessageBox::lastText()));
        QVERIFY(platform::MessageBox::lastText().endsWith(QStringLiteral("Die Rechnung wurde nicht gespeichert.")));
        QVERIFY(folderContents(folder) == files);

        program.restart();
        openFile(folder + "/Rohbau.srd");
        QCOMPARE(customerBlock(), saved);
    }

    // An invoice saved before fields refused line breaks, with one in a customer field: the open
    // reads everything else, leaves the customer block of the window as it is and says why,
    // rather than moving every field one place down and losing the town.
    void shiftedCustomerBlockIsNotRead_data()
    {
        QTest::addColumn<int>("line"); // the ".spd" line (from 1) that held a line break
        QTest::newRow("company name") << 19;
        QTest::newRow("town") << 25;
        QTest::newRow("heading") << 27;
    }
    void shiftedCustomerBlockIsNotRead()
    {
        QFETCH(int, line);
        Program program;
        const QString folder = program.invoices();
        fillCustomer();
        QVERIFY(!saveAs(Kind::Plain, folder, "Rohbau").stayedOpen);
        QByteArray spd = bytesOf(folder + "/Rohbau.spd");
        QList<QByteArray> lines = spd.split('\n');
        QCOMPARE(lines.size(), 28); // 27 lines and the end
        lines[line - 1].chop(1); // its CR: the text went on in the next line
        lines.insert(line, "z. Hd. Einkauf\r");
        QFile file(folder + "/Rohbau.spd");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join('\n'));
        file.close();

        program.restart();
        kontavo->ed_ort_rech->setText("Bonn");
        openFile(folder + "/Rohbau.srd");
        QCOMPARE(kontavo->ed_rechnr->text(), QStringLiteral("R-17"));
        QCOMPARE(kontavo->ed_ort_rech->text(), QStringLiteral("Bonn"));
        QCOMPARE(kontavo->ed_firma1_rech->text(), QString());
        QVERIFY(platform::MessageBox::lastText().startsWith(QStringLiteral("Die Kundendaten in \"")));
        QCOMPARE(kontavo->lbl_dname->text(), folder + "/Rohbau");
    }

    // A line-item text with a tab and a line break, pasted and appended, comes back after a
    // restart as it was pasted.
    void lineItemTextComesBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("tab and line feed without CR") << QStringLiteral("Pos.\t1\nPos.\t2");
        QTest::newRow("tab and CR LF") << QStringLiteral("Wand\tNord\r\nWand\tSüd");
        QTest::newRow("CR without LF") << QStringLiteral("oben\runten");
    }
    void lineItemTextComesBack()
    {
        QFETCH(QString, text);
        Program program;
        const QString folder = program.invoices();
        Tkontavo& w = *kontavo;
        w.ed_projekt->setText("Rohbau");
        w.PageControl1->setCurrentWidget(w.TabSheet2);
        QVERIFY(QTest::qWaitForWindowActive(kontavo));
        w.ed_pos->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.ed_pos, "01");
        QTest::keyClick(w.ed_pos, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_artikel));
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(w.ed_artikel, QKeySequence::Paste);
        QCOMPARE(w.ed_artikel->text(), text);
        QTest::keyClick(w.ed_artikel, Qt::Key_Tab);
        QTest::keyClicks(w.ed_anzahl, "2");
        QTest::keyClick(w.ed_anzahl, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_epreis));
        QTest::keyClicks(w.ed_epreis, "10");
        QTest::keyClick(w.ed_epreis, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(w.asg1_grid->cell(1, 1), text);
        QVERIFY(!saveAs(Kind::Plain, folder, "Rohbau").stayedOpen);

        program.restart();
        openFile(folder + "/Rohbau.srd");
        QCOMPARE(kontavo->asg1_grid->cell(1, 1), text);
    }

    // The company data refuse what "benutzer.ini" cannot hold, before anything is written: the
    // file stays byte for byte, and after a restart the window shows what it holds.
    void companyDataRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("outside cp1252")
            << QStringLiteral("Bau Łódź")
            << QStringLiteral("Das Zeichen \"Ł\" im Feld \"Name / Firma\" kann in der Datei nicht gespeichert werden.");
        QTest::newRow("line break") << QStringLiteral("Bau\nGmbH")
                                    << QStringLiteral("Das Feld \"Name / Firma\" enthält einen Zeilenumbruch.");
    }
    void companyDataRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Program program;
        const QByteArray before = bytesOf(program.folder.file("benutzer.ini"));
        benutzer->show();
        QCOMPARE(benutzer->ben_name->text(), QStringLiteral("Putz & Co"));
        benutzer->ben_name->setText(name);
        benutzer->ben_ort->setText("Bonn");
        benutzer->btn_ben_save->click();
        QVERIFY2(platform::MessageBox::lastText().startsWith(message), qPrintable(platform::MessageBox::lastText()));
        QVERIFY(platform::MessageBox::lastText().endsWith(QStringLiteral("Die Benutzerdaten wurden nicht gespeichert.")));
        QCOMPARE(bytesOf(program.folder.file("benutzer.ini")), before);
        benutzer->close();

        program.restart();
        benutzer->show();
        QCOMPARE(benutzer->ben_name->text(), QStringLiteral("Putz & Co"));
        QCOMPARE(benutzer->ben_ort->text(), QStringLiteral("Köln"));
        benutzer->close();
    }

    // The payment-terms sentence and its list refuse what "lbl.dat" and "cbx.dat" cannot hold:
    // neither file changes, the editor stays open, and after a restart the stored sentence is back.
    void sentenceRefused_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("message");
        QTest::newRow("outside cp1252")
            << QStringLiteral("Zahlbar an Bau Łódź.")
            << QStringLiteral("Das Zeichen \"Ł\" im Feld \"Rechnungssatz\" kann in der Datei nicht gespeichert werden.");
        QTest::newRow("line break") << QStringLiteral("Zahlbar\nsofort.")
                                    << QStringLiteral("Das Feld \"Rechnungssatz\" enthält einen Zeilenumbruch.");
    }
    void sentenceRefused()
    {
        QFETCH(QString, sentence);
        QFETCH(QString, message);
        Program program;
        const QByteArray list = bytesOf(program.folder.file("cbx.dat"));
        const QByteArray current = bytesOf(program.folder.file("lbl.dat"));
        const QString stored = edform->lbl_rsatz->text();
        edform->show();
        edform->cb_rsatz->setText(sentence);
        edform->btn_cbliste->click();
        QVERIFY2(platform::MessageBox::lastText().startsWith(message), qPrintable(platform::MessageBox::lastText()));
        QCOMPARE(bytesOf(program.folder.file("cbx.dat")), list);
        QVERIFY(!edform->cb_rsatz->items().contains(sentence));

        edform->btn_rsatz->click();
        edform->btn_ed_datei->click();
        QVERIFY2(platform::MessageBox::lastText().startsWith(message), qPrintable(platform::MessageBox::lastText()));
        QVERIFY(edform->isVisible());
        QCOMPARE(bytesOf(program.folder.file("lbl.dat")), current);
        edform->close();

        program.restart();
        QCOMPARE(edform->lbl_rsatz->text(), stored);
    }

    // A letter's fields are lines of its data file: a pasted line break is refused, and one the
    // program put there stops the save before the file dialog, naming the field.
    void letterFieldsStayOnOneLine()
    {
        Program program;
        abschl_brief->setCaption("brief");
        abschl_brief->show();
        QVERIFY(QTest::qWaitForWindowExposed(abschl_brief));
        abschl_brief->ed_br_empfang->clear();
        paste(abschl_brief->ed_br_empfang, kPasted);
        QCOMPARE(abschl_brief->ed_br_empfang->text(), QString());
        QVERIFY(platform::MessageBox::lastText().startsWith(QStringLiteral("Der Text enthält einen Zeilenumbruch")));

        abschl_brief->ed_br_rechnr->setText("R-17\n");
        const auto dialogs = platform::FileDialog::asked().size();
        abschl_brief->btn_br_save->click();
        QVERIFY(platform::MessageBox::lastText().startsWith(
            QStringLiteral("Das Feld \"Rechnungs-Nr.\" enthält einen Zeilenumbruch.")));
        QVERIFY(platform::MessageBox::lastText().endsWith(QStringLiteral("Der Brief wurde nicht gespeichert.")));
        QCOMPARE(platform::FileDialog::asked().size(), dialogs);
    }
};

QTEST_MAIN(TestSavedTexts)
#include "tst_savedtexts.moc"
