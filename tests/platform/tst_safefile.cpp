#include "platform/errors.h"
#include "platform/progress.h"
#include "platform/safefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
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

QTEST_MAIN(TestSafeFile)
#include "tst_safefile.moc"
