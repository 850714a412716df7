#include "platform/programlock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ProgramLock::ProgramLock(const QString& folder) : m_path(QDir(folder).filePath(fileName()))
{
    const QByteArray native = QFile::encodeName(m_path);
    // Never through a link, never a pipe or device: O_NOFOLLOW and a regular-file check.
    m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (m_fd < 0)
        return;
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    int rc;
    do
        rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_state = State::Held;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
    ::close(m_fd);
    m_fd = -1;
}

ProgramLock::~ProgramLock()
{
    // Closing gives the lock up; the file stays, so that a start never races a removal.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform
