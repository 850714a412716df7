#include "letter/letterfiles.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/richtext/charattributes.h"
#include "platform/richtext/paragraphs.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/richtextfile.h"
#include "platform/richtext/rtfreader.h"
#include "platform/safefile.h"
#include "platform/textfile.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <QtTest>

#include <unistd.h>

using namespace letter;

namespace {
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList sixteen()
{
    QStringList t;
    for (int i = 0; i < BriefDatenZeilen; ++i)
        t << QStringLiteral("Wert %1").arg(i + 1);
    return t;
}

// A letter document whose body holds these paragraphs.
std::unique_ptr<platform::RichTextDocument> letterDocument(const QStringList& paragraphs)
{
    auto document = std::make_unique<platform::RichTextDocument>();
    platform::setBlockLines(document->body(), paragraphs);
    return document;
}

QStringList sixteenOf(const QString& variant)
{
    QStringList t;
    for (int i = 0; i < BriefDatenZeilen; ++i)
        t << QStringLiteral("%1 %2").arg(variant).arg(i + 1);
    return t;
}

int g_dieAt = 0;
bool dieAtStep(int step)
{
    if (step == g_dieAt)
        ::_exit(7);
    return false;
}

QList<bool> marks(const QString& pattern) // "x.x" = first and third marked
{
    QList<bool> m;
    for (const QChar c : pattern)
        m << (c == 'x');
    return m;
}
} // namespace

class TestBriefDateien : public QObject {
    Q_OBJECT
private slots:
    void fileNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dataOnSave");
        QTest::addColumn<QString>("dataOnLoad");
        // Saved as "Mahnung": Mahnung.rtf and Mahnung.dat; opening Mahnung.rtf finds Mahnung.dat.
        QTest::newRow("no extension") << "/d/Mahnung" << "/d/Mahnung.rtf" << "/d/Mahnung.dat" << "/d/Mahnung.dat";
        // Saved as "Mahnung.rtf": the text gets ".rtf" once more, the data ".dat" after ".rtf";
        // opening the doubled name finds that data file again.
        QTest::newRow("doubled rtf") << "/d/Mahnung.rtf" << "/d/Mahnung.rtf.rtf" << "/d/Mahnung.rtf.dat"
                                     << "/d/Mahnung.dat";
        QTest::newRow("txt variant") << "/d/Mahnung.txt" << "/d/Mahnung.txt.rtf" << "/d/Mahnung.txt.dat"
                                     << "/d/Mahnung.dat";
        QTest::newRow("typed without extension") << "ab" << "ab.rtf" << "ab.dat" << "ab.dat";
    }
    void fileNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, text);
        QFETCH(QString, dataOnSave);
        QFETCH(QString, dataOnLoad);
        QCOMPARE(briefTextDatei(chosen), text);
        QCOMPARE(briefDatenDateiZumSpeichern(chosen), dataOnSave);
        QCOMPARE(briefDatenDateiZumLaden(chosen), dataOnLoad);
        // What was saved under a name is found again by opening its text file.
        QCOMPARE(briefDatenDateiZumLaden(briefTextDatei(chosen)), dataOnSave);
    }

    // Sixteen lines ended by CR LF in cp1252, read back the same; short files fill up with empty
    // texts, long ones give their first sixteen lines.
    void dataFileRoundTrip()
    {
        QStringList texts;
        for (int i = 0; i < BriefDatenZeilen; ++i)
            texts << QStringLiteral("Feld %1 äöü €").arg(i + 1);
        texts[DatAnsprech] = QString();
        texts[DatEmpfang] = QStringLiteral("Hans\u00a0Müller");
        const QByteArray bytes = briefDatenBytes(texts);
        QCOMPARE(bytes.count("\r\n"), 16);
        QVERIFY(bytes.contains("Feld 1 \xe4\xf6\xfc \x80\r\n"));
        QVERIFY(bytes.contains("Hans\xa0M\xfcller\r\n"));
        QCOMPARE(briefDatenLesen(bytes, "x.dat"), texts);
        QVERIFY(istBriefDatenDatei(bytes));

        QCOMPARE(briefDatenLesen("Mahnung\r\nHerr\r\n", "x.dat"),
                 QStringList({"Mahnung", "Herr"}) + QStringList(14, QString()));
        QCOMPARE(briefDatenLesen(bytes + "17\r\n18\r\n", "x.dat"), texts);
        QCOMPARE(briefDatenLesen(QByteArray(), "x.dat"), QStringList(16, QString()));
    }

    void dataFileWithControlCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("NUL") << QByteArray("Mahnung\r\nHe\0rr\r\n", 17);
        QTest::newRow("unassigned byte") << QByteArray("Mahnung\x81\r\n");
        QTest::newRow("binary") << QByteArray("\x01\x02\x03\x04");
    }
    void dataFileWithControlCharacters()
    {
        QFETCH(QByteArray, bytes);
        try {
            briefDatenLesen(bytes, "/d/x.dat");
            QFAIL("no message");
        } catch (const platform::KontavoError& e) {
            QVERIFY(e.message().contains("/d/x.dat"));
            QVERIFY(e.message().contains("keine Briefdatei"));
        }
        QVERIFY(!istBriefDatenDatei(bytes));
    }

    // Which existing ".dat" a letter's save may replace without asking.
    void letterDataFileRecognised_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("letter");
        QTest::newRow("letter") << briefDatenBytes(QStringList(16, "a")) << true;
        QTest::newRow("empty letter") << briefDatenBytes({}) << true;
        QTest::newRow("progress-payment lock") << QByteArray("3\r\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("seventeen lines") << briefDatenBytes(QStringList(16, "a")) + "b\r\n" << false;
        QTest::newRow("LF only") << QByteArray(16, '\n') << false;
        QTest::newRow("no last line end") << briefDatenBytes(QStringList(16, "a")).chopped(2) << false;
    }
    void letterDataFileRecognised()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, letter);
        QCOMPARE(istBriefDatenDatei(bytes), letter);
    }

    void dataCodePage()
    {
        QCOMPARE(nichtSpeicherbareZeichen({"ä € ok", "→ x → ✓"}), QString("→✓"));
        QCOMPARE(nichtSpeicherbareZeichen({"Grüße\u00a0€"}), QString());
    }

    // "Liste:" carries the marks over to the entries read from the file, then drops the marked.
    void pruneInvoiceList_data()
    {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("shownMarks");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("remaining");

        const QStringList three{"01.02.2026 - A", "02.02.2026 - B", "03.02.2026 - C"};
        QTest::newRow("no mark") << three << "..." << three << three;
        QTest::newRow("second of three") << three << ".x." << three
                                         << QStringList{"01.02.2026 - A", "03.02.2026 - C"};
        QTest::newRow("several") << three << "x.x" << three << QStringList{"02.02.2026 - B"};
        QTest::newRow("all") << three << "xxx" << three << QStringList{};
        QTest::newRow("empty list and file") << QStringList{} << "" << QStringList{} << QStringList{};
        // First "Liste:" of a run: the list holds only the invoice saved in this run, the file
        // also the older ones; the mark stays on the newest line.
        QTest::newRow("only this run's save shown") << QStringList{"03.02.2026 - C"} << "x" << three
                                                    << QStringList{"01.02.2026 - A", "02.02.2026 - B"};
        // The same line saved twice: the mark falls on the occurrence the user ticked.
        QTest::newRow("same line twice, first ticked")
            << QStringList{"01.02.2026 - A", "01.02.2026 - A"} << "x." << QStringList{"01.02.2026 - A", "01.02.2026 - A"}
            << QStringList{"01.02.2026 - A"};
        // An entry the file no longer holds: its mark falls on nothing else.
        QTest::newRow("ticked entry gone from file") << three << ".x." << QStringList{"01.02.2026 - A", "03.02.2026 - C"}
                                                     << QStringList{"01.02.2026 - A", "03.02.2026 - C"};
        // An entry saved in between by another way: marks stay on their texts.
        QTest::newRow("file has one more") << QStringList{"01.02.2026 - A", "03.02.2026 - C"} << "x."
                                           << three << QStringList{"02.02.2026 - B", "03.02.2026 - C"};
    }
    void pruneInvoiceList()
    {
        QFETCH(QStringList, shown);
        QFETCH(QString, shownMarks);
        QFETCH(QStringList, file);
        QFETCH(QStringList, remaining);
        const QList<bool> carried = markierungenUebertragen(shown, marks(shownMarks), file);
        QCOMPARE(carried.size(), file.size());
        QCOMPARE(unmarkierteEintraege(file, carried), remaining);
    }

    void invoiceListFile()
    {
        const QStringList entries{"01.02.2026\u00a0-\u00a0Rohbau", "", "02.02.2026\u00a0-\u00a01.AZ_Dach"};
        const QByteArray bytes = rechnungslisteBytes(entries);
        QCOMPARE(bytes, QByteArray("01.02.2026\xa0-\xa0Rohbau\r\n\r\n02.02.2026\xa0-\xa0" "1.AZ_Dach\r\n"));
        QCOMPARE(rechnungslisteLesen(bytes, "lbx.rsh"), entries);
        QCOMPARE(rechnungslisteLesen(QByteArray(), "lbx.rsh"), QStringList());
        QCOMPARE(rechnungslisteLesen("a\nb", "lbx.rsh"), QStringList({"a", "b"}));

        for (const QByteArray& damaged : {QByteArray("a\r\n\0\0\0\r\n", 8), QByteArray("\x7f" "ELF\x02\x01")}) {
            try {
                rechnungslisteLesen(damaged, "/p/lbx.rsh");
                QFAIL("damaged list read");
            } catch (const platform::KontavoError& e) {
                QVERIFY(e.message().contains("beschädigt"));
                QVERIFY(e.message().contains("/p/lbx.rsh"));
            }
        }
    }

    // Saved and loaded again, under a plain name and under one ending in ".rtf": the letter is
    // RTF with its formatting, the fields its data file.
    void saveAndLoadLetter_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("textFile");
        QTest::addColumn<QString>("dataFile");
        QTest::newRow("plain") << "Mahnung" << "Mahnung.rtf" << "Mahnung.dat";
        QTest::newRow("ends in rtf") << "Mahnung.rtf" << "Mahnung.rtf.rtf" << "Mahnung.rtf.dat";
    }
    void saveAndLoadLetter()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, textFile);
        QFETCH(QString, dataFile);
        testsupport::ProgramFolder dir;
        const QStringList body{"", "", "Sehr geehrter Herr,\u00a0Müller", "Wir mußten feststellen → offen.", ""};
        auto document = letterDocument(body);
        QTextCursor bold(document->body()->findBlockByNumber(3));
        bold.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        platform::setStyleBit(bold, platform::StyleBold, true);
        QVERIFY(briefSpeichern(dir.file(chosen), *document, sixteen()));
        QVERIFY(platform::MessageBox::asked().empty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({dataFile, textFile}));
        QVERIFY(bytesOf(dir.file(textFile)).startsWith("{\\rtf1"));

        const GeladenerBrief brief = briefLaden(dir.file(textFile));
        QVERIFY(brief.formatiert);
        QCOMPARE(brief.zeilen, body);
        QVERIFY(brief.dokument->body()->findBlockByNumber(3).begin().fragment().charFormat().fontWeight() >= QFont::Bold);
        QCOMPARE(brief.daten, sixteen());
        QVERIFY(brief.datenFehler.isEmpty());

        // Saving again replaces both without a question, also the rich text of the letter before.
        QVERIFY(briefSpeichern(dir.file(chosen), *letterDocument({"neu"}), sixteen()));
        QVERIFY(platform::MessageBox::asked().empty());
        QCOMPARE(briefLaden(dir.file(textFile)).zeilen, QStringList({"neu"}));
    }

    // A letter save killed at any step (between the renames of its ".rtf" and its ".dat" too):
    // "Datei Laden" shows the old letter or the new one, text and data together, never a mixture.
    void letterKilledDuringItsSaveLoadsWhole()
    {
        for (int step = 1; step <= 10; ++step) {
            testsupport::ProgramFolder dir;
            QVERIFY(briefSpeichern(dir.file("Mahnung"), *letterDocument({"alter Text"}), sixteenOf("alt")));
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--save-dying-at"), QString::number(step), dir.file("Mahnung")});
            QVERIFY(child.waitForFinished(30000));
            const GeladenerBrief brief = briefLaden(dir.file("Mahnung.rtf"));
            const bool old = brief.zeilen == QStringList({"alter Text"}) && brief.daten == sixteenOf("alt");
            const bool fresh = brief.zeilen == QStringList({"neuer Text"}) && brief.daten == sixteenOf("neu");
            QVERIFY2(old || fresh, qPrintable(QStringLiteral("step %1: %2 / %3")
                                                  .arg(step)
                                                  .arg(brief.zeilen.join('|'), brief.daten.value(0))));
            if (child.exitCode() == 0)
                QVERIFY(fresh);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Mahnung.dat", "Mahnung.rtf"}));
        }
    }

    // Letters saved before as plain text under ".rtf" (cp1252, one line per paragraph) still open.
    void letterSavedAsPlainTextBefore()
    {
        testsupport::ProgramFolder dir;
        writeBytes(dir.file("Alt.rtf"), "\r\nWir mu\xdf" "ten\r\nMit freundlichen Gr\xfc\xdf" "en\r\n");
        writeBytes(dir.file("Alt.dat"), platform::textFileBytes(sixteen()));
        const GeladenerBrief brief = briefLaden(dir.file("Alt.rtf"));
        QVERIFY(!brief.formatiert);
        QCOMPARE(brief.zeilen, QStringList({"", "Wir mußten", "Mit freundlichen Grüßen"}));
        QCOMPARE(brief.daten, sixteen());
    }

    // A letter named like a project must not silently replace the project's progress-payment file.
    void projectFileIsNotReplacedSilently_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("No keeps it") << false;
        QTest::newRow("Yes replaces it") << true;
    }
    void projectFileIsNotReplacedSilently()
    {
        QFETCH(bool, answer);
        testsupport::ProgramFolder dir;
        writeBytes(dir.file("Rohbau.dat"), "3\r\n");
        platform::MessageBox::scriptConfirm(answer);
        QCOMPARE(briefSpeichern(dir.file("Rohbau"), *letterDocument({"Text"}), sixteen()), answer);
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QVERIFY(platform::MessageBox::lastText().contains("Rohbau.dat"));
        QVERIFY(platform::MessageBox::lastText().contains("Abschlagszahlung"));
        if (answer) {
            QCOMPARE(briefLaden(dir.file("Rohbau.rtf")).daten, sixteen());
        } else {
            QCOMPARE(bytesOf(dir.file("Rohbau.dat")), QByteArray("3\r\n"));
            QVERIFY(!QFile::exists(dir.file("Rohbau.rtf")));
        }
    }

    // Nor a closing invoice saved as "Schluss.rtf" by a letter saved as "Schluss".
    void closingInvoiceIsNotReplacedSilently()
    {
        testsupport::ProgramFolder dir;
        writeBytes(dir.file("Schluss.rtf"), "{\\rtf1\\ansi Summe\\par}");
        platform::MessageBox::scriptConfirm(false);
        QVERIFY(!briefSpeichern(dir.file("Schluss"), *letterDocument({"Text"}), sixteen()));
        QVERIFY(platform::MessageBox::lastText().contains("Schlussrechnung"));
        QCOMPARE(bytesOf(dir.file("Schluss.rtf")), QByteArray("{\\rtf1\\ansi Summe\\par}"));
        QVERIFY(!QFile::exists(dir.file("Schluss.dat")));
    }

    // The letter text keeps every character; only the data file's fields are cp1252.
    void charactersOutsideTheCodePage()
    {
        testsupport::ProgramFolder dir;
        QStringList fields = sixteen();
        fields[DatBetreff] = "Pfeil → hier";
        platform::MessageBox::scriptConfirm(false);
        QVERIFY(!briefSpeichern(dir.file("B"), *letterDocument({"ok"}), fields));
        QVERIFY(platform::MessageBox::lastText().contains("→"));
        QVERIFY(!QFile::exists(dir.file("B.rtf")));
        const size_t questions = platform::MessageBox::asked().size();
        QVERIFY(briefSpeichern(dir.file("B"), *letterDocument({"Pfeil → hier ✓"}), sixteen()));
        QCOMPARE(platform::MessageBox::asked().size(), questions);
        QCOMPARE(briefLaden(dir.file("B.rtf")).zeilen, QStringList({"Pfeil → hier ✓"}));
    }

    // What is saved opens again: a paragraph longer than a document may hold is refused at the
    // save, and the letter saved before stays as it was.
    void letterThatWouldNotOpenIsRefused()
    {
        testsupport::ProgramFolder dir;
        QVERIFY(briefSpeichern(dir.file("Lang"), *letterDocument({"kurz"}), sixteen()));
        const QByteArray rtf = bytesOf(dir.file("Lang.rtf")), dat = bytesOf(dir.file("Lang.dat"));
        const QString longParagraph(platform::kMostParagraphCharacters + 1, QLatin1Char('x'));
        try {
            briefSpeichern(dir.file("Lang"), *letterDocument({"a", longParagraph}), sixteen());
            QFAIL("saved a letter that would not open");
        } catch (const platform::KontavoError& e) {
            QVERIFY2(e.message().contains("Absatz 2") && e.message().contains("100.000"), qPrintable(e.message()));
        }
        QCOMPARE(bytesOf(dir.file("Lang.rtf")), rtf);
        QCOMPARE(bytesOf(dir.file("Lang.dat")), dat);
        // At the limit it is saved and opens.
        const QString atLimit(platform::kMostParagraphCharacters, QLatin1Char('y'));
        QVERIFY(briefSpeichern(dir.file("Lang"), *letterDocument({atLimit}), sixteen()));
        QCOMPARE(briefLaden(dir.file("Lang.rtf")).zeilen, QStringList({atLimit}));
    }

    void saveIntoMissingFolderFails()
    {
        testsupport::ProgramFolder dir;
        QVERIFY_THROWS_EXCEPTION(platform::KontavoError,
                                 briefSpeichern(dir.file("fehlt/Brief"), *letterDocument({"x"}), sixteen()));
        QVERIFY(!QFile::exists(dir.file("fehlt")));
    }

    void loadWithoutOrWithBadDataFile()
    {
        testsupport::ProgramFolder dir;
        writeBytes(dir.file("Alt.txt"), "Zeile 1\r\nZeile 2\r\n");
        GeladenerBrief brief = briefLaden(dir.file("Alt.txt"));
        QCOMPARE(brief.zeilen, QStringList({"Zeile 1", "Zeile 2"}));
        QVERIFY(brief.daten.isEmpty());
        QVERIFY(brief.datenFehler.contains("Alt.dat"));

        writeBytes(dir.file("Alt.dat"), QByteArray("\0\0\0", 3));
        brief = briefLaden(dir.file("Alt.txt"));
        QVERIFY(brief.daten.isEmpty());
        QVERIFY(brief.datenFehler.contains("keine Briefdatei"));

        writeBytes(dir.file("Schluss.rtf"), "{\\rtf1\\ansi Hallo\\par}");
        // A rich-text file chosen as letter text shows its text, not its control words.
        QCOMPARE(briefLaden(dir.file("Schluss.rtf")).zeilen.value(0), QString("Hallo"));
        QVERIFY_THROWS_EXCEPTION(platform::FileOpenError, briefLaden(dir.file("gibtsnicht.rtf")));
    }

    void pruneTheStoredList()
    {
        testsupport::ProgramFolder dir;
        const QString path = dir.file("lbx.rsh");
        QVERIFY_THROWS_EXCEPTION(platform::KontavoError, rechnungslisteBereinigen(path, {}, {}));
        QVERIFY(!QFile::exists(path));

        const QByteArray stored("01.02.2026\xa0-\xa0""A\r\n02.02.2026\xa0-\xa0""B\r\n03.02.2026\xa0-\xa0""C\r\n");
        writeBytes(path, stored);
        const QStringList entries = rechnungslisteLesen(stored, path);
        // No mark: written back unchanged.
        QCOMPARE(rechnungslisteBereinigen(path, entries, marks("...")), entries);
        QCOMPARE(bytesOf(path), stored);
        QCOMPARE(rechnungslisteBereinigen(path, entries, marks(".x.")), QStringList({entries[0], entries[2]}));
        QCOMPARE(bytesOf(path), QByteArray("01.02.2026\xa0-\xa0""A\r\n03.02.2026\xa0-\xa0""C\r\n"));

        writeBytes(path, QByteArray("A\r\n\0\r\n", 6));
        QVERIFY_THROWS_EXCEPTION(platform::KontavoError, rechnungslisteBereinigen(path, {"A"}, marks("x")));
        QCOMPARE(bytesOf(path), QByteArray("A\r\n\0\r\n", 6));
    }
};

// "--save-dying-at <step> <chosen>": saves the new letter under chosen and dies at that step.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--save-dying-at") == 0) {
        testsupport::ProgramFolder folder; // scripted answers
        g_dieAt = QByteArray(argv[2]).toInt();
        platform::safefile_testing::setStepHook(dieAtStep);
        return briefSpeichern(QString::fromLocal8Bit(argv[3]), *letterDocument({"neuer Text"}), sixteenOf("neu")) ? 0 : 1;
    }
    TestBriefDateien test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_letterfiles.moc"
