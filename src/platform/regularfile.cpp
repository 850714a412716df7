/*
 * Checks that a path names a regular file no larger than a limit, opens it and reads it whole.
 * unreadableReason looks at the path with stat, and openRegularFile calls it. openRegularFile then
 * opens the file without blocking, checks the opened descriptor again and hands it to a QFile.
 * readOpenFile reads that QFile in blocks up to the limit. The German texts built here become the
 * reason given with FileOpenError.
 */
#include "platform/regularfile.h"

#include "platform/errors.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("An ihrer Stelle steht ein Ordner.");
    return QStringLiteral("Es ist keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder ein Socket.");
}

QString megabytes(qint64 bytes) { return QLocale().toString(double(bytes) / (1024.0 * 1024.0), 'f', 0); }

QString tooLarge(qint64 size, qint64 maxBytes)
{
    return QStringLiteral("Sie ist mit %1 MB größer als die %2 MB, die eine Datei dieses Programms höchstens hat.")
        .arg(megabytes(size), megabytes(maxBytes));
}

QString openReason(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Es fehlt die Berechtigung zum Lesen.");
    case ELOOP:
        return QStringLiteral("Der Pfad enthält zu viele Verknüpfungen.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    default:
        return QString();
    }
}

} // namespace

QString unreadableReason(const QString& path, qint64 maxBytes)
{
    struct stat st;
    // A stat failure that has no text of its own, such as a missing file, gives an empty reason,
    // so openRegularFile goes on to open(), where the failure is raised.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return openReason(errno);
    if (!S_ISREG(st.st_mode))
        return notRegular(st.st_mode);
    if (st.st_size > maxBytes)
        return tooLarge(st.st_size, maxBytes);
    return QString();
}

void openRegularFile(QFile& file, const QString& path, qint64 maxBytes)
{
    // Looked at before opening, so that no device is opened at all; then checked again on what
    // was opened (without waiting for a writer, should a pipe have been put there meanwhile).
    const QString reason = unreadableReason(path, maxBytes);
    if (!reason.isEmpty())
        throw FileOpenError(path, reason);
    // O_NONBLOCK makes open() return at once, without waiting for a writer, should a pipe have
    // taken the file's place meanwhile. O_NOCTTY keeps a terminal from becoming the controlling
    // one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw FileOpenError(path, openReason(errno));
    struct stat st;
    QString late;
    if (::fstat(fd, &st) != 0)
        late = openReason(errno);
    else if (!S_ISREG(st.st_mode))
        late = notRegular(st.st_mode);
    else if (st.st_size > maxBytes)
        late = tooLarge(st.st_size, maxBytes);
    // Setting the status flags to 0 clears O_NONBLOCK again, so that reads of the regular file
    // behave normally.
    if (!late.isEmpty() || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        throw FileOpenError(path, late);
    }
    file.setFileName(QString());
    // With AutoCloseHandle the QFile owns the descriptor once open succeeds; on failure it is
    // closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileOpenError(path);
    }
}

QByteArray readRegularFile(const QString& path, qint64 maxBytes)
{
    QFile file;
    openRegularFile(file, path, maxBytes);
    return readOpenFile(file, path, maxBytes);
}

QByteArray readOpenFile(QFile& file, const QString& path, qint64 maxBytes)
{
    // Read to the limit and one byte beyond: a file that grew meanwhile is refused, not cut.
    QByteArray bytes;
    constexpr qsizetype kBlock = 64 * 1024;
    const qint64 expected = file.size();
    // Room for the whole file plus one more block, since the loop may read one block beyond the
    // limit before refusing.
    bytes.reserve(qsizetype(std::min(expected, maxBytes)) + kBlock);
    for (;;) {
        const qsizetype old = bytes.size();
        bytes.resize(old + kBlock);
        const qint64 n = file.read(bytes.data() + old, kBlock);
        bytes.resize(old + qsizetype(std::max<qint64>(n, 0)));
        if (n < 0)
            throw InOutError(path);
        if (n == 0)
            break;
        // Example: with a limit of 16 MB, a file of exactly 16 MB passes, since only a size above
        // the limit is refused; one byte more arrives in a further block and is refused.
        if (bytes.size() > maxBytes)
            throw FileOpenError(path, tooLarge(bytes.size(), maxBytes));
    }
    return bytes;
}

} // namespace platform
