#pragma once
// A tool selector: a tool button with a drop-down list of items. Choosing an item raises
// selected(index); pressing the button itself raises clicked(). No item stays selected.
#include <QStringList>
#include <QToolButton>

namespace platform {

class ToolSelector : public QToolButton {
    Q_OBJECT
public:
    // With splitButton the button and its arrow act apart (the button raises clicked(), the arrow
    // opens the list); otherwise a press opens the list.
    explicit ToolSelector(const QString& caption, const QStringList& items, bool splitButton = false,
                          QWidget* parent = nullptr);

    QStringList items() const { return m_items; }
    // Chooses an item as the user does (an index outside the items does nothing).
    void choose(int index);

signals:
    void selected(int index);

private:
    QStringList m_items;
};

} // namespace platform
