// One program per program folder: a second start on the same folder says so and ends before it
// touches a file; the lock goes with the program that held it.
#include "platform/dialogs.h"
#include "platform/programlock.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using platform::ProgramLock;
using State = ProgramLock::State;

class TestProgramLock : public QObject {
    Q_OBJECT
private slots:
    void oneHolderPerFolder()
    {
        QTemporaryDir a, b;
        auto first = std::make_unique<ProgramLock>(a.path());
        QCOMPARE(first->state(), State::Held);
        QCOMPARE(ProgramLock(a.path()).state(), State::Busy);
        QCOMPARE(ProgramLock(b.path()).state(), State::Held); // another folder is another program's
        first.reset();
        QCOMPARE(ProgramLock(a.path()).state(), State::Held); // given up with its holder
    }

    // A link or a folder in the lock file's place is neither followed nor taken.
    void onlyARegularFileLocks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link") << "link";
        QTest::newRow("folder") << "folder";
    }
    void onlyARegularFileLocks()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString lockFile = QDir(dir.path()).filePath(ProgramLock::fileName());
        const QString target = QDir(dir.path()).filePath("ziel");
        if (kind == "link")
            QVERIFY(QFile::link(target, lockFile));
        else
            QVERIFY(QDir().mkdir(lockFile));
        QCOMPARE(ProgramLock(dir.path()).state(), State::Unavailable);
        QVERIFY(!QFile::exists(target));
    }

    // The second start through the program's own start: the message, no window, no file.
    void secondStartSaysSoAndEnds()
    {
        testsupport::ProgramFolder folder;
        const ProgramLock running(folder.path());
        QCOMPARE(running.state(), State::Held);
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(workbench::runProgram(), 1);
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QCOMPARE(platform::MessageBox::lastText(), workbench::alreadyRunningMessage(folder.path()));
        QVERIFY(platform::MessageBox::lastText().contains("läuft bereits"));
        QVERIFY(kontavo == nullptr);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
};

QTEST_MAIN(TestProgramLock)
#include "tst_programlock.moc"
