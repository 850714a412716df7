/*
 * Tests the help file reader and viewer: parsing a header, contents, numbered topics and
 * paragraphs from text, a large file with a repeated topic number, the help, sentence and logo
 * files shipped in the data folder, and what showHelpTopic and showHelpContents do with a missing,
 * foreign or unknown topic, in scripted mode and with a real window that follows topic links.
 * Program folders come from testsupport::ProgramFolder; shipped files are read from
 * KONTAVO_SOURCE_DIR.
 */
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/textfile.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTextBrowser>
#include <QtEndian>
#include <QtTest>

namespace {

QByteArray readSourceFile(const char* relative)
{
    // A file that cannot be opened reads as an empty array, which the callers' isEmpty checks turn
    // into a failure.
    QFile f(QStringLiteral(KONTAVO_SOURCE_DIR "/") + QLatin1String(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void parsesHeaderContentsTopicsAndParagraphs()
    {
        // The first line is the header, ";" lines are comments, "#n title" starts topic n, and
        // topic 0 is the contents page.
        const platform::HelpFile file = platform::parseHelpFile(QStringLiteral(
            "Kontavo-Hilfe Test\r\n"
            "; Kommentar\r\n"
            "#0 Inhalt\r\n"
            "Willkommen.\r\n"
            "#10007 Rechnungsdaten\r\n"
            "Erste Zeile\r\n"
            "  und Fortsetzung.\r\n"
            "\r\n"
            "- Punkt eins\r\n"
            "- Punkt zwei\r\n"
            "#kein Thema\r\n"
            "#10008 Rechnung\r\n"
            "Text.\r\n"
            "#10007 Doppelt\r\n"
            "wird verworfen\r\n"));
        // Expected: an indented line joins the line before with one space, a blank line ends a
        // paragraph, each "- " line is its own paragraph, a "#" line without a number continues
        // the paragraph before, and a repeated number is dropped with its text.
        QVERIFY(file.valid);
        QCOMPARE(file.title, QStringLiteral("Test"));
        QCOMPARE(file.contents.title, QStringLiteral("Inhalt"));
        QCOMPARE(file.contents.paragraphs, QStringList{QStringLiteral("Willkommen.")});
        // Only 10007 and 10008 are in topics; the contents are kept apart, yet topic(0) returns
        // them.
        QCOMPARE(file.topics.size(), size_t(2));
        const platform::HelpTopic* t = file.topic(10007);
        QVERIFY(t);
        QCOMPARE(t->title, QStringLiteral("Rechnungsdaten"));
        QCOMPARE(t->paragraphs, (QStringList{QStringLiteral("Erste Zeile und Fortsetzung."),
                                             QStringLiteral("- Punkt eins"),
                                             QStringLiteral("- Punkt zwei #kein Thema")}));
        QCOMPARE(file.topic(10008)->text(), QStringLiteral("Text."));
        QVERIFY(!file.topic(10099));
        QVERIFY(file.topic(0) == &file.contents);

        // The contents page links each topic by a topic: URL, "- " paragraphs become list items,
        // and an unknown number gives an empty page.
        const QString contents = platform::helpPageHtml(file, 0);
        QVERIFY(contents.contains(QStringLiteral("href=\"topic:10007\">Rechnungsdaten")));
        QVERIFY(contents.contains(QStringLiteral("href=\"topic:10008\">Rechnung")));
        QVERIFY(platform::helpPageHtml(file, 10007).contains(QStringLiteral("<li>Punkt eins</li>")));
        QVERIFY(platform::helpPageHtml(file, 10099).isEmpty());

        // Without the header line, or with no text at all, the file is invalid.
        QVERIFY(!platform::parseHelpFile(QStringLiteral("#10007 Ohne Kopf\r\n")).valid);
        QVERIFY(!platform::parseHelpFile(QString()).valid);
    }

    void manyTopicsWithARepeatedNumber()
    {
        // A large or corrupt help file with many topic lines: each repeated number must be found
        // without searching every topic read before (that took minutes for 100,000 topics).
        QString text = QStringLiteral("Kontavo-Hilfe Viele\r\n");
        constexpr int kTopics = 100000;
        for (int n = 1; n <= kTopics; ++n)
            text += QStringLiteral("#%1 Thema %1\r\nText %1\r\n").arg(n);
        text += QStringLiteral("#7 Doppelt\r\nwird verworfen\r\n");
        const platform::HelpFile file = platform::parseHelpFile(text);
        // The repeated 7 is dropped, so the count stays 100,000 and topic 7 keeps its first title
        // and text; topic 100,000 is still the last.
        QCOMPARE(file.topics.size(), size_t(kTopics));
        QCOMPARE(file.topic(7)->title, QStringLiteral("Thema 7"));
        QCOMPARE(file.topic(7)->text(), QStringLiteral("Text 7"));
        QCOMPARE(file.topics.back().number, kTopics);
    }

    void shippedHelpFileHasEveryTopic()
    {
        const QByteArray bytes = readSourceFile("data/kontavo.hlp");
        QVERIFY(!bytes.isEmpty());
        // The shipped file must end its lines with CR LF only: every LF belongs to a CR LF and no
        // CR stands doubled.
        QVERIFY(bytes.contains("\r\n"));
        QVERIFY(!bytes.contains("\r\r") && bytes.count('\n') == bytes.count("\r\n"));
        const platform::HelpFile file = platform::parseHelpFile(platform::fromCp1252(bytes));
        QVERIFY(file.valid);
        QVERIFY(file.contents.paragraphs.size() >= 1);
        // Each listed topic must be present with a title and at least three paragraphs; a failure
        // names the number.
        for (int number : {10007, 10008, 10009, 10010, 10017, 10018, 10020, 10030, 10032}) {
            const platform::HelpTopic* t = file.topic(number);
            QVERIFY2(t, qPrintable(QString::number(number)));
            QVERIFY(!t->title.isEmpty());
            QVERIFY2(t->paragraphs.size() >= 3, qPrintable(QString::number(number)));
        }
        QVERIFY(file.topic(10007)->text().contains(QStringLiteral("Skonto")));
        QVERIFY(file.topic(10017)->text().contains(QStringLiteral("benutzer.ini")));
    }

    void shippedSentenceFilesAndLogo()
    {
        const QString dir = QStringLiteral(KONTAVO_SOURCE_DIR "/data/");
        const QStringList lbl = platform::readTextLines(dir + QStringLiteral("lbl.dat"));
        // lbl.dat holds exactly one non-empty line; cbx.dat holds these three sentences in order,
        // and its last line ends with CR LF.
        QCOMPARE(lbl.size(), 1);
        QVERIFY(!lbl.constFirst().isEmpty());
        QCOMPARE(platform::readTextLines(dir + QStringLiteral("cbx.dat")),
                 (QStringList{
                     QStringLiteral("Überweisen Sie bitte die Rechnungssumme in der vereinbarten Frist auf unser Geschäftskonto."),
                     QStringLiteral("Bitte überweisen Sie die Rechnungssumme auf unser Konro."),
                     QStringLiteral("Bitte überweisen Sie in der vereinbarten Frist die Rechnungssumme auf unser Konto.")}));
        QVERIFY(readSourceFile("data/cbx.dat").endsWith("Konto.\r\n"));

        const QByteArray bmp = readSourceFile("data/stlogo.bmp");
        QVERIFY(bmp.startsWith("BM"));
        // Offsets count from the start of the file, past its 14-byte file header, so the
        // information header's fields sit at 22, 28 and 30.
        QCOMPARE(qFromLittleEndian<quint16>(bmp.constData() + 28), quint16(32)); // bits per pixel
        QCOMPARE(qFromLittleEndian<quint32>(bmp.constData() + 30), quint32(0));  // BI_RGB
        QVERIFY(qFromLittleEndian<qint32>(bmp.constData() + 22) > 0);             // bottom-up
        const QImage logo(dir + QStringLiteral("stlogo.bmp"));
        QVERIFY(!logo.isNull());
        QCOMPARE(logo.size(), QSize(1050, 200));
    }

    void missingHelpFileIsReported()
    {
        // No kontavo.hlp is written to the folder, so the call reports the expected path and
        // records no topic, -1.
        testsupport::ProgramFolder folder;
        platform::showHelpTopic(10007);
        QCOMPARE(platform::helpFile(), folder.file(QStringLiteral("kontavo.hlp")));
        QCOMPARE(platform::MessageBox::lastText(),
                 QStringLiteral("Die Hilfedatei \"%1\" wurde nicht gefunden.").arg(platform::helpFile()));
        QCOMPARE(platform::lastHelpTopic(), -1);
    }

    void unknownTopicAndForeignFileAreReported()
    {
        testsupport::ProgramFolder folder;
        // A file with the header but no topic 10099 gives the missing-topic message; one whose
        // first line is not the header is reported as no help file at all.
        folder.writeLines(QStringLiteral("kontavo.hlp"),
                          {QStringLiteral("Kontavo-Hilfe"), QStringLiteral("#10007 Rechnungsdaten"), QStringLiteral("Text")});
        platform::showHelpTopic(10099);
        QCOMPARE(platform::MessageBox::lastText(),
                 QStringLiteral("Das Hilfethema 10099 ist in \"%1\" nicht vorhanden.").arg(folder.file(QStringLiteral("kontavo.hlp"))));
        QCOMPARE(platform::lastHelpTopic(), -1);

        folder.writeLines(QStringLiteral("kontavo.hlp"), {QStringLiteral("irgendwas")});
        platform::showHelpTopic(10007);
        QVERIFY(platform::MessageBox::lastText().contains(QStringLiteral("keine Kontavo-Hilfedatei")));
    }

    void showHelpRecordsTheTopicInScriptedMode()
    {
        testsupport::ProgramFolder folder;
        QVERIFY(QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/kontavo.hlp"), folder.file(QStringLiteral("kontavo.hlp"))));
        // In scripted mode the topic shown is only recorded, 0 for the contents, with no message
        // asked and no window opened.
        platform::showHelpTopic(10020);
        QCOMPARE(platform::lastHelpTopic(), 10020);
        platform::showHelpContents();
        QCOMPARE(platform::lastHelpTopic(), 0);
        QVERIFY(platform::MessageBox::asked().empty());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void windowShowsTheTopicAndFollowsLinks()
    {
        testsupport::ProgramFolder folder;
        QVERIFY(QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/kontavo.hlp"), folder.file(QStringLiteral("kontavo.hlp"))));
        // Not scripted, both calls must end up in one visible window titled "Kontavo - Hilfe",
        // showing the contents last.
        platform::MessageBox::setScripted(false);
        platform::showHelpTopic(10008);
        platform::showHelpContents();
        QList<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QStringLiteral("Kontavo - Hilfe"))
                windows << w;
        QCOMPARE(windows.size(), 1);
        QWidget* window = windows.constFirst();
        QVERIFY(window->isVisible());
        auto* browser = window->findChild<QTextBrowser*>();
        QVERIFY(browser);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Formular-Designer")));
        // The signal is emitted as a click would; the topic: link switches the page to topic 10009
        // and records it.
        emit browser->anchorClicked(QUrl(QStringLiteral("topic:10009")));
        QCOMPARE(platform::lastHelpTopic(), 10009);
        QVERIFY(browser->toPlainText().startsWith(QStringLiteral("Aufmass")));
        // Scripted mode is switched back on, and the window is deleted so no top-level widget is
        // left for later tests.
        platform::MessageBox::setScripted(true);
        QVERIFY(platform::MessageBox::asked().empty());
        delete window;
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
