#pragma once
// Writing files so that nothing is lost on a full disk, a crash or in a crafted folder. Every file
// the program writes goes through here.
//
// A file is written beside its target under a short name of the program's own
// (".~kv<process>-<random>.tmp" in the target's folder, so that long target names still fit),
// every write, flush, sync and close result is checked, and only a file written whole is renamed
// over the target. A failure throws FileOpenError (the target cannot be written there) or
// InOutError (writing failed part-way), each with a German reason where the system gives one,
// and leaves the old file untouched; the file beside it is removed.
//
// The target is a regular file or missing. A symbolic link in its place is replaced by the new
// file, never written through; a folder, a device, a pipe or a socket is refused. A file that is
// replaced keeps its permissions; a read-only file is refused.
//
// A set of files (SafeFileSet) is written all or nothing: every file is written and synced beside
// its target first; then a small journal in each folder of the set (synced, with the folder) names
// the targets, the names their old files are kept under and the size and digest of the new
// contents; then the files are renamed into place; then the journals and the old files go. A
// failure during the renames puts the old files back. A crash or kill between the first journal
// and the last removal leaves a journal behind: recoverFolder() puts the old files of that set
// back, so the set is the old one as a whole (after a power failure just after a save, the earlier
// save may come back, never a mixture). A set spanning several folders is all or nothing against
// failures, and per folder against crashes. recoverFolder() runs before every write into a folder
// and before every read of a set of files (an invoice, a letter, a layout); the program also runs
// it at the start for the program folder.
//
// Whether the writer of a journal (or of any file beside a target) is still at work is told by a
// lock (flock) that the writing process holds on each of its files for as long as it uses them
// and that the system releases when the process dies, wherever it ran (another process
// namespace, another machine sharing the folder); the process number in the names says nothing.
// Recovery acts only on journals and files of the user it runs for, and removes files of the
// program's own naming whose writer has ended. A journal changes nothing outside its folder, no
// file whose contents are not the ones it names, and takes away no file but the very one its
// writer put there (the journal names the new file's inode).
#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

namespace platform {

// Writes bytes as the whole new contents of path.
void writeFileSafely(const QString& path, const QByteArray& bytes);

// A file written as a stream (PDF writer, printer to file, long exports): write to device(), then
// commit(). Destroyed without commit(), it leaves the target as it was and nothing beside it.
// The constructor raises FileOpenError when the target cannot be written there.
class SafeFile {
public:
    explicit SafeFile(const QString& target);
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    const QString& target() const { return m_path; }
    // The open device to write to. A failed write is remembered and reported by finish().
    QIODevice* device();
    // Writes out, syncs and closes the file beside the target without renaming it yet; raises
    // InOutError (and drops the file) when any write, flush, sync or close failed.
    void finish();
    // finish() and rename over the target. Raises on any failure, the target then as it was.
    void commit();
    // Drops the file beside the target.
    void discard();

    // The name of the file beside the target (tests).
    QString tempPath() const { return m_temp; }

private:
    class Device;
    QString m_path;
    QString m_temp;
    std::unique_ptr<Device> m_device;
    bool m_finished = false;
    bool m_done = false;
};

// Several files written together, all or nothing (see above).
class SafeFileSet {
public:
    SafeFileSet() = default;
    SafeFileSet(const SafeFileSet&) = delete;
    SafeFileSet& operator=(const SafeFileSet&) = delete;

    // A second add of the same path replaces the bytes of the first.
    void add(const QString& path, const QByteArray& bytes);
    bool isEmpty() const { return m_files.empty(); }
    void commit();

private:
    struct File {
        QString path;
        QByteArray bytes;
    };
    std::vector<File> m_files;
};

// True for a name of the program's own files beside a target (".~kv...", and ".<name>.~..." of
// earlier versions).
bool isSafeFileTemporary(const QString& fileName);

// Puts back the old files of every set whose commit a crash interrupted in folder, and removes
// files of the program's own naming that a process no longer running left there. Never fails:
// what cannot be done now is left for the next time.
void recoverFolder(const QString& folder);

namespace safefile_testing {
// Called before each step that changes the file system during a write (creating a file beside
// its target, writing a journal, keeping an old file, renaming, removing); step counts from 1
// per write. Returning true makes that step fail as with an input/output error. Tests only.
using StepHook = bool (*)(int step);
void setStepHook(StepHook hook);
// Names the files of this process's writes as a process of that number would (0: its own), as a
// writer in another process namespace or on another machine does. Tests only.
void setNameProcessId(qint64 pid);
} // namespace safefile_testing

} // namespace platform
