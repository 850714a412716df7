#include "shared/errors.h"

namespace shared {

KontavoError::KontavoError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

ConversionError::ConversionError(const QString& text, Kind kind)
    : KontavoError((kind == Integer ? QStringLiteral("'%1' ist kein gültiger Integerwert")
                                    : QStringLiteral("'%1' ist kein gültiger Gleitkommawert"))
                       .arg(text)) {}

FileOpenError::FileOpenError(const QString& fileName)
    : KontavoError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden.").arg(fileName)) {}

InOutError::InOutError(const QString& fileName)
    : KontavoError(QStringLiteral("Ein-/Ausgabefehler bei der Datei \"%1\".").arg(fileName)) {}

IniWriteError::IniWriteError(const QString& fileName)
    : KontavoError(QStringLiteral("In %1 kann nicht geschrieben werden").arg(fileName)) {}

namespace {
QString gridFileMessage(GridFileError::Kind kind, const QString& fileName)
{
    switch (kind) {
    case GridFileError::CannotCreate: return QStringLiteral("Cannot Create ") + fileName;
    case GridFileError::CannotOpen: return QStringLiteral("Cannot open file ") + fileName;
    case GridFileError::NoData: break;
    }
    return QStringLiteral("File contains no data or corrupt file ") + fileName;
}
} // namespace

GridFileError::GridFileError(Kind kind, const QString& fileName)
    : KontavoError(gridFileMessage(kind, fileName)), m_kind(kind) {}

} // namespace shared
