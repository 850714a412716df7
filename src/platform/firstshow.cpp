/*
 * Defers a build step until a widget's first Show event through a one-shot event filter owned by
 * the widget. If the widget is already visible, the step runs at once.
 */
#include "platform/firstshow.h"

#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

class FirstShow : public QObject {
public:
    FirstShow(QWidget* widget, std::function<void()> build) : QObject(widget), m_build(std::move(build))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter is removed and the handler moved out before build() runs, so a build that
        // shows the widget again cannot run it twice.
        if (event->type() == QEvent::Show && m_build) {
            watched->removeEventFilter(this);
            const std::function<void()> build = std::move(m_build);
            m_build = nullptr;
            deleteLater();
            build();
        }
        // Returning false lets the Show event go on to the widget.
        return false;
    }

private:
    std::function<void()> m_build;
};

} // namespace

void whenFirstShown(QWidget* widget, std::function<void()> build)
{
    if (widget->isVisible())
        build();
    else
        new FirstShow(widget, std::move(build));
}

} // namespace platform
