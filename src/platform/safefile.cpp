#include "platform/safefile.h"

#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr qint64 kBufferSize = 64 * 1024;

QByteArray nativeName(const QString& path) { return QFile::encodeName(path); }

// Writes all bytes to fd, retrying short writes and interrupted calls.
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

// A buffered write-only device over a file descriptor that remembers the first failure.
class SafeFile::Device : public QIODevice {
public:
    Device(QString path, int fd) : m_path(std::move(path)), m_fd(fd)
    {
        m_buffer.reserve(kBufferSize);
        QIODevice::open(QIODevice::WriteOnly);
    }
    ~Device() override { closeFd(); }

    const QString& path() const { return m_path; }
    bool failed() const { return m_failed; }
    bool isSequential() const override { return true; }

    // Flushes, syncs and closes; false when anything failed now or before.
    bool finish()
    {
        flushBuffer();
        if (!m_failed && ::fsync(m_fd) != 0)
            m_failed = true;
        if (::close(m_fd) != 0)
            m_failed = true;
        m_fd = -1;
        QIODevice::close();
        return !m_failed;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failed || m_fd < 0)
            return -1;
        if (m_buffer.size() + size > kBufferSize) {
            flushBuffer();
            if (size >= kBufferSize) {
                if (!m_failed && !writeAll(m_fd, data, size))
                    m_failed = true;
                return m_failed ? -1 : size;
            }
        }
        m_buffer.append(data, size);
        return m_failed ? -1 : size;
    }

private:
    void flushBuffer()
    {
        if (!m_failed && !m_buffer.isEmpty() && !writeAll(m_fd, m_buffer.constData(), m_buffer.size()))
            m_failed = true;
        m_buffer.clear();
    }
    void closeFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    QString m_path;
    int m_fd;
    QByteArray m_buffer;
    bool m_failed = false;
};

bool isSafeFileTemporary(const QString& fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.contains(QStringLiteral(".~"));
}

SafeFile::SafeFile(const QString& target) : m_target(target)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (info.fileName().isEmpty() || info.isDir() || !QFileInfo(folder).isDir())
        throw FileOpenError(target);
    // An existing target that is no regular file (a folder, a FIFO, a device) is not replaced.
    struct stat st;
    if (::lstat(nativeName(info.absoluteFilePath()).constData(), &st) == 0 && !S_ISREG(st.st_mode) &&
        !S_ISLNK(st.st_mode))
        throw FileOpenError(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString temp = QDir(folder).filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".~") +
                                                   QString::number(QRandomGenerator::global()->generate(), 36));
        const int fd = ::open(nativeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_device = std::make_unique<Device>(temp, fd);
            // A file that is replaced keeps its permissions.
            if (::stat(nativeName(info.absoluteFilePath()).constData(), &st) == 0 && S_ISREG(st.st_mode))
                ::fchmod(fd, st.st_mode & 07777);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    throw FileOpenError(target);
}

SafeFile::~SafeFile()
{
    if (!m_placed)
        discard();
}

QIODevice* SafeFile::device() { return m_device.get(); }

QString SafeFile::tempPath() const { return m_device ? m_device->path() : QString(); }

void SafeFile::finish()
{
    if (m_finished)
        return;
    if (!m_device || !m_device->finish()) {
        discard();
        throw InOutError(m_target);
    }
    m_finished = true;
}

void SafeFile::rename()
{
    if (std::rename(nativeName(m_device->path()).constData(), nativeName(m_target).constData()) != 0) {
        discard();
        throw InOutError(m_target);
    }
    m_placed = true;
    syncFolder(QFileInfo(m_target).absolutePath());
}

void SafeFile::commit()
{
    finish();
    rename();
}

void SafeFile::discard()
{
    if (!m_device || m_placed)
        return;
    const QString temp = m_device->path();
    m_device.reset();
    ::unlink(nativeName(temp).constData());
}

void writeFileSafely(const QString& path, const QByteArray& bytes)
{
    SafeFile file(path);
    if (file.device()->write(bytes) != bytes.size()) {
        file.discard();
        throw InOutError(path);
    }
    file.commit();
}

SafeFileSet::SafeFileSet() = default;
SafeFileSet::~SafeFileSet() = default;

void SafeFileSet::add(const QString& path, const QByteArray& bytes)
{
    auto file = std::make_unique<SafeFile>(path);
    if (file->device()->write(bytes) != bytes.size()) {
        file->discard();
        throw InOutError(path);
    }
    file->finish();
    m_files.push_back(std::move(file));
}

void SafeFileSet::commit()
{
    for (auto& file : m_files)
        file->rename();
}

} // namespace platform
