#include "platform/safefile.h"

#include "platform/errors.h"

#include "shared/contenthash.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// --- names of the program's own files beside the targets ------------------------------------------

const QString kPrefix = QStringLiteral(".~kv");
const QString kTempExt = QStringLiteral("tmp");
const QString kBackupExt = QStringLiteral("bak");
const QString kJournalExt = QStringLiteral("jnl");
const QByteArray kJournalHeader = "kontavo-journal 1";
const QByteArray kJournalEnd = "end";

qint64 g_namePid = 0; // tests: the process number the names carry (0: this process's)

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
QMutex g_activeLock;
QHash<QString, int> g_active;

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

// --- the test hook ---------------------------------------------------------------------------------

safefile_testing::StepHook g_hook = nullptr;
int g_step = 0;

void startSteps() { g_step = 0; }

// True when the test hook makes this step fail; errno is then EIO.
bool stepFails()
{
    ++g_step;
    if (g_hook && g_hook(g_step)) {
        errno = EIO;
        return true;
    }
    return false;
}

// --- messages ---------------------------------------------------------------------------------------

const QString kOldKept = QStringLiteral("Die bisherige Datei bleibt unverändert.");
const QString kOldSetKept = QStringLiteral("Die bisherigen Dateien bleiben unverändert.");

QString reasonFor(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Es fehlt die Berechtigung zum Schreiben.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner existiert nicht.");
    case EISDIR:
        return QStringLiteral("An ihrer Stelle steht ein Ordner.");
    case ELOOP:
        return QStringLiteral("Der Pfad enthält zu viele Verknüpfungen.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Fehler.");
    default:
        return QStringLiteral("Systemfehler %1.").arg(err);
    }
}

QString lines(const QString& first, const QString& second) { return first + QLatin1Char('\r') + second; }

// --- system calls with every result checked ----------------------------------------------------------

bool writeAll(int fd, const char* data, qint64 size, int* err)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *err = errno;
            return false;
        }
        if (n == 0) {
            *err = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Syncs and closes fd (closed in any case).
bool syncAndClose(int fd, int* err)
{
    bool ok = true;
    if (::fsync(fd) != 0) {
        *err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        *err = errno;
        ok = false;
    }
    return ok;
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

// --- targets -----------------------------------------------------------------------------------------

struct Target {
    QString path;   // as given, for messages
    QString abs;    // absolute path
    QString folder; // absolute folder
    bool exists = false;
    bool regular = false;
    mode_t mode = 0;
};

// Checks that path names a file that may be replaced: a regular file that may be written, a
// symbolic link (replaced, not followed) or nothing, in an existing folder.
Target checkTarget(const QString& path)
{
    Target t;
    t.path = path;
    const QFileInfo info(path);
    t.abs = info.absoluteFilePath();
    t.folder = info.absolutePath();
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || info.fileName().isEmpty())
        throw FileOpenError(path, QStringLiteral("Der Dateiname fehlt."));
    if (path.contains(QChar(0)))
        throw FileOpenError(path, QStringLiteral("Der Dateiname enthält ein Nullzeichen."));

    struct stat st;
    if (::lstat(encoded(t.abs).constData(), &st) == 0) {
        t.exists = true;
        if (S_ISLNK(st.st_mode)) {
            // Replaced by the new file; the file it points to stays as it is.
        } else if (S_ISREG(st.st_mode)) {
            if (::access(encoded(t.abs).constData(), W_OK) != 0)
                throw FileOpenError(path, reasonFor(errno));
            t.regular = true;
            t.mode = st.st_mode & 07777;
        } else if (S_ISDIR(st.st_mode)) {
            throw FileOpenError(path); // the message says enough: the name is a folder
        } else {
            throw FileOpenError(path, QStringLiteral("An ihrer Stelle steht keine gewöhnliche Datei, sondern ein "
                                                     "Gerät, eine Pipe oder ein Socket."));
        }
    } else if (errno != ENOENT) {
        throw FileOpenError(path, reasonFor(errno));
    }

    struct stat folder;
    if (::stat(encoded(t.folder).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        throw FileOpenError(path); // no folder of that name: the message says enough
    if (::access(encoded(t.folder).constData(), W_OK | X_OK) != 0)
        throw FileOpenError(path, reasonFor(errno));
    return t;
}

// Creates a new file of the program's own naming in the target's folder, with the permissions of
// the file it replaces; returns its descriptor. Raises FileOpenError naming the target.
int createBeside(const Target& t, const QString& ext, QString* name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = joined(t.folder, ownName(ext));
        const int fd = ::open(encoded(*name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            // Locked at once, through a descriptor of its own that outlives this one.
            const int lockFd = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
            holdActive(*name, lockFd);
            if (t.regular)
                ::fchmod(fd, t.mode);
            return fd;
        }
        if (errno != EEXIST)
            throw FileOpenError(t.path, reasonFor(errno));
    }
    throw FileOpenError(t.path, reasonFor(EEXIST));
}

void dropBeside(const QString& name)
{
    removeFile(name);
    setActive(name, false);
}

// Writes bytes into a new file beside the target and returns its name. On failure the file is
// removed and InOutError (or FileOpenError) names the target.
QString writeBeside(const Target& t, const QByteArray& bytes, const QString& kept)
{
    QString name;
    if (stepFails())
        throw InOutError(t.path, lines(reasonFor(errno), kept));
    const int fd = createBeside(t, kTempExt, &name);
    int err = 0;
    bool ok = writeAll(fd, bytes.constData(), bytes.size(), &err);
    if (!ok)
        ::close(fd);
    else
        ok = syncAndClose(fd, &err);
    if (!ok) {
        dropBeside(name);
        throw InOutError(t.path, lines(reasonFor(err), kept));
    }
    return name;
}

bool renamePath(const QString& from, const QString& to)
{
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

// --- the journal of a set ------------------------------------------------------------------------------

// One file of a set: the target, the new file beside it, the name the old file is kept under
// (empty when there was no old file) and the size and digest of the new contents. All three files
// in one folder; the journal holds the names.
struct Entry {
    QString target;
    QString temp;
    QString backup;
    qint64 size = 0;
    QByteArray digest; // hex
    // The file number (inode) of the new file, which its renames keep: the one file the journal
    // may take away from a target that had none before. 0 in journals of earlier versions.
    quint64 inode = 0;
};

// The digest of new contents: "h:" and the quick content hash (shared/contenthash.h). Journals of
// earlier versions hold an MD5 digest (32 hexadecimal digits) and are still understood.
const QByteArray kDigestPrefix = QByteArrayLiteral("h:");

QByteArray digestOf(const QByteArray& bytes) { return kDigestPrefix + shared::contentHash(bytes).toHex(); }

bool matchesDigest(const QByteArray& bytes, const QByteArray& digest)
{
    if (digest.startsWith(kDigestPrefix))
        return digestOf(bytes) == digest;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex() == digest;
}

QByteArray journalText(const std::vector<Entry>& entries)
{
    QByteArray text = kJournalHeader + '\n';
    for (const Entry& e : entries) {
        text += QFileInfo(e.target).fileName().toUtf8().toPercentEncoding() + '\t' +
                QFileInfo(e.temp).fileName().toUtf8().toPercentEncoding() + '\t' +
                (e.backup.isEmpty() ? QByteArray() : QFileInfo(e.backup).fileName().toUtf8().toPercentEncoding()) +
                '\t' + QByteArray::number(e.size) + '\t' + e.digest +
                (e.inode != 0 ? "\ti" + QByteArray::number(e.inode) : QByteArray()) + '\n';
    }
    return text + kJournalEnd + '\n';
}

bool plainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool ownNameWith(const QString& name, const QString& ext)
{
    qint64 pid = 0;
    QString found;
    return parseOwnName(name, &pid, &found) && found == ext;
}

// Reads a journal of folder; false for anything that is not one the program wrote. A crafted
// journal names files of its own folder only, and only files of the program's naming are renamed
// over a target.
bool readJournal(const QString& folder, const QString& path, std::vector<Entry>* entries)
{
    QFile file(path);
    struct stat st;
    if (::lstat(encoded(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 1024 * 1024)
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> rows = file.readAll().split('\n');
    if (rows.size() < 3 || rows.front() != kJournalHeader || rows.back() != QByteArray() ||
        rows.at(rows.size() - 2) != kJournalEnd)
        return false;
    for (qsizetype i = 1; i + 2 < rows.size(); ++i) {
        const QList<QByteArray> fields = rows.at(i).split('\t');
        if (fields.size() != 5 && fields.size() != 6)
            return false;
        quint64 inode = 0;
        if (fields.size() == 6) {
            bool numbered = false;
            inode = fields.at(5).startsWith('i') ? fields.at(5).mid(1).toULongLong(&numbered) : 0;
            if (!numbered || inode == 0)
                return false;
        }
        bool sized = false;
        const qint64 size = fields.at(3).toLongLong(&sized);
        static const QRegularExpression hex(QStringLiteral("^(h:)?[0-9a-f]{32}$"));
        if (!sized || size < 0 || !hex.match(QString::fromLatin1(fields.at(4))).hasMatch())
            return false;
        const QString target = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.at(0)));
        const QString temp = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.at(1)));
        const QString backup = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.at(2)));
        if (!plainName(target) || !ownNameWith(temp, kTempExt) || (!backup.isEmpty() && !ownNameWith(backup, kBackupExt)))
            return false;
        entries->push_back({joined(folder, target), joined(folder, temp),
                            backup.isEmpty() ? QString() : joined(folder, backup), size, fields.at(4), inode});
    }
    return true;
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat sa, sb;
    return ::lstat(encoded(a).constData(), &sa) == 0 && ::lstat(encoded(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Whether the target holds the new contents of the entry: the commit got as far as its rename,
// and nothing has changed the target since.
bool holdsNewContents(const Entry& e)
{
    struct stat st;
    if (::lstat(encoded(e.target).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != e.size ||
        (e.inode != 0 && quint64(st.st_ino) != e.inode))
        return false;
    QFile file(e.target);
    return file.open(QIODevice::ReadOnly) && matchesDigest(file.readAll(), e.digest);
}

// Puts the old file of one entry back, whatever step its commit reached: the kept old file goes
// back over the target; a target that did not exist before goes again once the new file has been
// renamed there; the new file beside the target goes. A target that holds neither the old nor the
// new contents (changed since, or named by a journal that the program did not write) stays.
bool rollBack(const Entry& e)
{
    bool ok = true;
    if (!e.backup.isEmpty()) {
        if (exists(e.backup)) {
            if (!exists(e.target) || sameFile(e.backup, e.target) || holdsNewContents(e)) {
                // A backup that is a second link of the target itself: rename leaves both,
                // unlink then removes the extra name.
                ok = renamePath(e.backup, e.target) && removeFile(e.backup);
            } else {
                ok = removeFile(e.backup);
            }
        }
    } else if (!exists(e.temp) && holdsNewContents(e)) {
        ok = removeFile(e.target);
    }
    if (exists(e.temp) && !ownedByUs(e.temp))
        return ok; // not the new file this user's journal wrote: it stays
    return removeFile(e.temp) && ok;
}

bool rollBackAll(const std::vector<Entry>& entries)
{
    bool ok = true;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        ok = rollBack(*it) && ok;
    return ok;
}

// Keeps the old target under backup: a second link where the file system has them (the target
// stays in place), else a rename.
bool keepOld(const QString& target, const QString& backup)
{
    if (::linkat(AT_FDCWD, encoded(target).constData(), AT_FDCWD, encoded(backup).constData(), 0) == 0)
        return true;
    if (errno != EPERM && errno != EXDEV && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
        return false;
    return renamePath(target, backup);
}

} // namespace

bool isSafeFileTemporary(const QString& fileName)
{
    qint64 pid = 0;
    QString ext;
    return parseOwnName(fileName, &pid, &ext) ||
           (fileName.startsWith(QLatin1Char('.')) && fileName.contains(QStringLiteral(".~")));
}

// --- recovery -------------------------------------------------------------------------------------------

namespace {
// The names in the folder that begin with our prefix and are no folders, sorted. (Looked at on
// every open and save: one pass over the folder's entries, without a pattern or a stat per entry.)
QStringList ownNamesIn(const QString& folder)
{
    QStringList names;
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return names;
    const QByteArray prefix = QFile::encodeName(kPrefix);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) != 0)
            continue;
        bool folderEntry = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st;
            folderEntry = ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (!folderEntry)
            names << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    names.sort();
    return names;
}
} // namespace

void recoverFolder(const QString& folderPath)
{
    const QString folder = QFileInfo(folderPath).absoluteFilePath();
    const QStringList names = ownNamesIn(folder);
    if (names.isEmpty())
        return;

    // Journals first: the old files they keep must not be taken for stale. Only a journal of this
    // user whose writer has ended (its lock is free) is acted on, and it stays locked meanwhile, so
    // that no other recovery acts on it at the same time.
    QSet<QString> keep;
    bool unreadable = false;
    for (const QString& name : names) {
        qint64 pid = 0;
        QString ext;
        if (!parseOwnName(name, &pid, &ext) || ext != kJournalExt)
            continue;
        const QString journal = joined(folder, name);
        const int lock = !isActive(journal) && ownedByUs(journal) ? lockOfEndedWriter(journal) : -1;
        std::vector<Entry> entries;
        if (!readJournal(folder, journal, &entries)) {
            releaseLock(lock);
            unreadable = true;
            continue;
        }
        bool done = false;
        if (lock >= 0 && rollBackAll(entries)) {
            syncFolder(folder);
            if (removeFile(journal)) {
                syncFolder(folder);
                done = true;
            }
        }
        releaseLock(lock);
        if (done)
            continue;
        // Another user's journal, one whose writer is still at work, or one that cannot be
        // finished now: the files it names stay.
        for (const Entry& e : entries) {
            keep.insert(e.backup);
            keep.insert(e.temp);
        }
    }

    for (const QString& name : names) {
        qint64 pid = 0;
        QString ext;
        if (!parseOwnName(name, &pid, &ext) || ext == kJournalExt)
            continue;
        const QString path = joined(folder, name);
        if (keep.contains(path) || (ext == kBackupExt && unreadable) || isActive(path) || !ownedByUs(path))
            continue;
        const int lock = lockOfEndedWriter(path);
        if (lock < 0)
            continue; // still being written
        removeFile(path);
        releaseLock(lock);
    }
}

// --- one file ---------------------------------------------------------------------------------------------

void writeFileSafely(const QString& path, const QByteArray& bytes)
{
    startSteps();
    recoverFolder(QFileInfo(path).absolutePath());
    const Target t = checkTarget(path);
    const QString temp = writeBeside(t, bytes, kOldKept);
    if (stepFails() || !renamePath(temp, t.abs)) {
        const int err = errno;
        dropBeside(temp);
        throw InOutError(path, lines(reasonFor(err), kOldKept));
    }
    // The folder is not synced: should the rename be lost to a power failure, the old file is
    // there whole, which is as good as the new one for a single file.
    setActive(temp, false);
}

// A buffered write-only device on the file beside the target that remembers the first failure
// and its cause. (A QFile reports a short write as success: a full disk would go unnoticed.)
class SafeFile::Device : public QIODevice {
public:
    explicit Device(int fd) : m_fd(fd)
    {
        m_buffer.reserve(kBufferSize);
        QIODevice::open(QIODevice::WriteOnly);
    }
    ~Device() override { closeFd(); }

    bool isSequential() const override { return true; }

    // Writes out, syncs and closes; false (with *err) when anything failed now or before.
    bool finish(int* err)
    {
        flushBuffer();
        QIODevice::close();
        if (m_error == 0 && stepFails())
            m_error = errno;
        const int fd = m_fd;
        m_fd = -1;
        if (m_error == 0) {
            syncAndClose(fd, &m_error);
        } else {
            ::close(fd);
        }
        *err = m_error;
        return m_error == 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_error != 0 || m_fd < 0)
            return -1;
        if (m_buffer.size() + size > kBufferSize) {
            flushBuffer();
            if (m_error == 0 && size >= kBufferSize)
                writeAll(m_fd, data, size, &m_error);
            else if (m_error == 0)
                m_buffer.append(data, qsizetype(size));
        } else {
            m_buffer.append(data, qsizetype(size));
        }
        return m_error != 0 ? -1 : size;
    }

private:
    static constexpr qsizetype kBufferSize = 64 * 1024;

    void flushBuffer()
    {
        if (m_error == 0 && !m_buffer.isEmpty())
            writeAll(m_fd, m_buffer.constData(), m_buffer.size(), &m_error);
        m_buffer.clear();
    }
    void closeFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    int m_fd;
    QByteArray m_buffer;
    int m_error = 0;
};

SafeFile::SafeFile(const QString& path) : m_path(path)
{
    startSteps();
    recoverFolder(QFileInfo(path).absolutePath());
    const Target t = checkTarget(path);
    if (stepFails())
        throw FileOpenError(path, reasonFor(errno));
    m_device = std::make_unique<Device>(createBeside(t, kTempExt, &m_temp));
}

SafeFile::~SafeFile()
{
    if (!m_done)
        discard();
}

QIODevice* SafeFile::device() { return m_device.get(); }

void SafeFile::discard()
{
    m_done = true;
    m_device.reset();
    if (!m_temp.isEmpty())
        dropBeside(m_temp);
}

void SafeFile::finish()
{
    if (m_finished)
        return;
    int err = 0;
    if (m_done || !m_device->finish(&err)) {
        discard();
        throw InOutError(m_path, err ? lines(reasonFor(err), kOldKept) : QString());
    }
    m_finished = true;
}

void SafeFile::commit()
{
    finish();
    if (stepFails() || !renamePath(m_temp, QFileInfo(m_path).absoluteFilePath())) {
        const int err = errno;
        discard();
        throw InOutError(m_path, lines(reasonFor(err), kOldKept));
    }
    m_done = true;
    setActive(m_temp, false);
}

// --- a set of files ---------------------------------------------------------------------------------------

void SafeFileSet::add(const QString& path, const QByteArray& bytes)
{
    for (File& f : m_files) {
        if (f.path == path) {
            f.bytes = bytes;
            return;
        }
    }
    m_files.push_back({path, bytes});
}

namespace {

// What one commit of a set has put on disk so far; whatever is left when it ends unfinished goes.
struct SetCommit {
    std::vector<Target> targets;
    std::vector<Entry> entries;   // in the order of the set
    QStringList folders;          // each folder of the set once
    QStringList journals;         // written journals
    bool finished = false;

    ~SetCommit()
    {
        if (finished)
            return;
        // Only what never reached a journal is left here: new files beside their targets.
        for (const Entry& e : entries)
            dropBeside(e.temp);
        for (const QString& j : journals)
            dropBeside(j);
        for (const Entry& e : entries)
            if (!e.backup.isEmpty())
                setActive(e.backup, false);
    }

    std::vector<Entry> entriesIn(const QString& folder) const
    {
        std::vector<Entry> in;
        for (const Entry& e : entries)
            if (QFileInfo(e.target).absolutePath() == folder)
                in.push_back(e);
        return in;
    }

    void writeJournal(const QString& folder, const QString& firstTarget)
    {
        Target at;
        at.path = firstTarget;
        at.folder = folder;
        QString temp;
        if (stepFails())
            throw InOutError(firstTarget, lines(reasonFor(errno), kOldSetKept));
        const int fd = createBeside(at, kTempExt, &temp);
        const QByteArray text = journalText(entriesIn(folder));
        int err = 0;
        bool ok = writeAll(fd, text.constData(), text.size(), &err);
        if (!ok)
            ::close(fd);
        else
            ok = syncAndClose(fd, &err);
        const QString journal = joined(folder, ownName(kJournalExt));
        if (ok && !renamePath(temp, journal)) {
            err = errno;
            ok = false;
        }
        if (!ok) {
            dropBeside(temp);
            throw InOutError(firstTarget, lines(reasonFor(err), kOldSetKept));
        }
        moveActive(temp, journal); // locked from before its name appeared
        journals << journal;
        syncFolder(folder);
    }

    // After a failure once the journals exist: every old file back, then the journals go. What
    // cannot be put back now stays in its journal for the next recovery of its folder.
    void undo()
    {
        if (rollBackAll(entries)) {
            for (const QString& folder : folders)
                syncFolder(folder);
            for (const QString& j : journals)
                removeFile(j);
        }
        for (const QString& j : journals)
            setActive(j, false);
        for (const Entry& e : entries) {
            setActive(e.temp, false);
            if (!e.backup.isEmpty())
                setActive(e.backup, false);
        }
        for (const QString& folder : folders)
            syncFolder(folder);
        finished = true;
    }
};

} // namespace

void SafeFileSet::commit()
{
    if (m_files.empty())
        return;
    startSteps();
    SetCommit c;
    for (const File& f : m_files) {
        const QString folder = QFileInfo(f.path).absolutePath();
        if (!c.folders.contains(folder))
            c.folders << folder;
    }
    for (const QString& folder : c.folders)
        recoverFolder(folder);
    for (const File& f : m_files)
        c.targets.push_back(checkTarget(f.path));

    // Every file whole beside its target.
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const Target& t = c.targets[i];
        Entry e;
        e.target = t.abs;
        e.size = m_files[i].bytes.size();
        e.digest = digestOf(m_files[i].bytes);
        e.temp = writeBeside(t, m_files[i].bytes, kOldSetKept);
        c.entries.push_back(e);
        struct stat st;
        if (::lstat(encoded(e.temp).constData(), &st) == 0)
            c.entries.back().inode = quint64(st.st_ino);
    }
    // The names the old files will be kept under, then the journals that name them.
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const Target& t = c.targets[i];
        if (!t.exists)
            continue;
        QString backup;
        do
            backup = joined(t.folder, ownName(kBackupExt));
        while (exists(backup));
        setActive(backup, true);
        c.entries[i].backup = backup;
    }
    for (const QString& folder : c.folders) {
        QString first;
        for (const Target& t : c.targets)
            if (t.folder == folder && first.isEmpty())
                first = t.path;
        c.writeJournal(folder, first);
    }

    // Into place, one after the other.
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const Entry& e = c.entries[i];
        bool ok = true;
        if (!e.backup.isEmpty()) {
            ok = !stepFails() && keepOld(e.target, e.backup);
            if (ok)
                holdActive(e.backup, lockFile(e.backup));
        }
        if (ok)
            ok = !stepFails() && renamePath(e.temp, e.target);
        if (!ok) {
            const int err = errno;
            c.undo();
            throw InOutError(c.targets[i].path, lines(reasonFor(err), kOldSetKept));
        }
    }
    // No folder sync here nor after the journals go: file systems that journal their own changes
    // keep renames and removals in order, and a removal of a journal that a power failure loses
    // only puts back the old set. The journal itself was synced before the first rename.

    // The journals go: from here on the set is the new one. A journal that cannot be removed
    // would make the next recovery put the old files back, so the save counts as failed.
    for (const QString& j : c.journals) {
        if (stepFails() || !removeFile(j)) {
            const int err = errno;
            c.undo();
            throw InOutError(c.targets.front().path, lines(reasonFor(err), kOldSetKept));
        }
    }
    for (const QString& j : c.journals)
        setActive(j, false);
    for (const Entry& e : c.entries) {
        setActive(e.temp, false);
        if (!e.backup.isEmpty()) {
            if (!stepFails())
                removeFile(e.backup); // one left behind is removed as stale later
            setActive(e.backup, false);
        }
    }
    c.finished = true;
}

namespace safefile_testing {
void setStepHook(StepHook hook) { g_hook = hook; }
void setNameProcessId(qint64 pid) { g_namePid = pid; }
} // namespace safefile_testing

} // namespace platform
