/*
 * Holds the flag that runHandler() checks before each handler, and shows the exception being
 * handled in a message box, with its text picked by the exception's type.
 */
#include "platform/handler.h"

#include "platform/dialogs.h"
#include "platform/errors.h"

#include <new>

namespace platform {

namespace {
bool g_handlersSuspended = false;
}

void setHandlersSuspended(bool suspended) { g_handlersSuspended = suspended; }
bool handlersSuspended() { return g_handlersSuspended; }

void reportCurrentException() noexcept
{
    try {
        // Rethrows the active exception to sort it by type, so this must run inside a catch block;
        // otherwise std::terminate runs.
        throw;
    } catch (const KontavoError& e) {
        try { MessageBox::show(e.message()); } catch (...) {}
    } catch (const std::bad_alloc&) {
        // Never the library's English text: the operation needed more memory than there is.
        try { MessageBox::show(QStringLiteral("Für diesen Vorgang reicht der Arbeitsspeicher nicht aus. Er wurde abgebrochen.")); } catch (...) {}
    } catch (const std::exception& e) {
        try { MessageBox::show(QString::fromLocal8Bit(e.what())); } catch (...) {}
    } catch (...) {
        try { MessageBox::show(QStringLiteral("Unbekannter Fehler")); } catch (...) {}
    }
}

} // namespace platform
