// Printing into a file goes through the safe writer like every other file: the letter and the
// closing invoice, the form designer's page and the preview's jobs, each into the name the print
// dialog gives. On a full disk the print says so and the earlier file stays whole; a link at the
// name is replaced, not written through; a device or a pipe there is refused (and never waited on).
// Every job carries a plain title.
#include "designer/dtpfrm.h"
#include "letter/abschlus.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/handler.h"
#include "platform/page/pagedocument.h"
#include "platform/pageoutput.h"
#include "platform/printjob.h"
#include "platform/richtext/richtexteditor.h"
#include "preview/druckauftrag.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

#include "watchdog.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Returns the file's bytes, or the marker "<missing>" when it cannot be opened, so a missing file
// fails a comparison or a "%PDF-" check instead of looking like an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Lists every entry, hidden and system ones included, so temporaries, pipes, devices and links all
// show up; the order is by name, so two listings of an unchanged folder compare equal.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The writers that print into a file, each started as the user starts it; the print dialog's answer
// is the file.
void print(const QString& writer)
{
    // A name not in kWriters matches no branch, and nothing is printed.
    if (writer == QLatin1String("letter"))
        abschl_brief->btn_br_drucken->click();
    else if (writer == QLatin1String("closing invoice"))
        platform::runHandler([] { abschl_brief->btn_ab_druckenClick(); }); // the button of the closing mode
    else if (writer == QLatin1String("form designer"))
        platform::runHandler([] { frmdtp->btn_printClick(); });
    else if (writer == QLatin1String("preview")) {
        // The page is a local and the lambda captures it by reference, so the lambda must not be
        // kept past this block.
        const platform::DocumentPageSource page(*frmdtp->dtp_1);
        // The third argument stays empty here, unlike the named "PDF" printer in
        // queuedJobsCarryThePlainTitle; the test expects the file named by the scripted dialog
        // answer, under the title "Rechnung".
        platform::runHandler([&] { preview::printJob(QStringLiteral("Rechnung"), {&page}, QString(), {}); });
    }
}

// The four names print() accepts; printIntoFileIsSafe_data crosses them with four kinds, giving 16
// rows.
const QStringList kWriters = {QStringLiteral("letter"), QStringLiteral("closing invoice"),
                              QStringLiteral("form designer"), QStringLiteral("preview")};

// Runs the pdfinfo tool on the file and returns its text output; the tests search it for the
// "Title:" and "Pages:" lines.
QString pdfInfo(const QString& pdf) { return testsupport::runProgram(QStringLiteral("pdfinfo"), {pdf}); }

// Sets up the program windows for one test in a fresh folder: logo, standard form layout, the
// letter window shown with text in both edits, one scripted printer, and an empty message record.
// The destructor closes the letter window again.
struct Windows {
    testsupport::ProgramWindows windows;
    Windows()
    {
        QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/stlogo.bmp"), windows.folder.file("stlogo.bmp"));
        frmdtp->dtp_standard_alle();
        abschl_brief->setCaption(QStringLiteral("brief"));
        abschl_brief->show();
        abschl_brief->re_edit1->insertText(QStringLiteral("Brieftext"));
        abschl_brief->re_edit2->insertText(QStringLiteral("Schlusstext"));
        // A single printer named "PDF", which is also the one selected.
        platform::PrintDialog::scriptPrinters({QStringLiteral("PDF")}, QStringLiteral("PDF"));
        // Clears the recorded messages, so asked() and lastText() later reflect only the print
        // under test.
        platform::MessageBox::clear();
    }
    ~Windows() { abschl_brief->close(); }
};

} // namespace

class TestPrintToFile : public QObject {
    Q_OBJECT
private slots:
    // One row per writer, with the title its PDF must carry in its metadata.
    void printsAWholePdfWithAPlainTitle_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("title");
        QTest::newRow("letter") << "letter" << "Brief";
        QTest::newRow("closing invoice") << "closing invoice" << "Schlussrechnung";
        QTest::newRow("form designer") << "form designer" << "Formular";
        QTest::newRow("preview") << "preview" << "Rechnung";
    }
    // A 3-byte file is already at the chosen name, so a passing run shows it was replaced, not
    // only that a new file was created.
    void printsAWholePdfWithAPlainTitle()
    {
        QFETCH(QString, writer);
        QFETCH(QString, title);
        Windows w;
        const QString pdf = w.windows.folder.file("druck.pdf");
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("alt") == 3);
        old.close();
        platform::PrintDialog::scriptAnswer(pdf);
        print(writer);
        // No message may be shown; on failure the last message text is printed.
        QVERIFY2(platform::MessageBox::asked().empty(), qPrintable(platform::MessageBox::lastText()));
        QVERIFY(bytesOf(pdf).startsWith("%PDF-"));
        // Joins all names with blanks and searches the result, so any entry containing ".~kv"
        // anywhere fails the check.
        QVERIFY(!entries(w.windows.folder.path()).join(' ').contains(QLatin1String(".~kv")));
        // The skip comes after the file checks, so those still run where pdfinfo is missing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdfinfo (poppler-utils) not installed");
        const QString info = pdfInfo(pdf);
        // The title must be followed directly by a line feed, so a title with extra trailing
        // characters fails. The title is inserted into the pattern as it is; none of the rows
        // holds regex special characters.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+") + title + QLatin1Char('\n'))), qPrintable(info));
        // The page count must start with a digit from 1 to 9, which rules out zero pages.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+[1-9]"))), qPrintable(info));
    }

    // Each writer against each thing that can stand at the chosen name.
    void printIntoFileIsSafe_data()
    {
        // Row names combine writer and kind, for example "preview, pipe".
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("kind");
        for (const QString& writer : kWriters)
            for (const char* kind : {"full disk", "link", "device", "pipe"})
                QTest::addRow("%s, %s", qPrintable(writer), kind) << writer << QString::fromLatin1(kind);
    }
    void printIntoFileIsSafe()
    {
        QFETCH(QString, writer);
        QFETCH(QString, kind);
        Windows w;
        // Declared at function scope, so the small disk stays mounted until the test ends and all
        // checks on its folder are done.
        std::unique_ptr<testsupport::SmallDisk> disk;
        QString folder = w.windows.folder.path();
        // Only the full disk case moves the print into the small disk's folder; every other kind
        // uses the test folder.
        if (kind == QLatin1String("full disk")) {
            disk = std::make_unique<testsupport::SmallDisk>(64);
            if (!disk->mounted())
                QSKIP("needs root to mount a small tmpfs");
            folder = disk->path();
        }
        const QString pdf = QDir(folder).filePath(QStringLiteral("druck.pdf"));
        // Always in the test folder; only the link case creates it, as the link's target.
        const QString elsewhere = w.windows.folder.file("anderswo.pdf");
        const QByteArray old = "%PDF- die frühere Datei";
        QStringList before;
        if (kind == QLatin1String("full disk")) {
            QFile f(pdf);
            // The earlier file is written before the disk is filled, so it is whole and must still
            // be whole afterwards.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
            f.close();
            QFile filler(QDir(folder).filePath(QStringLiteral("voll")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'v');
            // Writes 4096-byte blocks until a write or flush comes up short, which leaves the disk
            // full. The file "voll" stays behind and is part of the "before" listing.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        } else if (kind == QLatin1String("link")) {
            QFile f(elsewhere);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
            f.close();
            // The chosen name becomes a symbolic link to a file holding the old bytes.
            QVERIFY(QFile::link(elsewhere, pdf));
        } else if (kind == QLatin1String("device")) {
            if (::mknod(QFile::encodeName(pdf).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) // /dev/null
                QSKIP("needs root to make a device");
        } else if (kind == QLatin1String("pipe")) {
            // Making a pipe needs no root, so unlike the device case this must succeed.
            QCOMPARE(::mkfifo(QFile::encodeName(pdf).constData(), 0600), 0);
        }
        // Taken after the odd entry is in place, so the final comparison shows that nothing was
        // added (no temporary left over) and nothing was removed or replaced.
        before = entries(folder);

        platform::PrintDialog::scriptAnswer(pdf);
        {
            // The scope limits the watchdog to the print. Opening a pipe for writing blocks until
            // a reader opens it, so a writer that opened it would stay inside print().
            testsupport::Watchdog watchdog(120, "the print");
            print(writer);
        }
        const QString message = platform::MessageBox::lastText();
        // A link is not refused: no message, the name now holds a regular file with new PDF bytes,
        // and the target keeps the old bytes. The early return skips the checks meant for
        // refusals.
        if (kind == QLatin1String("link")) {
            QVERIFY2(platform::MessageBox::asked().empty(), qPrintable(message));
            QVERIFY(!QFileInfo(pdf).isSymLink());
            QVERIFY(bytesOf(pdf).startsWith("%PDF-") && bytesOf(pdf) != old);
            QCOMPARE(bytesOf(elsewhere), old); // not written through
            return;
        }
        // Every refused case must name the chosen file in its message.
        QVERIFY2(message.contains(pdf), qPrintable(message));
        if (kind == QLatin1String("full disk")) {
            QVERIFY2(message.contains(QStringLiteral("nicht genug Platz")), qPrintable(message));
            // The earlier file must be byte for byte what was written before the disk was filled.
            QCOMPARE(bytesOf(pdf), old);
        } else {
            QVERIFY2(message.contains(QStringLiteral("keine gewöhnliche Datei")), qPrintable(message));
        }
        // The same entries as before: no partial or temporary file left, and the pipe, device or
        // filler still in place.
        QCOMPARE(entries(folder), before);
    }

    // The print dialog itself, before the program prints: choosing a pipe or a device as the file
    // to print into gets a message naming it, and the dialog stays open instead of waiting for
    // ever; a link is asked about and then replaced by the safe writer.
    void printDialogOpensNothingOdd_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("device") << "device";
        QTest::newRow("link to a pipe") << "link";
    }
    void printDialogOpensNothingOdd()
    {
        QFETCH(QString, kind);
        testsupport::ProgramFolder folder;
        const QString pdf = folder.file(QStringLiteral("druck.pdf"));
        const QString pipe = folder.file(QStringLiteral("rohr"));
        // The pipe is made at the chosen name for the "pipe" row and at "rohr" for the other two;
        // the link row points its link at it.
        QCOMPARE(::mkfifo(QFile::encodeName(kind == QLatin1String("pipe") ? pdf : pipe).constData(), 0600), 0);
        if (kind == QLatin1String("device") && ::mknod(QFile::encodeName(pdf).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("needs root to make a device");
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(pipe, pdf));
        // Real message boxes are shown, so the nested onNextModal handler can see and answer them;
        // scripting is turned back on after the dialog returns.
        platform::MessageBox::setScripted(false);
        QString asked;
        bool accepted = false;
        // Drives the real print dialog: chooses the last printer entry, enters the name, and arms
        // a handler for the message box its OK raises before clicking OK.
        testsupport::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            QVERIFY(dialog);
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            QVERIFY(printers);
            // The code relies on "into a file" being the last entry of the combo box.
            printers->setCurrentIndex(printers->count() - 1); // into a file
            dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
            testsupport::onNextModal([&](QWidget* box) {
                asked = platform::MessageBox::lastText();
                auto* question = qobject_cast<QMessageBox*>(box);
                // The link's question is answered with Yes; any other box, such as the refusal for
                // a pipe or device, is just closed.
                if (question && question->button(QMessageBox::Yes))
                    question->button(QMessageBox::Yes)->click();
                else
                    box->close();
                // After a refusal the dialog is still open; rejecting it makes execute() return
                // false, which the refusal rows expect, instead of waiting.
                if (dialog->isVisible())
                    dialog->reject();
            });
            QPushButton* ok = nullptr;
            // Only a button box that is a direct child of the dialog is used, so the OK of a
            // nested button box is not clicked.
            for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>())
                if (buttons->parent() == dialog)
                    ok = buttons->button(QDialogButtonBox::Ok);
            QVERIFY(ok);
            ok->click();
        });
        // For the link row this printer must end up with the link's path as its output file name.
        QPrinter printer(QPrinter::HighResolution);
        {
            testsupport::Watchdog watchdog(60, "the print");
            platform::PrintDialog dialog;
            accepted = dialog.execute(printer);
        }
        platform::MessageBox::setScripted(true);
        // Every row must show a message naming the file, whether a question or a refusal.
        QVERIFY2(asked.contains(pdf), qPrintable(asked));
        if (kind == QLatin1String("link")) {
            QVERIFY(accepted);
            QCOMPARE(printer.outputFileName(), pdf);
        } else {
            QVERIFY(!accepted);
            QVERIFY2(asked.contains(QStringLiteral("keine gewöhnliche Datei")), qPrintable(asked));
        }
    }

    // Each row gives a title and the plain form expected: a no-break space becomes a blank, a line
    // feed with a tab becomes one blank, blanks and no-break spaces at the ends go, and umlauts
    // stay.
    void jobTitlesArePlain_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("plain");
        const QString nbsp(QChar(0x00A0));
        QTest::newRow("grid print") << "Aufmass" + nbsp + "-" + nbsp + "Haus" << "Aufmass - Haus";
        QTest::newRow("project with line feed and tab") << "LV-Positionen - Haus\n\tNord" << "LV-Positionen - Haus Nord";
        QTest::newRow("blanks at the ends") << nbsp + " Rechnung " + nbsp << "Rechnung";
        QTest::newRow("umlauts stay") << "Aufmaß Müller" << "Aufmaß Müller";
        // The literal is split after "\x01" because a hex escape runs on through hex digits, and
        // "\x01c" would be the single character 0x1C. The zero-width space and the control
        // character each become one blank: "A b c".
        QTest::newRow("zero-width and control characters") << QString::fromUtf8("A\u200Bb\x01" "c") << "A b c";
    }
    void jobTitlesArePlain()
    {
        QFETCH(QString, title);
        QFETCH(QString, plain);
        QCOMPARE(platform::plainJobTitle(title), plain);
    }

    // The print queue gets the plain title (a PDF printer names its file after it).
    void queuedJobsCarryThePlainTitle()
    {
        // The title from gridPrintTitle holds a no-break space while the queued job name does not,
        // so printJob hands the queue the plain title and leaves the page's own title as it is.
        Windows w;
        const platform::DocumentPageSource page(*frmdtp->dtp_1);
        const QString nbsp(QChar(0x00A0));
        QVERIFY(preview::printJob(preview::gridPrintTitle(QStringLiteral("Aufmass"), QStringLiteral("Haus")), {&page},
                                  QStringLiteral("PDF"), {}));
        QCOMPARE(platform::PrintDialog::printed().back().jobName, QStringLiteral("Aufmass - Haus"));
        QVERIFY(preview::gridPrintTitle(QStringLiteral("Aufmass"), QStringLiteral("Haus")).contains(nbsp)); // the page keeps its join
    }
};

// QTEST_MAIN creates the full application object that the program's windows and dialogs need.
QTEST_MAIN(TestPrintToFile)
#include "tst_printtofile.moc"
