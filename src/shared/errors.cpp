/*
 * Builds the user messages of the error types declared in errors.h and hands each to KontavoError,
 * which keeps it both as the QString returned by message() and, converted with toStdString, as the
 * std::runtime_error text. The file, I/O, INI and grid errors share withReason, which puts an
 * optional reason on a second line. DamagedFileError does not use it and always joins file name
 * and description on one line.
 */
#include "shared/errors.h"

namespace shared {

// what() gets the UTF-8 bytes from toStdString, while message() returns the QString exactly as it
// was passed.
KontavoError::KontavoError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

ConversionError::ConversionError(const QString& text, Kind kind)
    : KontavoError((kind == Integer ? QStringLiteral("'%1' ist kein gültiger Integerwert")
                                    : QStringLiteral("'%1' ist kein gültiger Gleitkommawert"))
                       .arg(text)) {}

namespace {
QString withReason(const QString& message, const QString& reason)
{
    // An empty reason leaves the message unchanged, so no trailing carriage return appears.
    // Otherwise a carriage return separates message and reason.
    return reason.isEmpty() ? message : message + QLatin1Char('\r') + reason;
}
} // namespace

FileOpenError::FileOpenError(const QString& fileName, const QString& reason)
    : KontavoError(withReason(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden.").arg(fileName), reason)),
      m_fileName(fileName), m_reason(reason) {}

InOutError::InOutError(const QString& fileName, const QString& reason)
    : KontavoError(withReason(QStringLiteral("Ein-/Ausgabefehler bei der Datei \"%1\".").arg(fileName), reason)),
      m_fileName(fileName), m_reason(reason) {}

DamagedFileError::DamagedFileError(const QString& fileName, const QString& how)
    : KontavoError(QStringLiteral("Die Datei \"%1\" ist beschädigt: %2").arg(fileName, how)) {}

IniWriteError::IniWriteError(const QString& fileName, const QString& reason)
    : KontavoError(withReason(QStringLiteral("In %1 kann nicht geschrieben werden").arg(fileName), reason)) {}

namespace {
QString gridFileMessage(GridFileError::Kind kind, const QString& fileName)
{
    switch (kind) {
    case GridFileError::CannotCreate: return QStringLiteral("Cannot Create ") + fileName;
    case GridFileError::CannotOpen: return QStringLiteral("Cannot open file ") + fileName;
    // NoData breaks out of the switch, so it shares the final return with any Kind value outside
    // the enum.
    case GridFileError::NoData: break;
    }
    return QStringLiteral("File contains no data or corrupt file ") + fileName;
}
} // namespace

GridFileError::GridFileError(Kind kind, const QString& fileName, const QString& reason)
    : KontavoError(withReason(gridFileMessage(kind, fileName), reason)), m_kind(kind) {}

} // namespace shared
