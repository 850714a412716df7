/*
 * Tests conversion between QString and CP1252 bytes, line splitting under LF, CR and CRLF endings,
 * and text files written with CRLF and read back. It also checks that a NUL byte raises
 * DamagedFileError naming its line, and that an unopenable path raises FileOpenError. Every slot
 * is independent: the data-driven ones pair a _data table with a slot that fetches each row, and
 * the file tests work inside a fresh ProgramFolder.
 */
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/textfile.h"
#include "testsupport.h"

#include <QFile>
#include <QtTest>

class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    // Decoding all 256 byte values and encoding them again must give back the same bytes, so no
    // byte may be lost or merged with another on the way through QString.
    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        QCOMPARE(platform::toCp1252(platform::fromCp1252(all)), all);
    }

    // Long runs are decoded sixteen ASCII bytes at a time: every length and every place of a byte
    // above 0x7F decodes as byte by byte.
    void longRunsDecodeAsBytes()
    {
        // Lengths up to 40 cover runs shorter than one block of sixteen, exactly one or two
        // blocks, and a tail past them. high = -1 is the all-ASCII case; otherwise the one high
        // byte visits every position, for example position 16 of a 17-byte run, just past the
        // first block.
        for (int length = 0; length <= 40; ++length)
            for (int high = -1; high < length; ++high) {
                QByteArray bytes(length, 'a');
                for (int i = 0; i < length; ++i)
                    bytes[i] = char('A' + i % 26);
                if (high >= 0)
                    bytes[high] = char(0x80 + high % 128); // 0x80 is the euro sign
                QString expected;
                for (const char b : bytes)
                    expected += platform::fromCp1252(QByteArray(1, b));
                QCOMPARE(platform::fromCp1252(bytes), expected);
            }
    }

    void codec_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("Netto-Summe:") << QByteArray("Netto-Summe:");
        QTest::newRow("umlauts") << QStringLiteral("Größe Ä") << QByteArray("Gr\xf6\xdf" "e \xc4");
        QTest::newRow("euro") << QStringLiteral("12,50 €") << QByteArray("12,50 \x80");
        QTest::newRow("no-break space") << QString(QChar(0xA0)) << QByteArray("\xa0");
        QTest::newRow("quotes") << QStringLiteral("„x“") << QByteArray("\x84x\x93");
        // U+4E2D has no CP1252 byte and is written as '?'.
        QTest::newRow("outside code page") << QStringLiteral("a\u4e2db") << QByteArray("a?b");
    }
    void codec()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(platform::toCp1252(text), bytes);
        // That row is lossy: '?' decodes to '?', not the original character, so only encoding is
        // compared.
        if (!text.contains(QChar(0x4e2d)))
            QCOMPARE(platform::fromCp1252(bytes), text);
    }

    void linesAreWrittenWithCrLfAndReadBack()
    {
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("x.txt"));
        // The empty QString in the middle must still give its own CRLF, a blank line.
        platform::writeTextLines(path, {QStringLiteral("Müller"), QString(), QStringLiteral("€")});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // ü becomes 0xFC and € becomes 0x80, and the last line also ends in CRLF.
        QCOMPARE(f.readAll(), QByteArray("M\xfcller\r\n\r\n\x80\r\n"));
        QCOMPARE(platform::readTextLines(path),
                 QStringList({QStringLiteral("Müller"), QString(), QStringLiteral("€")}));
        platform::appendTextLine(path, QStringLiteral("neu"));
        // The file already ends in CRLF, so the appended text becomes a new last line instead of
        // joining "€".
        QCOMPARE(platform::readTextLines(path).last(), QStringLiteral("neu"));
        QCOMPARE(platform::readFirstLine(path), QStringLiteral("Müller"));
    }

    void lineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // A final line end adds no empty last line; a lone CR ends a line; text after the last end
        // is still a line; two CRLFs give two blank lines.
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("lf") << QStringLiteral("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("lone cr") << QStringLiteral("a\rb") << QStringList{"a", "b"};
        QTest::newRow("no final end") << QStringLiteral("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("blank lines") << QStringLiteral("\r\n\r\n") << QStringList{"", ""};
    }
    void lineEnds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(platform::splitTextLines(text), lines);
        // Every row is ASCII, so the byte path must split exactly like splitTextLines.
        QCOMPARE(platform::textLinesFromBytes(platform::toCp1252(text), QStringLiteral("x.txt")), lines);
    }

    // A NUL byte, which no text of the program holds and which a save would not keep, marks a file
    // as damaged, naming its line.
    void nulByteIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        // Lines count from 1, and a NUL after a final CRLF or a lone CR lies on the following
        // line.
        QTest::newRow("first byte") << QByteArray("\0a\r\n", 4) << 1;
        QTest::newRow("inside a line") << QByteArray("a\r\nb\0c\r\n", 8) << 2;
        QTest::newRow("after crlf") << QByteArray("a\r\nb\r\n\0", 7) << 3;
        QTest::newRow("after a lone cr") << QByteArray("a\rb\r\0", 5) << 3;
    }
    void nulByteIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        try {
            platform::textLinesFromBytes(bytes, QStringLiteral("kdndat.dat"));
            // Reached only if no exception was thrown.
            QFAIL("read");
        } catch (const platform::DamagedFileError& e) {
            QCOMPARE(e.message(), QStringLiteral("Die Datei \"kdndat.dat\" ist beschädigt: Zeile %1 enthält ein "
                                                 "Nullzeichen.").arg(line));
        }
    }

    void missingFileRaisesFileOpenError()
    {
        testsupport::ProgramFolder folder;
        QVERIFY_THROWS_EXCEPTION(platform::FileOpenError,
                                 platform::readTextLines(folder.file(QStringLiteral("fehlt.txt"))));
        // The folder "nix" does not exist, so writing even an empty list fails to open.
        QVERIFY_THROWS_EXCEPTION(platform::FileOpenError,
                                 platform::writeTextLines(folder.file(QStringLiteral("nix/x.txt")), {}));
    }
};

QTEST_MAIN(TestTextFile)
#include "tst_textfile.moc"
