#include "platform/safefile_parts.h"

#include "platform/safefile.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace safefile_parts {

namespace {
qint64 g_namePid = 0; // tests: the process number the names carry (0: this process's)
} // namespace

QString ownName(const QString& ext)
{
    return kPrefix + QString::number(g_namePid ? g_namePid : qint64(::getpid())) + QLatin1Char('-') +
           QString::number(QRandomGenerator::global()->generate64() & Q_UINT64_C(0xFFFFFFFFFF), 36) +
           QLatin1Char('.') + ext;
}

// A name of the program's own: its process number and extension.
bool parseOwnName(const QString& name, qint64* pid, QString* ext)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.~kv([0-9]{1,10})-[0-9a-z]{1,16}\\.(tmp|bak|jnl)$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return false;
    *pid = m.captured(1).toLongLong();
    *ext = m.captured(2);
    return true;
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool exists(const QString& path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0;
}

// Removes path; a missing file counts as removed.
bool removeFile(const QString& path) { return ::unlink(encoded(path).constData()) == 0 || errno == ENOENT; }

// The files this process is writing right now (absolute paths), each with a descriptor that holds
// a lock (flock) on the file for as long as it is in use: never taken for stale here, and, through
// the lock, not by a recovery in any other process either, be it in another process namespace or
// on another machine sharing the folder. The system releases the locks when the process dies.
namespace {
QMutex g_activeLock;
QHash<QString, int> g_active;
} // namespace

// A descriptor holding a lock on the regular file at path, or -1 where the file cannot be opened
// or locked (it then stays unprotected against other processes' recovery only).
int lockFile(const QString& path)
{
    int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == EACCES)
        fd = ::open(encoded(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void releaseLock(int fd)
{
    if (fd >= 0)
        ::close(fd); // the lock goes with the last descriptor of its open file
}

// Marks path in use by this process; lockFd (taken over, may be -1) holds its lock.
void holdActive(const QString& path, int lockFd)
{
    QMutexLocker lock(&g_activeLock);
    const auto old = g_active.constFind(path);
    if (old != g_active.constEnd() && *old != lockFd)
        releaseLock(*old);
    g_active.insert(path, lockFd);
}

void setActive(const QString& path, bool active)
{
    if (active) {
        holdActive(path, lockFile(path));
        return;
    }
    QMutexLocker lock(&g_activeLock);
    const auto old = g_active.constFind(path);
    if (old == g_active.constEnd())
        return;
    releaseLock(*old);
    g_active.erase(old);
}

// The file once at from is now at to (renamed): its lock goes with it.
void moveActive(const QString& from, const QString& to)
{
    QMutexLocker lock(&g_activeLock);
    const int fd = g_active.take(from);
    g_active.insert(to, fd);
}

bool isActive(const QString& path)
{
    QMutexLocker lock(&g_activeLock);
    return g_active.contains(path);
}

// A descriptor holding the lock of a file of the program's naming at path whose writer has ended
// (-1 when its writer still holds the lock, or when that cannot be told). Files of earlier
// versions carry no lock: their writers are long gone.
int lockOfEndedWriter(const QString& path) { return lockFile(path); }

// Whether the entry at path belongs to this user: recovery acts on nothing another user wrote.
bool ownedByUs(const QString& path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0 && st.st_uid == ::geteuid();
}

// Makes the renames and removals in folder durable. Some file systems cannot sync a folder; the
// renames have happened all the same, so this is done as well as it can be.
void syncFolder(const QString& folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool renamePath(const QString& from, const QString& to)
{
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

} // namespace safefile_parts

bool isSafeFileTemporary(const QString& fileName)
{
    qint64 pid = 0;
    QString ext;
    return safefile_parts::parseOwnName(fileName, &pid, &ext) ||
           (fileName.startsWith(QLatin1Char('.')) && fileName.contains(QStringLiteral(".~")));
}

namespace safefile_testing {
void setNameProcessId(qint64 pid) { safefile_parts::g_namePid = pid; }
} // namespace safefile_testing

} // namespace platform
