#pragma once
// A colour selector: a drop-down of 42 entries, entry 0 "Automatic" (black), entries 1 to 40 the
// program's fixed colours, entry 41 the more-colours entry whose caption the owner gives
// ("Andere Farben", "More Colors..."). Choosing entry 0 to 40 makes that colour the selector's
// colour before selected() is raised; the more-colours entry leaves the colour to the owner (it
// opens a colour dialog and calls setColor()). The selector shows its colour beside its caption.
//
//     auto* fill = new platform::ColorSelector(QStringLiteral("More Colors..."), this);
//     fill->setColor(platform::winRgb(0, 255, 0));
//     connect(fill, &platform::ColorSelector::selected, ...);   // (int entry)
#include <QToolButton>

class QMenu;

namespace platform {

class ColorSelector : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kMoreColors = 41;

    explicit ColorSelector(const QString& moreColorsCaption, QWidget* parent = nullptr);

    // The colour of the fixed entries 1 to 40 (Windows colour values); entry 0 is black.
    static int entryColor(int entry);

    // The selector's colour, a Windows colour value.
    int color() const { return m_color; }
    void setColor(int winColor);

    // Chooses an entry as the user does: sets the colour for entries 0 to 40, then raises
    // selected(entry). Entries outside 0 to 41 do nothing.
    void choose(int entry);
    int itemIndex() const { return m_itemIndex; }

signals:
    void selected(int entry);

private:
    void showColor();

    QMenu* m_menu;
    int m_color = 0;
    int m_itemIndex = -1;
};

} // namespace platform
