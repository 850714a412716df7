#include "platform/toolselector.h"

#include <QMenu>

namespace platform {

ToolSelector::ToolSelector(const QString& caption, const QStringList& items, bool splitButton, QWidget* parent)
    : QToolButton(parent), m_items(items)
{
    setText(caption);
    auto* menu = new QMenu(this);
    for (int i = 0; i < items.size(); ++i) {
        QAction* action = menu->addAction(items[i].isEmpty() ? QStringLiteral(" ") : items[i]);
        connect(action, &QAction::triggered, this, [this, i] { choose(i); });
    }
    setMenu(menu);
    setPopupMode(splitButton ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void ToolSelector::choose(int index)
{
    if (index >= 0 && index < m_items.size())
        emit selected(index);
}

} // namespace platform
