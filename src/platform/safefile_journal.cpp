#include "platform/safefile_parts.h"

#include "platform/safefile.h"
#include "shared/contenthash.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace safefile_parts {

namespace {
const QByteArray kJournalHeader = "kontavo-journal 1";
const QByteArray kJournalEnd = "end";
const QByteArray kDigestPrefix = QByteArrayLiteral("h:");
} // namespace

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

} // namespace safefile_parts

using namespace safefile_parts;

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

} // namespace platform
