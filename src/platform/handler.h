#pragma once
// The one boundary at which errors of a handler are caught: every handler runs through
// runHandler(), which shows the error's German message in a message box. No exception crosses
// Qt's own code.
#include <QObject>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// Shows the message of the error currently being handled.
void reportCurrentException() noexcept;

// While the windows are being destroyed no handler runs: destroying a window moves the focus and
// hides controls, and a handler reached that way would work on a half-destroyed window.
void setHandlersSuspended(bool suspended);
bool handlersSuspended();

template <class F>
void runHandler(F&& f) noexcept
{
    if (handlersSuspended())
        return;
    try {
        std::forward<F>(f)();
    } catch (...) {
        reportCurrentException();
    }
}

// Connects a signal to a handler (a member function or any callable) through runHandler().
// A handler that takes no arguments ignores the signal's arguments.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](auto&&... args) {
        runHandler([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                if constexpr (std::is_invocable_v<Handler, Receiver*>)
                    (receiver->*handler)();
                else
                    (receiver->*handler)(args...);
            } else {
                (void)receiver;
                if constexpr (std::is_invocable_v<Handler>)
                    handler();
                else
                    handler(args...);
            }
        });
    });
}

} // namespace platform
