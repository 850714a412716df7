/*
 * Builds two tool-bar selectors, each a QToolButton with a menu it owns. ToolSelector fills its
 * menu with one action per item, and each action sends its position to choose. ColorSelector puts
 * a single widget panel of buttons in its menu instead. The panel is rebuilt when the menu is
 * about to open, but only if setColors has marked it stale since the last build. In both classes
 * choose checks the index before selected(index) is raised, so a menu pick and a call from code
 * arrive the same way.
 */
#include "platform/toolselector.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QWidgetAction>

namespace platform {

ToolSelector::ToolSelector(QWidget* parent) : QToolButton(parent), m_menu(new QMenu(this))
{
    setPopupMode(QToolButton::MenuButtonPopup);
    setMenu(m_menu);
}

ToolSelector::ToolSelector(const QString& caption, const QStringList& items, bool splitButton, QWidget* parent)
    : ToolSelector(parent)
{
    setText(caption);
    setItems(items);
    setPopupMode(splitButton ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void ToolSelector::setItems(const QStringList& items)
{
    m_items = items;
    m_menu->clear();
    for (int i = 0; i < items.size(); ++i) {
        // An empty item gets a single space as its text. The index bound below stays its position
        // in m_items either way.
        QAction* action = m_menu->addAction(items[i].isEmpty() ? QStringLiteral(" ") : items[i]);
        // i is captured by value, so each action reports its own position. clear() above has
        // already removed the actions of the previous list.
        connect(action, &QAction::triggered, this, [this, i] { choose(i); });
    }
}

void ToolSelector::choose(int index)
{
    if (index >= 0 && index < m_items.size())
        emit selected(index);
}

ColorSelector::ColorSelector(QWidget* parent) : QToolButton(parent), m_menu(new QMenu(this))
{
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    // The swatch icon exists from the start, before any colour is chosen.
    setColor(Qt::black);
    // The palette panel is built when the menu first opens after a change of the colours.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        // m_menuStale starts false, so until setColors is called the menu opens empty.
        if (m_menuStale)
            rebuildMenu();
    });
}

void ColorSelector::setColors(const QVector<QColor>& colors)
{
    m_colors = colors;
    m_menuStale = true;
}

void ColorSelector::setColor(const QColor& color)
{
    m_color = color;
    // The swatch is a 16 by 16 transparent pixmap with a gray-edged square inside. An invalid
    // colour ("Automatic") is drawn as a hatched white square.
    QPixmap swatch(16, 16);
    swatch.fill(Qt::transparent);
    QPainter p(&swatch);
    p.setPen(Qt::gray);
    p.setBrush(color.isValid() ? QBrush(color) : QBrush(Qt::white, Qt::BDiagPattern));
    p.drawRect(1, 1, 13, 13);
    p.end();
    setIcon(QIcon(swatch));
}

void ColorSelector::choose(int index)
{
    // Valid indices run from 0 to n + 1. "More Colors..." (n + 1) leaves the colour unchanged but
    // still raises selected.
    if (index < 0 || index > moreColorsItem())
        return;
    if (index == 0)
        setColor(QColor());
    else if (index <= m_colors.size())
        setColor(m_colors[index - 1]);
    emit selected(index);
}

void ColorSelector::rebuildMenu()
{
    m_menuStale = false;
    m_menu->clear();
    auto* panel = new QWidget(m_menu);
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    // Colours take rows from 1 onward, and "More Colors..." goes on the row below them. With 10
    // colours they fill rows 1 and 2, and "More" lands on row 2 + 9 / 8 = 3. With none, (0 - 1) /
    // 8 truncates to 0, so "More" lands on row 2.
    const int columns = 8;
    auto* automatic = new QPushButton(QStringLiteral("Automatic"), panel);
    grid->addWidget(automatic, 0, 0, 1, columns);
    // A click inside the panel triggers no menu action, so the menu is closed by hand before the
    // choice.
    connect(automatic, &QPushButton::clicked, this, [this] { m_menu->close(); choose(0); });
    for (int i = 0; i < m_colors.size(); ++i) {
        auto* cell = new QToolButton(panel);
        const QColor c = m_colors[i];
        cell->setFixedSize(18, 18);
        cell->setAutoRaise(true);
        cell->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }").arg(c.name()));
        cell->setToolTip(QStringLiteral("RGB(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()));
        grid->addWidget(cell, 1 + i / columns, i % columns);
        // i + 1, because item 0 is "Automatic".
        connect(cell, &QToolButton::clicked, this, [this, i] { m_menu->close(); choose(i + 1); });
    }
    auto* more = new QPushButton(QStringLiteral("More Colors..."), panel);
    grid->addWidget(more, 2 + (m_colors.size() - 1) / columns, 0, 1, columns);
    connect(more, &QPushButton::clicked, this, [this] { m_menu->close(); choose(moreColorsItem()); });
    auto* action = new QWidgetAction(m_menu);
    action->setDefaultWidget(panel);
    m_menu->addAction(action);
}

} // namespace platform
