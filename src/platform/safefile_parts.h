#pragma once
// The pieces that the safe writer (safefile.cpp) and its journals and recovery
// (safefile_journal.cpp) share: the names of the program's own files beside the targets, the
// files this process is writing with the locks it holds on them, and the entries of a journal.
// Internal to the safe writer; everything else uses safefile.h.
#include <QByteArray>
#include <QString>

#include <vector>

namespace platform::safefile_parts {

// --- names of the program's own files beside the targets ---

inline const QString kPrefix = QStringLiteral(".~kv");
inline const QString kTempExt = QStringLiteral("tmp");
inline const QString kBackupExt = QStringLiteral("bak");
inline const QString kJournalExt = QStringLiteral("jnl");

// ".~kv<process>-<random>.<ext>".
QString ownName(const QString& ext);
// A name of the program's own: its process number and extension.
bool parseOwnName(const QString& name, qint64* pid, QString* ext);

QByteArray encoded(const QString& path);
QString joined(const QString& folder, const QString& name);
// Whether anything is at path (a link not followed).
bool exists(const QString& path);
// Removes path; a missing file counts as removed.
bool removeFile(const QString& path);
bool renamePath(const QString& from, const QString& to);
// Makes the renames and removals in folder durable, as well as the file system can.
void syncFolder(const QString& folder);

// --- the files this process is writing, and their locks ---

// A descriptor holding a lock (flock) on the regular file at path, or -1.
int lockFile(const QString& path);
void releaseLock(int fd);
// Marks path in use by this process; lockFd (taken over, may be -1) holds its lock.
void holdActive(const QString& path, int lockFd);
// Marks path in use (locking it, where it is there already) or no longer in use (unlocking it).
void setActive(const QString& path, bool active);
// The file once at from is now at to (renamed): its lock goes with it.
void moveActive(const QString& from, const QString& to);
bool isActive(const QString& path);
// A descriptor holding the lock of a file whose writer has ended, or -1 while its writer holds it.
int lockOfEndedWriter(const QString& path);
// Whether the entry at path belongs to the user this process runs for.
bool ownedByUs(const QString& path);

// --- the journal of a set ---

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
QByteArray digestOf(const QByteArray& bytes);
// The journal of these entries, as written into their folder.
QByteArray journalText(const std::vector<Entry>& entries);
// Puts the old files of the entries back (last first); false when something could not be done now.
bool rollBackAll(const std::vector<Entry>& entries);
// Keeps the old target under backup: a second link where the file system has them, else a rename.
bool keepOld(const QString& target, const QString& backup);

} // namespace platform::safefile_parts
