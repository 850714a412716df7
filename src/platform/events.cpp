#include "platform/events.h"

#include "platform/handler.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPalette>
#include <QWidget>

#include <vector>

namespace platform {

namespace {
// Enter and exit handlers of one control. A drop-down list, a context menu or another window that
// takes the focus for a moment is no leaving of the control, and getting the focus back from it is
// no entering: such a focus change is "parked" and the handlers stay quiet until the focus really
// moves on. It may move on without the control hearing of it: while the other window is active the
// program (or the window coming back) gives the focus to another control of this window. That is
// the leaving.
class FocusHooks : public QObject {
public:
    explicit FocusHooks(QWidget* widget) : QObject(widget)
    {
        widget->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            auto* control = static_cast<QWidget*>(parent());
            if (m_parked && now && now != control && now->window() == control->window())
                leave();
        });
    }

    static FocusHooks* of(QWidget* widget)
    {
        for (QObject* child : widget->children())
            if (auto* hooks = dynamic_cast<FocusHooks*>(child))
                return hooks;
        return new FocusHooks(widget);
    }

    std::vector<std::function<void()>> enter;
    std::vector<std::function<void()>> exit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent())
            return false;
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
                m_parked = true;
                return false;
            }
            leave();
        } else if (event->type() == QEvent::FocusIn) {
            if (m_parked) {
                m_parked = false;
                return false;
            }
            for (const auto& handler : enter)
                runHandler(handler);
        }
        return false;
    }

private:
    void leave()
    {
        m_parked = false;
        for (const auto& handler : exit)
            runHandler(handler);
    }

    bool m_parked = false;
};

class EventHook : public QObject {
public:
    EventHook(QObject* parent, QEvent::Type type, std::function<void()> handler)
        : QObject(parent), m_type(type), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type && watched == parent())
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

void onEnter(QWidget* widget, std::function<void()> handler) { FocusHooks::of(widget)->enter.push_back(std::move(handler)); }
void onExit(QWidget* widget, std::function<void()> handler) { FocusHooks::of(widget)->exit.push_back(std::move(handler)); }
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

void setFocusColor(QWidget* widget, const QColor& color, const QColor& normal)
{
    setBackgroundColor(widget, normal);
    onEnter(widget, [widget, color] { setBackgroundColor(widget, color); });
    onExit(widget, [widget, normal] { setBackgroundColor(widget, normal); });
}

} // namespace platform
