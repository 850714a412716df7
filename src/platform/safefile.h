#pragma once
// Files written whole and safely: the bytes go to a file beside the target (".<name>.~<random>"
// in the target's folder), every write, flush, sync and close is checked, and only then is the
// file renamed over the target. A failure leaves the old target untouched, removes the file
// beside it and raises FileOpenError (cannot create) or InOutError (write failed) naming the
// target. The rename replaces a symbolic link itself, never the file it points to.
#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

namespace platform {

// Writes bytes as the whole new content of path.
void writeFileSafely(const QString& path, const QByteArray& bytes);

// A file written piece by piece (a PDF writer, a long export) and put in place by commit().
// Without commit() (an error, a cancelled export) the target stays as it was and nothing is left.
class SafeFile {
public:
    explicit SafeFile(const QString& target);
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    const QString& target() const { return m_target; }
    // The open device to write to. Writes are buffered; a failed write is remembered and
    // reported by commit().
    QIODevice* device();
    // Writes out, syncs and closes the file beside the target without renaming it yet.
    void finish();
    // finish() and rename over the target. Throws on any failure.
    void commit();
    // Drops the file beside the target.
    void discard();

    // The name of the file beside the target (tests).
    QString tempPath() const;

private:
    friend class SafeFileSet;
    void rename();

    class Device;
    QString m_target;
    std::unique_ptr<Device> m_device;
    bool m_finished = false;
    bool m_placed = false;
};

// Several files that belong together (the invoice file set): every file is written and synced
// beside its target first; only when all are written are they renamed into place, in the order
// added.
class SafeFileSet {
public:
    SafeFileSet();
    ~SafeFileSet();
    SafeFileSet(const SafeFileSet&) = delete;
    SafeFileSet& operator=(const SafeFileSet&) = delete;

    void add(const QString& path, const QByteArray& bytes);
    void commit();

private:
    std::vector<std::unique_ptr<SafeFile>> m_files;
};

// The prefix and marker of the program's own files beside a target: "." + name + ".~".
bool isSafeFileTemporary(const QString& fileName);

} // namespace platform
