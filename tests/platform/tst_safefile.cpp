#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/progress.h"
#include "platform/regularfile.h"
#include "platform/safefile.h"
#include "shared/contenthash.h"
#include "testsupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The set the step tests write: two files that exist and one that does not.
const QStringList kSetNames = {QStringLiteral("r.srd"), QStringLiteral("r.spd"), QStringLiteral("r.dat")};

void writeOldSet(const QString& folder)
{
    writeRaw(QDir(folder).filePath(kSetNames.at(0)), "alt 0");
    writeRaw(QDir(folder).filePath(kSetNames.at(1)), "alt 1");
}

void commitNewSet(const QString& folder)
{
    platform::SafeFileSet set;
    for (int i = 0; i < kSetNames.size(); ++i)
        set.add(QDir(folder).filePath(kSetNames.at(i)), "neu " + QByteArray::number(i) + QByteArray(5000, 'n'));
    set.commit();
}

// "old", "new" or what the folder holds instead (mixed, or files beside the set).
QString setState(const QString& folder)
{
    const QStringList entries = folderEntries(folder);
    const QByteArray a = readAll(QDir(folder).filePath(kSetNames.at(0)));
    const QByteArray b = readAll(QDir(folder).filePath(kSetNames.at(1)));
    const bool cExists = QFile::exists(QDir(folder).filePath(kSetNames.at(2)));
    if (a == "alt 0" && b == "alt 1" && !cExists && entries.size() == 2)
        return QStringLiteral("old");
    if (a.startsWith("neu 0") && b.startsWith("neu 1") && cExists && entries.size() == 3)
        return QStringLiteral("new");
    return QStringLiteral("mixed: ") + entries.join(QLatin1Char(' '));
}

int g_failAt = 0;
bool failAtStep(int step) { return step == g_failAt; }
bool exitAtStep(int step)
{
    if (step == g_failAt)
        ::_exit(7);
    return false;
}

// A journal as a crashed process would have left it, with the lines given.
void writeJournal(const QString& folder, const QString& name, const QByteArray& body)
{
    writeRaw(QDir(folder).filePath(name), "kontavo-journal 1\n" + body);
}

// Holds the lock that a writer still at work holds on its file, for as long as it lives.
struct WriterAtWork {
    int fd = -1;
    explicit WriterAtWork(const QString& path)
    {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
    }
    ~WriterAtWork() { ::close(fd); }
};

// Gives path to another user (root only); false where that cannot be done.
bool giveToAnotherUser(const QString& path)
{
    return ::geteuid() == 0 && ::lchown(QFile::encodeName(path).constData(), 4242, 4242) == 0;
}

// Stops the commit of the child before the step given, says "paused" and goes on when a line comes.
bool pauseAtStep(int step)
{
    if (step == g_failAt) {
        std::fputs("paused\n", stdout);
        std::fflush(stdout);
        char line[8];
        if (!std::fgets(line, sizeof line, stdin))
            ::_exit(9);
    }
    return false;
}
} // namespace

class TestSafeFile : public QObject {
    Q_OBJECT
private slots:
    void writesWholeFileAndLeavesNothingBeside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        platform::writeFileSafely(path, "old");
        platform::writeFileSafely(path, QByteArray(200000, 'x'));
        QCOMPARE(readAll(path), QByteArray(200000, 'x'));
        QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("a.txt")});
    }

    void uncommittedFileLeavesTargetAsItWas()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        platform::writeFileSafely(path, "old");
        {
            platform::SafeFile file(path);
            file.device()->write("new, never committed");
            QVERIFY(QFile::exists(file.tempPath()));
        }
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(folderEntries(dir.path()), QStringList{QStringLiteral("a.txt")});
    }

    void replacesALinkNotItsTarget()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath(QStringLiteral("outside.txt"));
        platform::writeFileSafely(outside, "outside");
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(outside, link));
        platform::writeFileSafely(link, "inside");
        QCOMPARE(readAll(outside), QByteArray("outside"));
        QCOMPARE(readAll(link), QByteArray("inside"));
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    void refusedTargets()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY_THROWS_EXCEPTION(platform::FileOpenError,
                                 platform::writeFileSafely(dir.filePath(QStringLiteral("folder")), "x"));
        QVERIFY_THROWS_EXCEPTION(platform::FileOpenError,
                                 platform::writeFileSafely(dir.filePath(QStringLiteral("missing/a.txt")), "x"));
        if (::geteuid() != 0) {
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QVERIFY_THROWS_EXCEPTION(platform::FileOpenError,
                                     platform::writeFileSafely(dir.filePath(QStringLiteral("a.txt")), "x"));
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

    void setPutsEveryFileInPlaceOnlyAtCommit()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("x.srd")), b = dir.filePath(QStringLiteral("x.spd"));
        platform::writeFileSafely(a, "old a");
        {
            platform::SafeFileSet set;
            set.add(a, "new a");
            set.add(b, "new b");
            QCOMPARE(readAll(a), QByteArray("old a"));
            QVERIFY(!QFile::exists(b));
            set.commit();
        }
        QCOMPARE(readAll(a), QByteArray("new a"));
        QCOMPARE(readAll(b), QByteArray("new b"));
        {
            platform::SafeFileSet set;
            set.add(a, "never");
        }
        QCOMPARE(readAll(a), QByteArray("new a"));
        QCOMPARE(folderEntries(dir.path()).size(), 2);
    }

    // A failure at any step of a set's commit leaves the old set and nothing beside it; once the
    // renames are done, the new set stays.
    void setIsOldOrNewWhateverStepFails()
    {
        for (int step = 1;; ++step) {
            QTemporaryDir dir;
            writeOldSet(dir.path());
            g_failAt = step;
            platform::safefile_testing::setStepHook(failAtStep);
            bool failed = false;
            try {
                commitNewSet(dir.path());
            } catch (const platform::InOutError& e) {
                failed = true;
                QVERIFY2(e.message().contains(QStringLiteral("bleiben unverändert")), qPrintable(e.message()));
            }
            platform::safefile_testing::setStepHook(nullptr);
            platform::recoverFolder(dir.path());
            QCOMPARE(setState(dir.path()), failed ? QStringLiteral("old") : QStringLiteral("new"));
            if (!failed && step > 20)
                break;
        }
    }

    // A process killed at any step of a set's commit leaves a set that the next recovery of the
    // folder makes old or new as a whole, removing everything the process left beside it.
    void setIsOldOrNewWhereverTheProcessDies()
    {
        QStringList states;
        for (int step = 1; step <= 13; ++step) {
            QTemporaryDir dir;
            writeOldSet(dir.path());
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--die-at"), QString::number(step), dir.path()});
            QVERIFY(child.waitForFinished(30000));
            const bool died = child.exitCode() == 7;
            if (died)
                QVERIFY(setState(dir.path()) != QLatin1String("new") || step > 10);
            platform::recoverFolder(dir.path());
            const QString state = setState(dir.path());
            QVERIFY2(state == QLatin1String("old") || state == QLatin1String("new"), qPrintable(state));
            if (!died)
                QCOMPARE(state, QStringLiteral("new"));
            states << state;
        }
        // Every step was reached: the early ones end old, the last ones new.
        QCOMPARE(states.front(), QStringLiteral("old"));
        QCOMPARE(states.back(), QStringLiteral("new"));
    }

    // A journal in a crafted folder renames nothing outside its folder, nothing that is not a file
    // of the program's own naming, and replaces or removes no file that holds other contents than
    // the ones it names; a journal whose writer is still at work is left alone.
    void craftedJournalsChangeNothing_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QByteArray>("entry"); // target, new file, old file; size and digest of "neu" follow
        QTest::addColumn<bool>("read");        // the journal is the program's and is done with
        const QString dead = QStringLiteral(".~kv999999999-a.jnl");
        QTest::newRow("target outside the folder") << dead << QByteArray("..%2Fdraussen.txt\t.~kv1-b.tmp\t.~kv1-c.bak") << false;
        QTest::newRow("absolute target") << dead << QByteArray("%2Ftmp%2Fx\t.~kv1-b.tmp\t.~kv1-c.bak") << false;
        QTest::newRow("old file of another name") << dead << QByteArray("a.txt\t.~kv1-b.tmp\tb.txt") << false;
        QTest::newRow("of a writer still at work") << QStringLiteral(".~kv999999999-w.jnl")
                                                   << QByteArray("a.txt\t.~kv1-b.tmp\t.~kv1-c.bak") << false;
        QTest::newRow("target with other contents") << dead << QByteArray("a.txt\t.~kv1-b.tmp\t.~kv1-c.bak") << true;
        QTest::newRow("new target with other contents") << dead << QByteArray("b.txt\t.~kv1-b.tmp\t") << true;
    }
    void craftedJournalsChangeNothing()
    {
        QFETCH(QString, journal);
        QFETCH(QByteArray, entry);
        QFETCH(bool, read);
        QTemporaryDir outer;
        const QString folder = QDir(outer.path()).filePath(QStringLiteral("ordner"));
        QVERIFY(QDir().mkpath(folder));
        writeRaw(QDir(outer.path()).filePath(QStringLiteral("draussen.txt")), "draussen");
        writeRaw(QDir(folder).filePath(QStringLiteral("a.txt")), "a");
        writeRaw(QDir(folder).filePath(QStringLiteral("b.txt")), "b");
        writeRaw(QDir(folder).filePath(QStringLiteral(".~kv1-c.bak")), "fremd");
        const QByteArray digest = QCryptographicHash::hash("neu", QCryptographicHash::Md5).toHex();
        writeJournal(folder, journal, entry + "\t3\t" + digest + "\nend\n");
        std::unique_ptr<WriterAtWork> writer;
        if (journal.contains(QLatin1String("-w.")))
            writer = std::make_unique<WriterAtWork>(QDir(folder).filePath(journal));
        platform::recoverFolder(folder);
        QCOMPARE(readAll(QDir(outer.path()).filePath(QStringLiteral("draussen.txt"))), QByteArray("draussen"));
        QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("a.txt"))), QByteArray("a"));
        QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("b.txt"))), QByteArray("b"));
        QCOMPARE(QFile::exists(QDir(folder).filePath(journal)), !read);
    }

    // A set whose commit died after its first rename comes back old, whether its journal names
    // the new contents by the program's digest or by the MD5 digest of earlier versions.
    void journalPutsTheOldSetBack_data()
    {
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("digest") << "h:" + shared::contentHash(QByteArray("neu")).toHex();
        QTest::newRow("MD5 of earlier versions") << QCryptographicHash::hash("neu", QCryptographicHash::Md5).toHex();
    }
    void journalPutsTheOldSetBack()
    {
        QFETCH(QByteArray, digest);
        QTemporaryDir dir;
        writeRaw(dir.filePath(QStringLiteral("a.txt")), "neu");
        writeRaw(dir.filePath(QStringLiteral(".~kv999999999-c.bak")), "alt");
        writeJournal(dir.path(), QStringLiteral(".~kv999999999-a.jnl"),
                     "a.txt\t.~kv999999999-b.tmp\t.~kv999999999-c.bak\t3\t" + digest + "\nend\n");
        platform::recoverFolder(dir.path());
        QCOMPARE(readAll(dir.filePath(QStringLiteral("a.txt"))), QByteArray("alt"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.txt")});
    }

    // A journal that another user planted in a shared folder (with the sticky bit), naming a file of
    // this user with its readable digest, deletes nothing; nor does a journal of this user naming
    // another file than the new one its writer put there. A journal of this user for the very file
    // it wrote, in the program's form or in that of earlier versions, takes the file back.
    void plantedJournalsDeleteNothing_data()
    {
        QTest::addColumn<bool>("anotherUser");
        QTest::addColumn<QString>("inode"); // "" (earlier versions), "same" or "other"
        QTest::addColumn<bool>("taken");
        QTest::newRow("another user's, earlier form") << true << "" << false;
        QTest::newRow("another user's, with the file's inode") << true << "same" << false;
        QTest::newRow("own, naming another file") << false << "other" << false;
        QTest::newRow("own, for the file it wrote") << false << "same" << true;
        QTest::newRow("own, earlier form") << false << "" << true;
    }
    void plantedJournalsDeleteNothing()
    {
        QFETCH(bool, anotherUser);
        QFETCH(QString, inode);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 01777) == 0);
        const QString file = dir.filePath(QStringLiteral("Rohbau.srd"));
        const QByteArray contents = "1,Mauerwerk,12,m2\r\n";
        writeRaw(file, contents);
        struct stat st;
        QVERIFY(::lstat(QFile::encodeName(file).constData(), &st) == 0);
        QByteArray line = "Rohbau.srd\t.~kv999999999-b.tmp\t\t" + QByteArray::number(contents.size()) + "\th:" +
                          shared::contentHash(contents).toHex();
        if (inode == QLatin1String("same"))
            line += "\ti" + QByteArray::number(quint64(st.st_ino));
        else if (inode == QLatin1String("other"))
            line += "\ti" + QByteArray::number(quint64(st.st_ino) + 1);
        const QString journal = QStringLiteral(".~kv999999999-a.jnl");
        writeJournal(dir.path(), journal, line + "\nend\n");
        if (anotherUser && !giveToAnotherUser(dir.filePath(journal)))
            QSKIP("needs root to give a file to another user");
        platform::writeFileSafely(dir.filePath(QStringLiteral("Notiz.txt")), "n"); // a save into the folder
        QCOMPARE(readAll(file), taken ? QByteArray() : contents);
        QCOMPARE(QFile::exists(file), !taken);
        QCOMPARE(QFile::exists(dir.filePath(journal)), anotherUser);
    }

    // A save paused after its renames, by a writer whose process number means nothing here (in
    // another process namespace, on another machine sharing the folder): a recovery meanwhile
    // leaves its journal and files alone, and the save then ends as it reports, with the new set.
    void saveOfALivingWriterIsLeftAlone()
    {
        QTemporaryDir dir;
        writeOldSet(dir.path());
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--pause-at"), QStringLiteral("10"), dir.path()});
        QVERIFY(child.waitForStarted(30000));
        while (!child.canReadLine())
            QVERIFY(child.waitForReadyRead(30000));
        QCOMPARE(child.readLine(), QByteArray("paused\n"));
        const QStringList during = folderEntries(dir.path());
        QVERIFY2(during.join(' ').contains(QLatin1String(".~kv999999999-")), qPrintable(during.join(' ')));
        QVERIFY(during.join(' ').contains(QLatin1String(".jnl")));
        platform::recoverFolder(dir.path());
        platform::writeFileSafely(dir.filePath(QStringLiteral("Notiz.txt")), "n");
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("Notiz.txt"))));
        QCOMPARE(folderEntries(dir.path()), during);
        child.write("go\n");
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput(), QByteArray("saved\n"));
        QCOMPARE(setState(dir.path()), QStringLiteral("new"));
    }

    // Files of the program's naming whose writer has ended go at the next write into the folder,
    // whatever process number their names carry (a running process of that number may be another
    // program); those of a writer still at work, those of another user and anything else stay.
    void staleFilesOfEndedWritersAreRemoved()
    {
        QTemporaryDir dir;
        const QStringList stale = {QStringLiteral(".~kv999999999-x1.tmp"), QStringLiteral(".~kv999999998-x2.bak"),
                                   QStringLiteral(".~kv1-x7.tmp")};
        QStringList kept = {QStringLiteral(".~kv1-x3.tmp"), QStringLiteral(".~kvx-x4.tmp"),
                            QStringLiteral("~kv999999999-x5.tmp"), QStringLiteral("notiz.tmp")};
        for (const QString& name : stale + kept)
            writeRaw(dir.filePath(name), "x");
        const WriterAtWork writer(dir.filePath(QStringLiteral(".~kv1-x3.tmp")));
        const QString othersFile = QStringLiteral(".~kv999999999-x8.bak");
        writeRaw(dir.filePath(othersFile), "x");
        if (giveToAnotherUser(dir.filePath(othersFile)))
            kept << othersFile;
        else
            QFile::remove(dir.filePath(othersFile));
        const QString folderOfOurNaming = QStringLiteral(".~kv999999999-x6.tmp"); // a folder: stays
        QVERIFY(QDir(dir.path()).mkdir(folderOfOurNaming));
        platform::writeFileSafely(dir.filePath(QStringLiteral("a.txt")), "a");
        QStringList expected = kept;
        expected << QStringLiteral("a.txt") << folderOfOurNaming;
        expected.sort();
        QCOMPARE(folderEntries(dir.path()), expected);
    }

    // Pipes and devices are never read nor written through; a file far too large is refused
    // before it is read. Each refusal says why.
    void specialFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("readReason");
        QTest::newRow("pipe") << "fifo" << "keine gewöhnliche Datei";
        QTest::newRow("link to /dev/zero") << "zero" << "keine gewöhnliche Datei";
        QTest::newRow("link to a pipe") << "fifolink" << "keine gewöhnliche Datei";
        QTest::newRow("folder") << "folder" << "Ordner";
        QTest::newRow("sparse file of 300 MB") << "huge" << "MB größer als";
    }
    void specialFilesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, readReason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.srd"));
        const QString fifo = dir.filePath(QStringLiteral("rohr"));
        if (kind.startsWith(QLatin1String("fifo")))
            QCOMPARE(::mkfifo(QFile::encodeName(kind == QLatin1String("fifo") ? path : fifo).constData(), 0600), 0);
        if (kind == QLatin1String("fifolink"))
            QVERIFY(QFile::link(fifo, path));
        if (kind == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.srd")));
        if (kind == QLatin1String("huge")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(300) * 1024 * 1024));
        }
        try {
            platform::readRegularFile(path);
            QFAIL("read");
        } catch (const platform::FileOpenError& e) {
            QVERIFY2(e.message().contains(readReason), qPrintable(e.message()));
        }
        // Writing: a pipe in place is refused, a link is replaced by a file of its own.
        const bool link = kind == QLatin1String("zero") || kind == QLatin1String("fifolink");
        const bool refused = kind == QLatin1String("fifo") || kind == QLatin1String("folder");
        try {
            platform::writeFileSafely(path, "neu");
            QVERIFY(!refused);
            QCOMPARE(readAll(path), QByteArray("neu"));
            QVERIFY(!QFileInfo(path).isSymLink());
        } catch (const platform::FileOpenError& e) {
            QVERIFY2(refused, qPrintable(e.message()));
        }
        if (link)
            QVERIFY(QFileInfo(fifo).exists() || kind == QLatin1String("zero"));
    }

    // A full disk: every writer reports it, the old file stays whole, nothing is left beside it.
    void fullDiskKeepsTheOldFiles()
    {
        testsupport::SmallDisk disk(256);
        if (!disk.mounted())
            QSKIP("needs root to mount a small tmpfs");
        const QString a = disk.file(QStringLiteral("a.srd")), b = disk.file(QStringLiteral("b.ini"));
        platform::writeFileSafely(a, "alt");
        platform::writeFileSafely(b, "[A]\r\nk=alt\r\n");
        const QByteArray big(1024 * 1024, 'x');
        const auto expectFull = [&](const std::function<void()>& write) {
            try {
                write();
                QFAIL("no error on a full disk");
            } catch (const platform::KontavoError& e) {
                QVERIFY2(e.message().contains(QStringLiteral("nicht genug Platz")), qPrintable(e.message()));
            }
            QCOMPARE(readAll(a), QByteArray("alt"));
            QCOMPARE(readAll(b), QByteArray("[A]\r\nk=alt\r\n"));
            QCOMPARE(folderEntries(disk.path()), (QStringList{QStringLiteral("a.srd"), QStringLiteral("b.ini")}));
        };
        expectFull([&] { platform::writeFileSafely(a, big); });
        expectFull([&] {
            platform::SafeFile file(a);
            file.device()->write(big);
            file.commit();
        });
        expectFull([&] {
            platform::SafeFileSet set;
            set.add(b, "[A]\r\nk=neu\r\n");
            set.add(a, big);
            set.commit();
        });
        expectFull([&] {
            platform::IniFile ini(b);
            ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QString(300 * 1024, QLatin1Char('y')));
        });
    }

    void progressCancelsAtTheTestStep()
    {
        platform::ProgressTask::setCancelAtStepForTests(5);
        platform::ProgressTask task(QStringLiteral("Test"), 10);
        int done = 0;
        while (done < 10 && task.step(done))
            ++done;
        platform::ProgressTask::setCancelAtStepForTests(-1);
        QCOMPARE(done, 5);
        QVERIFY(task.cancelled());
    }
};

// "--die-at <step> <folder>": writes the new set into folder and dies at that step.
int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--die-at") == 0) {
        QCoreApplication app(argc, argv);
        g_failAt = QByteArray(argv[2]).toInt();
        platform::safefile_testing::setStepHook(exitAtStep);
        commitNewSet(QString::fromLocal8Bit(argv[3]));
        return 0;
    }
    if (argc == 4 && qstrcmp(argv[1], "--pause-at") == 0) {
        QCoreApplication app(argc, argv);
        g_failAt = QByteArray(argv[2]).toInt();
        platform::safefile_testing::setStepHook(pauseAtStep);
        platform::safefile_testing::setNameProcessId(999999999);
        commitNewSet(QString::fromLocal8Bit(argv[3]));
        std::fputs("saved\n", stdout);
        return 0;
    }
    QApplication app(argc, argv);
    TestSafeFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_safefile.moc"
