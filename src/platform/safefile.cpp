#include "platform/safefile.h"

#include "platform/errors.h"
#include "platform/safefile_parts.h"

#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace safefile_parts;

namespace {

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

} // namespace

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
} // namespace safefile_testing

} // namespace platform
