#pragma once
// Whole .xls files: a workbook written as a compound file holding its BIFF8 "Workbook" stream,
// and read back from BIFF8 ("Workbook") or BIFF5/7 ("Book") files.
#include "platform/xls/workbook.h"

#include <QByteArray>
#include <QString>

namespace platform::xls {

// Files larger than this are refused unread.
inline constexpr qint64 kMaxFileSize = 200LL * 1024 * 1024;

QByteArray workbookFileBytes(const Workbook& workbook);
// Raises XlsError without a file name.
Workbook parseWorkbookFile(const QByteArray& bytes);

// Writes the file through the safe file writer: a failure leaves an existing file untouched.
void writeWorkbookFile(const QString& path, const Workbook& workbook);
// Raises FileOpenError when the file cannot be opened, XlsError naming the file when it is no
// readable .xls file.
Workbook readWorkbookFile(const QString& path);

} // namespace platform::xls
