#pragma once
// Opening files for reading that may come from anywhere (a copied or crafted folder): only regular
// files are read, since a pipe or a device in place of a file makes a read wait or never end, and
// only up to a size far above anything the program writes. A refused file raises FileOpenError
// with a German reason on its second line.
#include <QByteArray>
#include <QString>

class QFile;

namespace platform {

// Far above any invoice (20,000 line items take about 2 MB), and low enough that reading stays
// within the memory of any machine.
constexpr qint64 kMaxReadBytes = qint64(256) * 1024 * 1024;

// Opens file (not open yet, any file name set is replaced) on path for reading. Symbolic links are
// followed; what they lead to must be a regular file too.
void openRegularFile(QFile& file, const QString& path, qint64 maxBytes = kMaxReadBytes);
// The whole file; raises InOutError when reading fails part-way.
QByteArray readRegularFile(const QString& path, qint64 maxBytes = kMaxReadBytes);
// The rest of a file that openRegularFile() opened, the same way.
QByteArray readOpenFile(QFile& file, const QString& path, qint64 maxBytes = kMaxReadBytes);

// The reason why path cannot be read as a regular file of at most maxBytes, or an empty text.
QString unreadableReason(const QString& path, qint64 maxBytes = kMaxReadBytes);

} // namespace platform
