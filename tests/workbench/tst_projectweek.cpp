// A week of one project as a user works it, through the windows with restarts between the days:
// progress payments 1 and 2 of "Kita", then a plain invoice "Kita". No later save replaces a saved
// invoice without a question, the project's counter never goes below the progress payments saved,
// and company data saved while the program runs gives a new invoice its rates.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/folderlist.h"
#include "platform/stringgrid.h"
#include "platform/textfile.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "workbench/saveopen.h"
#include "workbench/sp_meld.h"
#include "testsupport.h"
#include "invoicesaves.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <map>
#include <optional>

namespace {

struct Program {
    testsupport::ProgramFolder folder;
    Program()
    {
        QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/lbl.dat"), folder.file("lbl.dat"));
        folder.writeLines("benutzer.ini", {"[Standard]", "Skonto=2", "Mwst=19", "Waehrung=€", "[Checkboxen]",
                                           "Skonto=1", "Mwst=1"});
        start();
    }
    ~Program() { workbench::destroyWindows(); }
    void start()
    {
        workbench::createWindows();
        kontavo->show();
        QVERIFY(QTest::qWaitForWindowExposed(kontavo));
    }
    void restart()
    {
        workbench::destroyWindows();
        start();
    }
    QString invoices() const
    {
        const QString path = folder.file("Rechnungen");
        QDir().mkpath(path);
        return path;
    }
};

// One line item typed into the fields of "Rechnung"; leaving the unit price appends it.
void typeLine(const QString& text, const QString& price)
{
    Tkontavo& w = *kontavo;
    w.PageControl1->setCurrentWidget(w.TabSheet2);
    w.ed_artikel->setText(text);
    w.ed_anzahl->setText("1");
    w.ed_epreis->setText(price);
    w.ed_epreisExit(); // leaving the unit price appends the line
    QVERIFY(w.asg1_grid->cell(1, w.asg1_grid->rowCount() - 2) == text);
}

struct WeekSave {
    QString proposed;
    QStringList questions; // the Yes/No questions the save asked
    QStringList messages;  // every message of the save, questions too
    bool stayedOpen = false;
    bool progressEnabled = true; // "Rechnung als Abschlagszahlung (AZ)" could be chosen
};

// "Speichern" into folder under the proposed name; a question is answered with answer.
WeekSave save(bool progress, const QString& folder, bool answer = false)
{
    WeekSave run;
    testsupport::onNextModal([&](QWidget* kindWindow) {
        run.progressEnabled = sp_fenster->btn_sp_az->isEnabled();
        if (kindWindow != sp_fenster || (progress && !run.progressEnabled)) {
            kindWindow->close();
            return;
        }
        testsupport::onNextModal([&](QWidget* fileWindow) {
            if (fileWindow != fsave_open) {
                fileWindow->close();
                return;
            }
            fsave_open->edDirlist->setDirectory(folder);
            run.proposed = fsave_open->ed_file->text();
            platform::MessageBox::clear();
            const size_t asked = 0;
            platform::MessageBox::scriptConfirm(answer);
            fsave_open->btn_save->click();
            const auto& all = platform::MessageBox::asked();
            for (size_t i = asked; i < all.size(); ++i) {
                run.messages << all[i].text;
                if (all[i].kind == platform::AskedMessage::Confirm) {
                    run.questions << all[i].text;
                    QVERIFY(all[i].noByDefault); // Enter does not replace an invoice
                }
            }
            run.stayedOpen = fsave_open->isVisible();
            if (run.stayedOpen)
                fsave_open->btn_so_abr->click();
        });
        (progress ? sp_fenster->btn_sp_az : sp_fenster->btn_sp_rech)->click();
        if (sp_fenster->isVisible())
            sp_fenster->close();
    });
    kontavo->m_speichern->trigger();
    return run;
}

QString counter(const QString& folder) { return platform::readFirstLine(folder + "/Kita.dat"); }

// Monday: progress payment 1; Tuesday: progress payment 2 written on top of it; Wednesday: a
// plain invoice of the same project. A restart after each day.
void workTheWeek(Program& program)
{
    const QString folder = program.invoices();
    kontavo->ed_projekt->setText("Kita");
    typeLine("Fundament", "1000,00");
    QCOMPARE(save(true, folder).proposed, QStringLiteral("1.AZ_Kita"));
    program.restart();

    openFile(folder + "/1.AZ_Kita.srd");
    typeLine("Wände", "500,00");
    QCOMPARE(save(true, folder).proposed, QStringLiteral("2.AZ_Kita"));
    program.restart();

    kontavo->ed_projekt->setText("Kita");
    typeLine("Zusatzleistung", "200,00");
    const WeekSave plain = save(false, folder);
    QCOMPARE(plain.proposed, QStringLiteral("Kita"));
    QVERIFY(plain.questions.isEmpty());
    QCOMPARE(counter(folder), QStringLiteral("2")); // a plain save of a new invoice keeps the counter
    program.restart();
    QCOMPARE(QStringList(QDir(folder).entryList({"*.srd"}, QDir::Files, QDir::Name)),
             (QStringList{"1.AZ_Kita.srd", "2.AZ_Kita.srd", "Kita.srd"}));
}

} // namespace

class TestProjectWeek : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void aLaterSaveAsksBeforeReplacing_data()
    {
        QTest::addColumn<QString>("opened");   // the invoice opened on Thursday; empty: a new one
        QTest::addColumn<bool>("progress");    // saved as the next progress payment
        QTest::addColumn<bool>("answer");      // to the question, if one comes
        QTest::addColumn<QString>("replaced"); // the set the question names; empty: no question
        QTest::addColumn<QString>("counter");  // Kita.dat afterwards
        QTest::newRow("new invoice, plain, Nein") << "" << false << false << "Kita" << "2";
        QTest::newRow("new invoice, plain, Ja") << "" << false << true << "Kita" << "2";
        QTest::newRow("new invoice as progress payment 1, Nein") << "" << true << false << "1.AZ_Kita" << "2";
        QTest::newRow("new invoice as progress payment 1, Ja") << "" << true << true << "1.AZ_Kita" << "2";
        QTest::newRow("AZ 1 reopened, plain under the project's name") << "1.AZ_Kita" << false << false << "Kita" << "2";
        QTest::newRow("the loaded invoice under its own name") << "Kita" << false << false << "" << "2";
        QTest::newRow("AZ 2 reopened, the next progress payment") << "2.AZ_Kita" << true << false << "" << "3";
    }
    void aLaterSaveAsksBeforeReplacing()
    {
        QFETCH(QString, opened);
        QFETCH(bool, progress);
        QFETCH(bool, answer);
        QFETCH(QString, replaced);
        QFETCH(QString, counter);
        Program program;
        workTheWeek(program);
        const QString folder = program.invoices();
        if (opened.isEmpty())
            kontavo->ed_projekt->setText("Kita");
        else
            openFile(folder + "/" + opened + ".srd");
        typeLine("Nachtrag Donnerstag", "50,00");
        const auto before = folderContents(folder);

        const WeekSave run = save(progress, folder, answer);
        const QString written = replaced.isEmpty() ? run.proposed : replaced;
        const auto after = folderContents(folder);
        if (replaced.isEmpty()) {
            QVERIFY2(run.questions.isEmpty(), qPrintable(run.questions.join('|')));
        } else {
            QCOMPARE(run.questions.size(), 1);
            QVERIFY2(run.questions[0].contains("\"" + replaced + ".srd\"") && run.questions[0].contains(folder),
                     qPrintable(run.questions[0]));
        }
        if (!replaced.isEmpty() && !answer) {
            // Every file of every set as it was, byte for byte; the window still holds the invoice.
            QVERIFY(after == before);
            QVERIFY(run.stayedOpen);
            QCOMPARE(kontavo->asg1_grid->cell(1, kontavo->asg1_grid->rowCount() - 2), QStringLiteral("Nachtrag Donnerstag"));
            return;
        }
        QVERIFY2(!run.stayedOpen, qPrintable(platform::MessageBox::lastText()));
        QVERIFY(after.at(written + ".srd").contains("Nachtrag Donnerstag"));
        for (const auto& [name, bytes] : before)
            if (!name.startsWith(written + ".") && name != "Kita.dat")
                QVERIFY2(after.at(name) == bytes, qPrintable(name));
        QCOMPARE(platform::readFirstLine(folder + "/Kita.dat"), counter);
    }

    // Kita.dat as an earlier version or a hand left it; the progress payments saved beside it count.
    void counterCountsTheSavedProgressPayments_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("nextAllowed"); // it can be saved as the next progress payment
        QTest::newRow("counter right, the last AZ") << QByteArray("2\r\n") << "2.AZ_Kita" << true;
        QTest::newRow("counter rewritten to 0, AZ 1") << QByteArray("0\r\n") << "1.AZ_Kita" << false;
        QTest::newRow("counter rewritten to 0, the last AZ") << QByteArray("0\r\n") << "2.AZ_Kita" << true;
        QTest::newRow("counter empty, AZ 1") << QByteArray() << "1.AZ_Kita" << false;
        QTest::newRow("counter above the sets") << QByteArray("5\r\n") << "2.AZ_Kita" << false;
    }
    void counterCountsTheSavedProgressPayments()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, opened);
        QFETCH(bool, nextAllowed);
        Program program;
        workTheWeek(program);
        const QString folder = program.invoices();
        QFile file(folder + "/Kita.dat");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(stored) == stored.size());
        file.close();

        openFile(folder + "/" + opened + ".srd");
        const QString message = kontavo->lbl_azmeldung->text();
        QVERIFY2(message.contains(nextAllowed ? "kann nun als" : "kann nicht gespeichert werden"), qPrintable(message));
        if (nextAllowed)
            QVERIFY2(message.contains("3.") && kontavo->rechnung_lbl->text() == "3.AZ", qPrintable(message));
        const auto before = folderContents(folder);
        const WeekSave run = save(true, folder);
        QCOMPARE(run.progressEnabled, nextAllowed);
        if (!nextAllowed) {
            QVERIFY(folderContents(folder) == before);
            return;
        }
        QCOMPARE(run.proposed, QStringLiteral("3.AZ_Kita"));
        QVERIFY(run.questions.isEmpty());
        QCOMPARE(counter(folder), QStringLiteral("3"));
    }

    // Three progress payments, each made from the last one reopened after a restart: every open
    // offers the next number, every save goes through without a question and only then says that
    // the next one needs the last one reopened (the window is emptied by the save).
    void threeProgressPaymentsFromTheLastReopened()
    {
        Program program;
        const QString folder = program.invoices();
        const QChar nbsp(0xa0);
        kontavo->ed_projekt->setText("Kita");
        for (int n = 1; n <= 3; ++n) {
            if (n > 1) {
                openFile(folder + QString("/%1.AZ_Kita.srd").arg(n - 1));
                QCOMPARE(kontavo->lbl_azmeldung->text(), QString("Diese AZ (%1.AZ)%2kann nun als%2%3.%2AZ gespeichert werden ! ")
                                                             .arg(QString::number(n - 1), nbsp, QString::number(n)));
                QCOMPARE(kontavo->rechnung_lbl->text(), QString("%1.AZ").arg(n));
            }
            typeLine(QString("Abschnitt %1").arg(n), "100,00");
            const WeekSave run = save(true, folder);
            QVERIFY(run.progressEnabled);
            QCOMPARE(run.proposed, QString("%1.AZ_Kita").arg(n));
            QCOMPARE(run.messages, QStringList{QStringLiteral("Um die nächtse AZ zu erstellen \rmüssen Sie die letzte AZ neuladen.")});
            QCOMPARE(counter(folder), QString::number(n));
            program.restart();
        }
        for (int n = 2; n <= 3; ++n) // each carries its own number as its heading
            QCOMPARE(platform::readTextLines(folder + QString("/%1.AZ_Kita.spd").arg(n)).constLast(), QString("%1.AZ").arg(n));
        openFile(folder + "/3.AZ_Kita.srd");
        const platform::StringGrid& grid = *kontavo->az_grid;
        QCOMPARE(grid.rowCount(), 4); // header, progress payments 1 and 2, footer
        QCOMPARE(QStringList({grid.cell(0, 1), grid.cell(0, 2)}), QStringList({"1", "2"}));
    }

    // "Datei überschreiben" of an invoice opened unchanged rewrites its files as they were: the
    // heading the window proposes for the next progress payment never renumbers the invoice, and
    // the project's counter file, whatever it says, changes nothing in it.
    void overwriteKeepsTheInvoicesNumber_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QByteArray>("stored"); // Kita.dat when it is opened
        QTest::addColumn<QString>("shown");     // the heading the window shows after the open
        QTest::newRow("the last AZ, counter right") << "2.AZ_Kita" << QByteArray("2\r\n") << "3.AZ";
        QTest::newRow("the last AZ, counter 0") << "2.AZ_Kita" << QByteArray("0\r\n") << "3.AZ";
        QTest::newRow("the last AZ, counter above it") << "2.AZ_Kita" << QByteArray("7\r\n") << "2.AZ";
        QTest::newRow("AZ 1 with a higher one saved") << "1.AZ_Kita" << QByteArray("2\r\n") << "1.AZ";
        QTest::newRow("plain invoice") << "Kita" << QByteArray("2\r\n") << "";
    }
    void overwriteKeepsTheInvoicesNumber()
    {
        QFETCH(QString, opened);
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        Program program;
        workTheWeek(program);
        const QString folder = program.invoices();
        QFile counterFile(folder + "/Kita.dat");
        QVERIFY(counterFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && counterFile.write(stored) == stored.size());
        counterFile.close();
        const auto before = folderContents(folder);

        for (int round = 0; round < 2; ++round) { // written twice, with a restart between
            openFile(folder + "/" + opened + ".srd");
            QCOMPARE(kontavo->lbl_dname->text(), folder + "/" + opened);
            QCOMPARE(kontavo->rechnung_lbl->text(), shown);
            kontavo->m_ueberschreiben->trigger();
            const auto after = folderContents(folder);
            for (const auto& [name, bytes] : before)
                QVERIFY2(after.at(name) == bytes, qPrintable(name + ": " + after.at(name)));
            program.restart();
        }

        // A heading the user writes is the invoice's own from then on.
        openFile(folder + "/" + opened + ".srd");
        kontavo->rechnung_lbl->setText("Schlussrechnung");
        kontavo->m_ueberschreiben->trigger();
        program.restart();
        openFile(folder + "/" + opened + ".srd");
        QCOMPARE(kontavo->rechnung_lbl->text(), QStringLiteral("Schlussrechnung"));
    }

    // The open, save and export dialogs start where the invoices are, never in the program's own
    // folder; the save window makes a new folder.
    void dialogsStartWhereTheInvoicesAre()
    {
        Program program;
        const QString folder = program.invoices();
        auto startedIn = [] { return QDir::cleanPath(platform::FileDialog::asked().back().initialDir); };
        platform::FileDialog::scriptAnswer(std::nullopt);
        kontavo->m_oeffnen->trigger();
        QCOMPARE(startedIn(), QDir::homePath()); // nothing used yet

        kontavo->ed_projekt->setText("Kita");
        typeLine("Fundament", "1000,00");
        save(false, folder);
        program.restart();
        openFile(folder + "/Kita.srd");
        Tkontavo& w = *kontavo;
        for (QAction* command : {w.m_oeffnen, w.m_pdf_lv, w.m_pdf_rechnung, w.m_excel_lv}) {
            platform::FileDialog::scriptAnswer(std::nullopt);
            kontavo->asg1_grid->setCell(5, 1, "1000,00");
            command->trigger();
            QCOMPARE(startedIn(), folder);
        }

        // The save window offers the loaded invoice's folder; "Neuer Ordner" makes one inside it.
        QString offered, made;
        platform::TextDialog::scriptAnswer(QStringLiteral("Baustelle Süd 2026"));
        platform::TextDialog::scriptAnswer(QStringLiteral("../außerhalb"));
        testsupport::onNextModal([&](QWidget* kindWindow) {
            testsupport::onNextModal([&](QWidget* fileWindow) {
                offered = fsave_open->edDirlist->directory();
                fsave_open->btn_neuer_ordner->click();
                made = fsave_open->edDirlist->directory();
                fsave_open->btn_neuer_ordner->click(); // refused: leads elsewhere
                fsave_open->btn_save->click();
                if (fileWindow->isVisible())
                    fileWindow->close();
            });
            sp_fenster->btn_sp_rech->click();
            if (kindWindow->isVisible())
                kindWindow->close();
        });
        w.m_speichern->trigger();
        QCOMPARE(offered, folder);
        QCOMPARE(made, folder + "/Baustelle Süd 2026");
        QVERIFY(QFile::exists(made + "/Kita.srd"));
        QVERIFY(!QFileInfo::exists(folder + "/außerhalb") && !QFileInfo::exists(program.folder.file("außerhalb")));
        QVERIFY(std::any_of(platform::MessageBox::asked().begin(), platform::MessageBox::asked().end(),
                            [](const platform::AskedMessage& m) { return m.text.startsWith("Der Ordnername \"../außerhalb\""); }));

        // A new invoice after the save: its dialogs start in the folder last used.
        w.m_neu->trigger();
        platform::FileDialog::scriptAnswer(std::nullopt);
        w.m_oeffnen->trigger();
        QCOMPARE(startedIn(), made);
    }

    // Company data saved with new rates while the program runs: an invoice without line items
    // (the one after the start, or after "Neu") computes with them; one under way keeps its own.
    void ratesFollowSavedCompanyData_data()
    {
        QTest::addColumn<QString>("invoice");  // "start", "lines", "Neu"
        QTest::addColumn<QString>("vatRate");  // mw_pro after the company data was saved
        QTest::addColumn<QString>("vat");      // ed_mwst of a 100,00 line computed then
        QTest::newRow("empty invoice after the start") << "start" << "7" << "6,79";
        QTest::newRow("invoice with line items") << "lines" << "19" << "18,62";
        QTest::newRow("Neu after the company data") << "Neu" << "7" << "6,79";
    }
    void ratesFollowSavedCompanyData()
    {
        QFETCH(QString, invoice);
        QFETCH(QString, vatRate);
        QFETCH(QString, vat);
        Program program;
        Tkontavo& w = *kontavo;
        QCOMPARE(w.mw_pro->text(), QStringLiteral("19"));
        if (invoice != "start")
            typeLine("Vorhandene Leistung", "100,00");
        testsupport::onNextModal([](QWidget* window) {
            if (window == benutzer) {
                benutzer->ben_skonto->setText("3");
                benutzer->ben_mwst->setText("7");
                benutzer->btn_ben_save->click();
            }
            window->close();
        });
        w.m_benutzer->trigger();
        if (invoice == "Neu") {
            QCOMPARE(w.mw_pro->text(), QStringLiteral("19")); // not while the line items are there
            platform::MessageBox::scriptConfirm(true);        // discard them
            w.m_neu->trigger();
        }
        QCOMPARE(w.mw_pro->text(), vatRate);
        if (invoice != "lines")
            typeLine("Neue Leistung", "100,00");
        w.PageControl1->setCurrentWidget(w.TabSheet3);
        QCOMPARE(w.ed_mwst->text(), vat);
    }
};

QTEST_MAIN(TestProjectWeek)
#include "tst_projectweek.moc"
