#pragma once
// Tool-bar selectors: a button with a drop-down list of items (ToolSelector), and a colour
// selector with "Automatic", a palette of colours and "More Colors..." (ColorSelector). Choosing an
// item, by the mouse or by choose(), raises selected(index); no item stays selected.
#include <QColor>
#include <QStringList>
#include <QToolButton>
#include <QVector>

class QMenu;

namespace platform {

class ToolSelector : public QToolButton {
    Q_OBJECT
public:
    // A split button: the face raises clicked(), the arrow opens the items.
    explicit ToolSelector(QWidget* parent = nullptr);
    // With a caption and its items; with splitButton the face and the arrow act apart, otherwise a
    // press opens the items.
    ToolSelector(const QString& caption, const QStringList& items, bool splitButton = false,
                 QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const { return m_items; }
    // Chooses an item as the user does; an index outside the items does nothing.
    void choose(int index);

signals:
    void selected(int index);

private:
    QStringList m_items;
    QMenu* m_menu;
};

class ColorSelector : public QToolButton {
    Q_OBJECT
public:
    explicit ColorSelector(QWidget* parent = nullptr);

    // The palette: item 0 "Automatic", items 1 to n these colours, item n + 1 "More Colors...".
    void setColors(const QVector<QColor>& colors);
    int moreColorsItem() const { return m_colors.size() + 1; }
    // The selector's colour; invalid stands for "Automatic".
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Chooses an item as the user would: items 0 to n set the colour, then selected is raised
    // (for "More Colors..." the handler sets the colour).
    void choose(int index);

signals:
    void selected(int index);

private:
    void rebuildMenu();
    QVector<QColor> m_colors;
    QColor m_color;
    QMenu* m_menu;
    bool m_menuStale = false;
};

} // namespace platform
