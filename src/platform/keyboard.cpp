#include "platform/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

void collect(QLayout* layout, std::vector<QWidget*>& out);

// A control that takes the focus is one stop; a panel without focus of its own is walked through.
void collectWidget(QWidget* widget, std::vector<QWidget*>& out)
{
    if (widget->focusPolicy() & Qt::TabFocus) {
        out.push_back(widget);
        return;
    }
    if (widget->layout())
        collect(widget->layout(), out);
}

void collectItem(QLayoutItem* item, std::vector<QWidget*>& out)
{
    if (!item)
        return;
    if (QWidget* widget = item->widget())
        collectWidget(widget, out);
    else if (QLayout* inner = item->layout())
        collect(inner, out);
}

void collect(QLayout* layout, std::vector<QWidget*>& out)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        std::vector<QLayoutItem*> seen;
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int col = 0; col < grid->columnCount(); ++col) {
                QLayoutItem* item = grid->itemAtPosition(row, col);
                if (!item || std::find(seen.begin(), seen.end(), item) != seen.end())
                    continue;
                seen.push_back(item);
                collectItem(item, out);
            }
        return;
    }
    for (int i = 0; i < layout->count(); ++i)
        collectItem(layout->itemAt(i), out);
}

} // namespace

void setTabOrderByLayout(QWidget* container)
{
    if (!container || !container->layout())
        return;
    std::vector<QWidget*> order;
    collect(container->layout(), order);
    for (size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

namespace {
class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (!button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        // A dialog presses its focused push button on Enter by itself when the button is a
        // default one (and must keep doing so: taking the key from it there breaks the modal
        // window the button opens); a button that is none (so that Enter in a field presses
        // nothing) is pressed here, as everywhere else.
        auto* push = qobject_cast<QPushButton*>(button);
        if (qobject_cast<QDialog*>(button->window()) && push && (push->autoDefault() || push->isDefault()))
            return false;
        // Pressed once the key has been handled: a button that opens a modal window must not
        // run its event loop in the middle of the key's delivery.
        QTimer::singleShot(0, button, [button] {
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
        return true;
    }
};
} // namespace

void installEnterPressesButtons()
{
    static EnterPressesButtons* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new EnterPressesButtons(qApp);
    qApp->installEventFilter(filter);
}

} // namespace platform
