/*
 * Checks the comma-text reader and writer from shared/commatext.h against one table of lines and
 * texts. commaText_data builds the rows and commaText runs three checks on each. First the line
 * must read as the listed texts. For canonical rows, writing the texts must give the line back
 * exactly. Last, a write followed by a read must return the texts, which pins down the writer's
 * output even for lines it would never produce itself.
 */
#include "shared/commatext.h"

#include <QtTest>

// One table. Each row gives a line and the texts it reads as. "canonical" rows are also what
// writing the texts gives; every row's texts must survive a write and a read.
class TestCommaText : public QObject {
    Q_OBJECT
private slots:
    void commaText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("canonical");

        // Twelve commas, with an empty text before, between and after them, read as thirteen empty
        // texts, and writing thirteen empty texts must give the same twelve commas.
        const QString thirteenEmpty = QString(12, QLatin1Char(','));
        // The NUL is built as a QChar because a zero inside a string literal would end the C
        // string before QString sees the rest.
        const QChar nul(0);

        QTest::newRow("plain") << "01,Erdarbeiten" << QStringList{"01", "Erdarbeiten"} << true;
        QTest::newRow("comma and blank") << "K1,\"Müller, Bau GmbH\",Hauptstr."
                                         << QStringList{"K1", "Müller, Bau GmbH", "Hauptstr."} << true;
        QTest::newRow("blank") << "01,\"Beton C25\"" << QStringList{"01", "Beton C25"} << true;
        QTest::newRow("comma") << "\"Beton,C25\"" << QStringList{"Beton,C25"} << true;
        QTest::newRow("blanks at the ends") << "\" a \",b" << QStringList{" a ", "b"} << true;
        QTest::newRow("blank only") << "\" \"" << QStringList{" "} << true;
        QTest::newRow("double quotes") << "\"Typ \"\"A\"\"\"" << QStringList{"Typ \"A\""} << true;
        QTest::newRow("lone double quote") << "\"\"\"\"" << QStringList{"\""} << true;
        QTest::newRow("tab") << "\"a\tb\"" << QStringList{"a\tb"} << true;
        // The literal is split after \x01 so that the b is not read as a further hex digit of the
        // escape.
        QTest::newRow("control character") << "\"a\x01" "b\"" << QStringList{"a\x01" "b"} << true;
        QTest::newRow("umlaut, euro, no-break space") << QStringLiteral("Größe\u00a0m²,12\u20ac")
                                                       << QStringList{QStringLiteral("Größe\u00a0m²"),
                                                                      QStringLiteral("12\u20ac")}
                                                       << true;
        // A single empty text is written as two quotes, which keeps it apart from the empty line
        // at the end of this group, which reads as no texts at all.
        QTest::newRow("one empty text") << "\"\"" << QStringList{""} << true;
        QTest::newRow("empty text between") << "a,,b" << QStringList{"a", "", "b"} << true;
        QTest::newRow("empty text first") << ",a" << QStringList{"", "a"} << true;
        // A trailing comma adds a final empty text rather than being ignored.
        QTest::newRow("trailing comma") << "a," << QStringList{"a", ""} << true;
        QTest::newRow("two empty texts") << "," << QStringList{"", ""} << true;
        QTest::newRow("thirteen empty fields") << thirteenEmpty << QStringList(13, QString()) << true;
        QTest::newRow("quoted then empty") << "\"a b\"," << QStringList{"a b", ""} << true;
        QTest::newRow("empty line") << "" << QStringList{} << true;

        // The writer never produces the lines from here on, so only the read and the write-read
        // round trip are checked: blanks outside quotes separate or vanish, control characters
        // outside quotes are skipped, a missing closing quote runs to the line end, and a NUL ends
        // the line.
        QTest::newRow("blanks only") << "   " << QStringList{} << false;
        QTest::newRow("blank separates") << "Beton C25" << QStringList{"Beton", "C25"} << false;
        QTest::newRow("blanks around commas") << "  a , b  " << QStringList{"a", "b"} << false;
        QTest::newRow("comma, blank, end") << "a, " << QStringList{"a"} << false;
        QTest::newRow("control characters skipped") << "\ta,\x01" "b\r" << QStringList{"a", "b"} << false;
        // This reads like the canonical "a,,b" row, but the writer gives a,,b, not the quoted
        // form.
        QTest::newRow("quoted empty text") << "a,\"\",b" << QStringList{"a", "", "b"} << false;
        QTest::newRow("text after closing quote") << "\"ab\"cd" << QStringList{"ab", "cd"} << false;
        QTest::newRow("quote inside a text") << "ab\"c,d" << QStringList{"ab\"c", "d"} << false;
        QTest::newRow("broken quote") << "K1,\"Müller, Bau" << QStringList{"K1", "Müller, Bau"} << false;
        QTest::newRow("broken quote, doubled quote") << "\"x\"\"y" << QStringList{"x\"y"} << false;
        // A lone opening quote never closes and gives one empty text, which the writer then writes
        // as two quotes.
        QTest::newRow("broken quote alone") << "\"" << QStringList{""} << false;
        QTest::newRow("NUL ends the line") << QString("a," + QString(nul) + "b") << QStringList{"a", ""}
                                           << false;
    }

    void commaText()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, texts);
        QFETCH(bool, canonical);

        QCOMPARE(shared::splitCommaText(line), texts);
        if (canonical)
            QCOMPARE(shared::joinCommaText(texts), line);
        // The read is compared first, because this round trip alone would also pass if the reader
        // and writer agreed on a wrong form.
        QCOMPARE(shared::splitCommaText(shared::joinCommaText(texts)), texts);
    }
};

QTEST_APPLESS_MAIN(TestCommaText)
#include "tst_commatext.moc"
