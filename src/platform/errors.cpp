/*
 * Builds each error's German message from its one argument. The QString is kept in m_message, and
 * runtime_error gets the same text converted to std::string for what().
 */
#include "platform/errors.h"

namespace platform {

KontavoError::KontavoError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

ConversionError::ConversionError(const QString& text)
    : KontavoError(QStringLiteral("'%1' ist kein gültiger Zahlenwert").arg(text)) {}

FileOpenError::FileOpenError(const QString& fileName)
    : KontavoError(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden.").arg(fileName)) {}

InOutError::InOutError(const QString& fileName)
    : KontavoError(QStringLiteral("Ein-/Ausgabefehler bei der Datei \"%1\".").arg(fileName)) {}

IniWriteError::IniWriteError(const QString& fileName)
    : KontavoError(QStringLiteral("In %1 kann nicht geschrieben werden").arg(fileName)) {}

} // namespace platform
