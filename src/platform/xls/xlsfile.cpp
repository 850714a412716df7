/*
 * Writes and reads whole .xls files. Writing wraps the BIFF stream in a compound file holding a
 * single "Workbook" stream and hands the bytes to the safe file writer. Reading checks that the
 * path exists, is a regular file and is within kMaxFileSize before reading, then parses the bytes
 * and rethrows any XlsError with the file's name.
 */
#include "platform/xls/xlsfile.h"

#include "platform/errors.h"
#include "platform/safefile.h"
#include "platform/xls/biff.h"
#include "platform/xls/compoundfile.h"
#include "platform/xls/xlserror.h"

#include <QFile>
#include <QFileInfo>

namespace platform::xls {

QByteArray workbookFileBytes(const Workbook& workbook)
{
    return writeCompoundFile({{QStringLiteral("Workbook"), writeWorkbookStream(workbook)}});
}

Workbook parseWorkbookFile(const QByteArray& bytes)
{
    const CompoundFileReader file(bytes);
    // "Workbook" is tried first, so a file holding both streams is read from "Workbook".
    if (file.hasStream(QStringLiteral("Workbook")))
        return readWorkbookStream(file.stream(QStringLiteral("Workbook")));
    if (file.hasStream(QStringLiteral("Book")))
        return readWorkbookStream(file.stream(QStringLiteral("Book")));
    throw XlsError(XlsError::NoWorkbook);
}

void writeWorkbookFile(const QString& path, const Workbook& workbook)
{
    writeFileSafely(path, workbookFileBytes(workbook));
}

Workbook readWorkbookFile(const QString& path)
{
    const QFileInfo info(path);
    // A missing path is a FileOpenError, not an XlsError.
    if (!info.exists())
        throw FileOpenError(path);
    if (!info.isFile())
        throw XlsError(XlsError::NotAFile, path);
    if (info.size() > kMaxFileSize)
        throw XlsError(XlsError::FileTooLarge, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileOpenError(path);
    // Reading one byte beyond the limit catches a file that grew after the size check.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw InOutError(path);
    if (bytes.size() > kMaxFileSize)
        throw XlsError(XlsError::FileTooLarge, path);
    // Only XlsError is rethrown, with its kind kept and the path added; other exceptions pass
    // through unchanged.
    try {
        return parseWorkbookFile(bytes);
    } catch (const XlsError& e) {
        throw XlsError(e.kind(), path);
    }
}

} // namespace platform::xls
