#include "platform/handler.h"

#include "platform/dialogs.h"
#include "platform/errors.h"

namespace platform {

void reportCurrentException() noexcept
{
    try {
        throw;
    } catch (const KontavoError& e) {
        try { MessageBox::show(e.message()); } catch (...) {}
    } catch (const std::exception& e) {
        try { MessageBox::show(QString::fromLocal8Bit(e.what())); } catch (...) {}
    } catch (...) {
        try { MessageBox::show(QStringLiteral("Unbekannter Fehler")); } catch (...) {}
    }
}

} // namespace platform
