#include "platform/events.h"

#include "platform/handler.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPalette>
#include <QWidget>

namespace platform {

namespace {
// A drop-down list, a context menu or another window taking the focus for a moment is no
// entering or leaving of the control.
bool isPassingFocusChange(QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

class EventHook : public QObject {
public:
    EventHook(QObject* parent, QEvent::Type type, std::function<void()> handler)
        : QObject(parent), m_type(type), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type && watched == parent() && !isPassingFocusChange(event))
            runHandler(m_handler);
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_handler;
};

void hook(QWidget* widget, QEvent::Type type, std::function<void()> handler)
{
    widget->installEventFilter(new EventHook(widget, type, std::move(handler)));
}
} // namespace

void onEnter(QWidget* widget, std::function<void()> handler) { hook(widget, QEvent::FocusIn, std::move(handler)); }
void onExit(QWidget* widget, std::function<void()> handler) { hook(widget, QEvent::FocusOut, std::move(handler)); }
void onDoubleClick(QWidget* widget, std::function<void()> handler)
{
    hook(widget, QEvent::MouseButtonDblClick, std::move(handler));
}

QColor backgroundColor(const QWidget* widget) { return widget->palette().color(QPalette::Base); }

void setBackgroundColor(QWidget* widget, const QColor& color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::Button, color);
    widget->setPalette(p);
}

void setFocusColor(QWidget* widget, const QColor& color)
{
    setBackgroundColor(widget, Qt::white);
    onEnter(widget, [widget, color] { setBackgroundColor(widget, color); });
    onExit(widget, [widget] { setBackgroundColor(widget, Qt::white); });
}

} // namespace platform
