/*
 * Tests IniFile against raw file bytes. For reading it covers section and key lookup that ignores
 * case (umlauts included), trimming, quote stripping, which duplicate wins, Windows-1252 decoding,
 * comma-decimal number parsing and float formatting. For writing it checks edits made in place
 * that keep the rest of the file and write CRLF line ends, existence checks, missing, unreadable
 * and unwritable files, and changes made on disk by other writers. IniBatch is tested as an
 * all-or-nothing group write. Each test works in a fresh testsupport::ProgramFolder and sets up or
 * compares bytes through fileBytes and writeBytes.
 */
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/textfile.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields the text "<missing>", the same marker the write table
    // uses for a file that does not exist.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QVERIFY in a void helper records the failure and returns only from the helper; the test goes
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One write of a table row: "S|K|V" writes string V to key K in section S.
struct WriteOp {
    QString section, key, value;
};

} // namespace

// The metatype declaration is needed before QList<WriteOp> can be a QTest data column.
Q_DECLARE_METATYPE(QList<WriteOp>)

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    // --- reading strings: the file's bytes, what is asked, what comes back -----------------------
    void readString_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // readString passes "<def>" as the default, so rows expecting def mean the key was not
        // found.
        const QString def = QStringLiteral("<def>");
        QTest::newRow("plain") << QByteArray("[A]\r\nk=v\r\n") << "A" << "k" << "v";
        QTest::newRow("section case") << QByteArray("[Bankdaten]\r\nBLZ=1\r\n") << "BANKDATEN" << "BLZ" << "1";
        QTest::newRow("key case") << QByteArray("[A]\r\nKontoInhaber=x\r\n") << "a" << "kontoinhaber" << "x";
        // The section and key are stored as single Windows-1252 bytes and asked for in the other
        // case, so case folding has to work beyond ASCII.
        QTest::newRow("umlaut case") << QByteArray("[\xc4nderung]\r\nSt\xfc" "ck=1\r\n") << "\u00e4NDERUNG" << "ST\u00dcCK" << "1";
        QTest::newRow("missing key") << QByteArray("[A]\r\nk=v\r\n") << "A" << "x" << def;
        QTest::newRow("missing section") << QByteArray("[A]\r\nk=v\r\n") << "B" << "k" << def;
        QTest::newRow("key of another section") << QByteArray("[A]\r\nk=v\r\n[B]\r\nx=1\r\n") << "B" << "k" << def;
        QTest::newRow("empty value") << QByteArray("[A]\r\nk=\r\n") << "A" << "k" << "";
        QTest::newRow("blanks trimmed") << QByteArray("[A]\r\n  k  =   v w  \r\n") << "A" << "k" << "v w";
        QTest::newRow("tabs trimmed") << QByteArray("[A]\r\n\tk\t=\tv\t\r\n") << "A" << "k" << "v";
        QTest::newRow("section blanks") << QByteArray("  [ A ]  \r\nk=v\r\n") << "A" << "k" << "v";
        // After trimming, one matching pair of outer quotes (double or single) is removed and the
        // blanks inside are kept. Mismatched quotes, a lone quote and quotes in the middle stay as
        // written.
        QTest::newRow("double quotes") << QByteArray("[A]\r\nk=\"  v  \"\r\n") << "A" << "k" << "  v  ";
        QTest::newRow("single quotes") << QByteArray("[A]\r\nk='v'\r\n") << "A" << "k" << "v";
        QTest::newRow("unmatched quotes") << QByteArray("[A]\r\nk=\"v'\r\n") << "A" << "k" << "\"v'";
        QTest::newRow("one quote") << QByteArray("[A]\r\nk=\"\r\n") << "A" << "k" << "\"";
        QTest::newRow("inner quotes") << QByteArray("[A]\r\nk=a \"b\" c\r\n") << "A" << "k" << "a \"b\" c";
        QTest::newRow("equals in value") << QByteArray("[A]\r\nk=a=b\r\n") << "A" << "k" << "a=b";
        // Among duplicates, only the first matching key in the first matching section counts. A
        // later section of the same name, compared without case, is not read at all, so its extra
        // keys are not found.
        QTest::newRow("first key wins") << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << "A" << "k" << "1";
        QTest::newRow("first section wins") << QByteArray("[A]\r\nk=1\r\n[a]\r\nk=2\r\nz=3\r\n") << "A" << "k" << "1";
        QTest::newRow("later duplicate section unread") << QByteArray("[A]\r\nk=1\r\n[a]\r\nz=3\r\n") << "A" << "z" << def;
        // A line without '=' is skipped and does not end the section. A line starting with ';' is
        // a comment and never a key.
        QTest::newRow("garbage line skipped") << QByteArray("[A]\r\nMüll ohne Gleich\r\nk=v\r\n") << "A" << "k" << "v";
        QTest::newRow("garbage is no key") << QByteArray("[A]\r\nk\r\n") << "A" << "k" << def;
        QTest::newRow("comment is no key") << QByteArray("[A]\r\n;k=v\r\n") << "A" << ";k" << def;
        // Keys above the first header belong to no section.
        QTest::newRow("before first section") << QByteArray("k=v\r\n[A]\r\n") << "A" << "k" << def;
        // "[B" has no closing bracket, so it is not a header and k stays in section A. Text after
        // a closing ']' is ignored.
        QTest::newRow("header without bracket") << QByteArray("[A]\r\n[B\r\nk=v\r\n") << "A" << "k" << "v";
        QTest::newRow("text after bracket") << QByteArray("[A] ; x\r\nk=v\r\n") << "A" << "k" << "v";
        QTest::newRow("lf line ends") << QByteArray("[A]\nk=v\n") << "A" << "k" << "v";
        QTest::newRow("no final line end") << QByteArray("[A]\r\nk=v") << "A" << "k" << "v";
        // Bytes are decoded as Windows-1252, where 0x80 is the euro sign.
        QTest::newRow("cp1252") << QByteArray("[A]\r\nk=Gr\xfc\xdf \x80\r\n") << "A" << "k" << "Grüß €";
        QTest::newRow("key with blank") << QByteArray("[A]\r\nSteuer Nr=5\r\n") << "A" << "Steuer Nr" << "5";
        // The section and key asked for are trimmed too.
        QTest::newRow("asked with blanks") << QByteArray("[A]\r\nk=v\r\n") << " A " << " k " << "v";
        QTest::newRow("empty file") << QByteArray() << "A" << "k" << def;
        // A 3000-character value comes back cut to 2047 characters.
        QTest::newRow("long value cut") << QByteArray("[A]\r\nk=" + QByteArray(3000, 'x') + "\r\n") << "A" << "k"
                                        << QString(2047, QLatin1Char('x'));
    }
    void readString()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("t.ini"));
        writeBytes(path, file);
        platform::IniFile ini(path);
        QCOMPARE(ini.ReadString(section, key, QStringLiteral("<def>")), expected);
    }

    // --- numbers and switches --------------------------------------------------------------------
    void readNumbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("integer");   // with default -7
        QTest::addColumn<int>("boolean");   // ReadBool with default false / true: 0, 1, or 2 = default
        QTest::addColumn<double>("number"); // ReadFloat with default -7.5

        // Integers take decimal with an optional sign and blanks, or 0x hex read as a 32-bit
        // pattern; commas and points are refused. ReadBool follows ReadInteger: any integer other
        // than 0 is true, 0 is false, and text that does not parse gives the default. ReadFloat
        // takes a comma as the decimal separator and an E exponent, and refuses hex and points.
        QTest::newRow("0") << "0" << 0 << 0 << 0.0;
        QTest::newRow("1") << "1" << 1 << 1 << 1.0;
        QTest::newRow("-12") << "-12" << -12 << 1 << -12.0;
        QTest::newRow("+5") << "+5" << 5 << 1 << 5.0;
        QTest::newRow("leading zeros") << "007" << 7 << 1 << 7.0;
        QTest::newRow("blanks") << "  3  " << 3 << 1 << 3.0;
        QTest::newRow("true") << "true" << -7 << 2 << -7.5;
        QTest::newRow("1x") << "1x" << -7 << 2 << -7.5;
        QTest::newRow("empty") << "" << -7 << 2 << -7.5;
        QTest::newRow("sign only") << "-" << -7 << 2 << -7.5;
        QTest::newRow("hex") << "0x10" << 16 << 1 << -7.5;
        // The pattern 0xFFFFFFFF is -1 as an int. In the next rows, negating the pattern in 32
        // bits turns -0xFFFFFFFF into 1 and leaves 0x80000000 as INT_MIN.
        QTest::newRow("hex all bits") << "0xFFFFFFFF" << -1 << 1 << -7.5;
        QTest::newRow("hex without digits") << "0x" << -7 << 2 << -7.5;
        // The sign negates in 32 bits: no overflow for the lowest pattern.
        QTest::newRow("negative hex lowest") << "-0x80000000" << int(-2147483647 - 1) << 1 << -7.5;
        QTest::newRow("negative hex all bits") << "-0xFFFFFFFF" << 1 << 1 << -7.5;
        QTest::newRow("inner blank") << "1 2" << -7 << 2 << -7.5;
        QTest::newRow("max") << "2147483647" << 2147483647 << 1 << 2147483647.0;
        QTest::newRow("min") << "-2147483648" << int(-2147483647 - 1) << 1 << -2147483648.0;
        // 2147483648 is one more than INT_MAX, so ReadInteger falls back to the default while
        // ReadFloat still reads the number.
        QTest::newRow("overflow") << "2147483648" << -7 << 2 << 2147483648.0;
        QTest::newRow("comma") << "12,5" << -7 << 2 << 12.5;
        QTest::newRow("comma only fraction") << ",5" << -7 << 2 << 0.5;
        QTest::newRow("comma end") << "3," << -7 << 2 << 3.0;
        QTest::newRow("point") << "12.5" << -7 << 2 << -7.5;
        QTest::newRow("exponent") << "1,5E3" << -7 << 2 << 1500.0;
        QTest::newRow("negative exponent") << "-2e-2" << -7 << 2 << -0.02;
        QTest::newRow("bad exponent") << "2E" << -7 << 2 << -7.5;
        QTest::newRow("comma alone") << "," << -7 << 2 << -7.5;
        // A point is not accepted as a thousands separator either, so the whole value fails.
        QTest::newRow("thousands") << "1.000,5" << -7 << 2 << -7.5;
        // The quotes are stripped by string reading before the number is parsed.
        QTest::newRow("quoted") << "\"19\"" << 19 << 1 << 19.0;
    }
    void readNumbers()
    {
        QFETCH(QString, value);
        QFETCH(int, integer);
        QFETCH(int, boolean);
        QFETCH(double, number);
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("t.ini"));
        folder.writeLines(QStringLiteral("t.ini"), {QStringLiteral("[Checkboxen]"), QStringLiteral("k=") + value});
        platform::IniFile ini(path);
        QCOMPARE(ini.ReadInteger(QStringLiteral("Checkboxen"), QStringLiteral("k"), -7), integer);
        // A boolean column value of 2 means each call returns its own default; otherwise both
        // calls return the parsed value.
        QCOMPARE(ini.ReadBool(QStringLiteral("Checkboxen"), QStringLiteral("k"), false), boolean == 2 ? false : boolean == 1);
        QCOMPARE(ini.ReadBool(QStringLiteral("Checkboxen"), QStringLiteral("k"), true), boolean == 2 ? true : boolean == 1);
        QCOMPARE(ini.ReadFloat(QStringLiteral("Checkboxen"), QStringLiteral("k"), -7.5), number);
        // A missing key gives the defaults too.
        QCOMPARE(ini.ReadInteger(QStringLiteral("Checkboxen"), QStringLiteral("fehlt"), -7), -7);
        QCOMPARE(ini.ReadBool(QStringLiteral("Checkboxen"), QStringLiteral("fehlt"), true), true);
        QCOMPARE(ini.ReadFloat(QStringLiteral("Checkboxen"), QStringLiteral("fehlt"), -7.5), -7.5);
    }

    void floatText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Floats are written with a decimal comma and up to 15 significant digits, with no
        // fraction for whole numbers. 16-digit magnitudes and values below 0.0001 switch to E
        // notation, and -0 is written as "0".
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("whole") << 19.0 << "19";
        QTest::newRow("fraction") << 12.5 << "12,5";
        QTest::newRow("negative") << -0.25 << "-0,25";
        QTest::newRow("tenth") << 0.1 << "0,1";
        // 0.1 + 0.2 rounded to 15 digits prints as "0,3", and that text reads back as exactly 0.3,
        // which is why the round trip below expects 0.3.
        QTest::newRow("sum") << 0.1 + 0.2 << "0,3";
        QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
        // 1234567890123456 has 16 digits, so it is written as 1,23456789012346E15, rounded to 15
        // significant digits.
        QTest::newRow("16 digits") << 1234567890123456.0 << "1,23456789012346E15";
        QTest::newRow("big") << 1e20 << "1E20";
        QTest::newRow("0.0001") << 0.0001 << "0,0001";
        QTest::newRow("0.00001") << 0.00001 << "1E-5";
        QTest::newRow("small") << 1.5e-7 << "1,5E-7";
    }
    void floatText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(platform::IniFile::floatText(value), text);
        double back = 0;
        QVERIFY(platform::IniFile::toFloat(text, &back));
        QCOMPARE(back, value == 0.1 + 0.2 ? 0.3 : value);
    }

    // --- writing: starting bytes, writes, resulting bytes ----------------------------------------
    void write_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<missing>" = no file
        QTest::addColumn<QList<WriteOp>>("writes");
        QTest::addColumn<QByteArray>("after");

        // Sections are created in the order of their first write, with CRLF line ends. Text is
        // encoded as Windows-1252, so ü becomes byte 0xFC.
        QTest::newRow("new file") << QByteArray("<missing>")
                                  << QList<WriteOp>{{"Benutzerdaten", "Name", "Müller"}, {"Benutzerdaten", "Adresse", "Weg 1"},
                                                    {"Bankdaten", "BLZ", "123"}}
                                  << QByteArray("[Benutzerdaten]\r\nName=M\xfcller\r\nAdresse=Weg 1\r\n[Bankdaten]\r\nBLZ=123\r\n");
        QTest::newRow("replace in place") << QByteArray("[A]\r\nx=1\r\nk=old\r\ny=2\r\n")
                                          << QList<WriteOp>{{"A", "k", "new"}}
                                          << QByteArray("[A]\r\nx=1\r\nk=new\r\ny=2\r\n");
        // A replaced line is rewritten as key=value without its old blanks but with the key
        // spelled as in the file; the header keeps its own spelling.
        QTest::newRow("replace keeps the file's spelling") << QByteArray("[Sec]\r\n  KeY = old \r\n")
                                                           << QList<WriteOp>{{"SEC", "key", "new"}}
                                                           << QByteArray("[Sec]\r\nKeY=new\r\n");
        // A new key goes right after the last key line of its section, before the blank line that
        // separates the sections.
        QTest::newRow("append key at end of its section") << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n")
                                                          << QList<WriteOp>{{"a", "k", "v"}}
                                                          << QByteArray("[A]\r\nx=1\r\nk=v\r\n\r\n[B]\r\ny=2\r\n");
        QTest::newRow("append key to last section") << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2")
                                                    << QList<WriteOp>{{"B", "k", "v"}}
                                                    << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\nk=v\r\n");
        QTest::newRow("append key to empty section") << QByteArray("[A]\r\n[B]\r\n")
                                                     << QList<WriteOp>{{"A", "k", "v"}}
                                                     << QByteArray("[A]\r\nk=v\r\n[B]\r\n");
        // A section that does not exist yet is added at the end of the file.
        QTest::newRow("append section at end") << QByteArray("; Kommentar\r\n[A]\r\nx=1\r\n")
                                               << QList<WriteOp>{{"C", "k", "v"}}
                                               << QByteArray("; Kommentar\r\n[A]\r\nx=1\r\n[C]\r\nk=v\r\n");
        // Garbage lines, comments and blank-only lines survive. z is placed after k, the last key
        // line of A, so it comes before the blank-only line, and q fills the empty section B.
        QTest::newRow("garbage and comments kept")
            << QByteArray("M\xfcll\r\n[A]\r\n;c=1\r\nirgendwas\r\nk = alt\r\n  \r\n[B]\r\n")
            << QList<WriteOp>{{"A", "k", "neu"}, {"A", "z", "1"}, {"B", "q", "2"}}
            << QByteArray("M\xfcll\r\n[A]\r\n;c=1\r\nirgendwas\r\nk=neu\r\nz=1\r\n  \r\n[B]\r\nq=2\r\n");
        // A write changes the first occurrence only, and a new key joins the first section A, not
        // the later duplicate.
        QTest::newRow("first duplicate written") << QByteArray("[A]\r\nk=1\r\nk=2\r\n[A]\r\nk=3\r\n")
                                                 << QList<WriteOp>{{"A", "k", "9"}, {"A", "n", "0"}}
                                                 << QByteArray("[A]\r\nk=9\r\nk=2\r\nn=0\r\n[A]\r\nk=3\r\n");
        // After any write, the whole file is saved with CRLF line ends.
        QTest::newRow("lf file gets crlf") << QByteArray("[A]\nk=1\n")
                                           << QList<WriteOp>{{"A", "k", "2"}}
                                           << QByteArray("[A]\r\nk=2\r\n");
        QTest::newRow("empty value") << QByteArray("[A]\r\nk=1\r\n")
                                     << QList<WriteOp>{{"A", "k", ""}}
                                     << QByteArray("[A]\r\nk=\r\n");
        // Values are written untrimmed and unquoted, so " v " keeps its blanks and the euro sign
        // is stored as byte 0x80.
        QTest::newRow("value written as given") << QByteArray("<missing>")
                                                << QList<WriteOp>{{"A", "k", " v "}, {"A", "e", "12,50 €"}}
                                                << QByteArray("[A]\r\nk= v \r\ne=12,50 \x80\r\n");
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QList<WriteOp>, writes);
        QFETCH(QByteArray, after);
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("t.ini"));
        if (before != "<missing>")
            writeBytes(path, before);
        platform::IniFile ini(path);
        for (const WriteOp& w : writes) {
            ini.WriteString(w.section, w.key, w.value);
            // Every write reaches the file at once and reads back (trimmed) through a fresh object.
            QCOMPARE(platform::IniFile(path).ReadString(w.section, w.key, QStringLiteral("<def>")), w.value.trimmed());
        }
        QCOMPARE(fileBytes(path), after);
    }

    void typedWriters()
    {
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("t.ini"));
        platform::IniFile ini(path);
        // Integers are written in decimal, booleans as 1 or 0 and floats as floatText gives them.
        // Reading them back with the other case shows that lookup ignores case for typed values
        // too.
        ini.WriteInteger(QStringLiteral("S"), QStringLiteral("i"), -42);
        ini.WriteBool(QStringLiteral("S"), QStringLiteral("t"), true);
        ini.WriteBool(QStringLiteral("S"), QStringLiteral("f"), false);
        ini.WriteFloat(QStringLiteral("S"), QStringLiteral("d"), 3.75);
        QCOMPARE(fileBytes(path), QByteArray("[S]\r\ni=-42\r\nt=1\r\nf=0\r\nd=3,75\r\n"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("s"), QStringLiteral("I"), 0), -42);
        QCOMPARE(ini.ReadBool(QStringLiteral("s"), QStringLiteral("T"), false), true);
        QCOMPARE(ini.ReadBool(QStringLiteral("s"), QStringLiteral("F"), true), false);
        QCOMPARE(ini.ReadFloat(QStringLiteral("s"), QStringLiteral("D"), 0), 3.75);
    }

    void existence()
    {
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("t.ini"));
        platform::IniFile ini(path);
        QVERIFY(!ini.SectionExists(QStringLiteral("A")));
        QVERIFY(!ini.ValueExists(QStringLiteral("A"), QStringLiteral("k")));
        // The file is written after ini was created, and ini still sees it on the next query.
        writeBytes(path, "[A]\r\nk=\r\n[Leer]\r\n;nur Kommentar\r\n[B]\r\nx=1\r\n");
        QVERIFY(ini.SectionExists(QStringLiteral("a")));
        QVERIFY(ini.SectionExists(QStringLiteral("B")));
        // A section that holds only a comment counts as absent, while a key with an empty value
        // counts as present.
        QVERIFY(!ini.SectionExists(QStringLiteral("Leer"))); // a section without keys
        QVERIFY(!ini.SectionExists(QStringLiteral("C")));
        QVERIFY(ini.ValueExists(QStringLiteral("A"), QStringLiteral("K"))); // empty value
        QVERIFY(!ini.ValueExists(QStringLiteral("A"), QStringLiteral("x")));
        QVERIFY(!ini.ValueExists(QStringLiteral("Leer"), QStringLiteral(";nur Kommentar")));
    }

    // Reading a missing file gives the defaults and does not create the file.
    void missingFileReadsDefaultsAndIsNotCreated()
    {
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("fehlt.ini"));
        platform::IniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 5), 5);
        QVERIFY(!QFile::exists(path));
        // A folder in place of the file reads as a missing file.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ordner.ini")));
        QCOMPARE(platform::IniFile(folder.file(QStringLiteral("ordner.ini"))).ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    // One object sees changes made by writeBytes and by a second IniFile. Its own later write
    // keeps the other object's k=22, and after the file is deleted it returns the default again.
    void changesOnDiskAreSeen()
    {
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("t.ini"));
        platform::IniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        writeBytes(path, "[A]\r\nk=1\r\n");
        QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("1"));
        platform::IniFile other(path);
        other.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("22"));
        QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("22"));
        ini.WriteString(QStringLiteral("A"), QStringLiteral("n"), QStringLiteral("3"));
        QCOMPARE(fileBytes(path), QByteArray("[A]\r\nk=22\r\nn=3\r\n"));
        QFile::remove(path);
        QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    }

    // Both a folder in place of the file and a missing parent folder make the write throw
    // IniWriteError with a German message naming the path. Afterwards the object still reads the
    // default, so the failed value is not kept in memory.
    void failedWriteThrowsIniWriteError()
    {
        testsupport::ProgramFolder folder;
        // A folder where the file should be, and a file in a missing folder.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("benutzer.ini")));
        for (const QString& path : {folder.file(QStringLiteral("benutzer.ini")), folder.file(QStringLiteral("nix/x.ini"))}) {
            platform::IniFile ini(path);
            try {
                ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
                QFAIL("no error");
            } catch (const platform::IniWriteError& e) {
                QCOMPARE(e.message(), QStringLiteral("In %1 kann nicht geschrieben werden").arg(path));
            }
            QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        }
    }

    // Writes made under a batch change the objects only until commit(), which writes every changed
    // file at once; dropped without commit(), nothing reaches the files and the objects read them anew.
    void batchWritesItsFilesTogether()
    {
        testsupport::ProgramFolder folder;
        const QString a = folder.file(QStringLiteral("mstand.ini")), b = folder.file(QStringLiteral("img.ini"));
        writeBytes(a, "[A]\r\nk=alt\r\n");
        platform::IniFile layout(a), logo(b);
        {
            // While the batch is open, writes change what the objects read but not the files.
            platform::IniBatch batch({&layout, &logo});
            layout.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("neu"));
            logo.WriteString(QStringLiteral("Bild"), QStringLiteral("Left"), QStringLiteral("10"));
            QCOMPARE(layout.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("neu"));
            QCOMPARE(fileBytes(a), QByteArray("[A]\r\nk=alt\r\n"));
            QVERIFY(!QFile::exists(b));
        }
        // Dropping the batch without commit() discards the change: layout reads the file again and
        // finds "alt", and img.ini is never created.
        QCOMPARE(layout.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("alt"));
        QVERIFY(!QFile::exists(b));
        {
            platform::IniBatch batch({&layout, &logo});
            layout.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("neu"));
            logo.WriteString(QStringLiteral("Bild"), QStringLiteral("Left"), QStringLiteral("10"));
            batch.commit();
        }
        QCOMPARE(fileBytes(a), QByteArray("[A]\r\nk=neu\r\n"));
        QCOMPARE(fileBytes(b), QByteArray("[Bild]\r\nLeft=10\r\n"));
        // When one file cannot be written, neither changes.
        QVERIFY(QFile::remove(b) && QDir(folder.path()).mkdir(QStringLiteral("img.ini")));
        {
            platform::IniBatch batch({&layout, &logo});
            layout.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("drittens"));
            logo.WriteString(QStringLiteral("Bild"), QStringLiteral("Left"), QStringLiteral("20"));
            QVERIFY_THROWS_EXCEPTION(platform::IniWriteError, batch.commit());
        }
        // After the failed commit, mstand.ini still holds its earlier content, so neither file was
        // changed.
        QCOMPARE(fileBytes(a), QByteArray("[A]\r\nk=neu\r\n"));
    }

    // A file that exists but cannot be read (here: far larger than any INI file) reads as empty,
    // and a write does not replace it with the one key.
    void unreadableFileIsNotOverwritten()
    {
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("benutzer.ini"));
        {
            QFile f(path);
            // resize() extends the empty file to 65 MiB without writing data, which makes it far
            // larger than any INI file.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(65) * 1024 * 1024)); // sparse
        }
        platform::IniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY_THROWS_EXCEPTION(platform::IniWriteError,
                                 ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
        // The failed write leaves the large file at its original size.
        QCOMPARE(QFileInfo(path).size(), qint64(65) * 1024 * 1024);
    }

    void layoutSizedFileIsWrittenKeyByKey()
    {
        // 65 sections x 20 keys, each write reaching the file (bench_forms times this).
        testsupport::ProgramFolder folder;
        const QString path = folder.file(QStringLiteral("mstand.ini"));
        platform::IniFile ini(path);
        for (int round = 0; round < 2; ++round)
            for (int s = 0; s < 65; ++s)
                for (int k = 0; k < 20; ++k)
                    ini.WriteString(QStringLiteral("AText%1").arg(s), QStringLiteral("Key%1").arg(k), QStringLiteral("%1").arg(round * 1000 + k));
        platform::IniFile check(path);
        QCOMPARE(check.ReadInteger(QStringLiteral("atext64"), QStringLiteral("key19"), 0), 1019);
        QCOMPARE(platform::readTextLines(path).size(), 65 * 21);
    }
};

QTEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
