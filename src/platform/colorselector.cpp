/*
 * Builds the colour drop-down: a menu holding an "Automatic" action, a grid of forty swatch
 * buttons and a more-colours action, all of which end in choose(). choose() records the entry in
 * m_itemIndex, turns entries 0 to 40 into a colour through entryColor() and setColor(), and then
 * raises selected(). setColor() only stores the value and repaints the button's own swatch through
 * showColor(); it raises no signal.
 */
#include "platform/colorselector.h"

#include "platform/page/wincolor.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>
#include <array>

namespace platform {

namespace {

// Entries 1 to 40: red, green, blue.
constexpr std::array<std::array<int, 3>, 40> kColors = {{
    {0, 0, 0},       {153, 51, 0},    {51, 51, 0},     {0, 51, 0},      {0, 51, 102},
    {0, 0, 128},     {51, 51, 53},    {51, 51, 51},    {128, 0, 0},     {255, 102, 0},
    {128, 128, 0},   {0, 128, 0},     {0, 128, 128},   {0, 0, 255},     {102, 102, 153},
    {128, 128, 128}, {255, 0, 0},     {255, 153, 0},   {153, 204, 0},   {51, 153, 102},
    {51, 204, 204},  {51, 102, 255},  {128, 0, 128},   {153, 153, 153}, {255, 0, 255},
    {255, 204, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},   {0, 204, 255},
    {153, 51, 102},  {192, 192, 192}, {255, 153, 204}, {255, 204, 153}, {255, 255, 153},
    {204, 255, 204}, {204, 255, 255}, {153, 204, 255}, {204, 153, 255}, {255, 255, 255},
}};

// A square icon filled with the colour, with a one-pixel gray border; the rectangle is drawn size
// - 1 wide because a pen-drawn rectangle covers one pixel more than its width.
QIcon swatch(int winColor, int size = 14)
{
    QPixmap pixmap(size, size);
    pixmap.fill(fromWinColor(winColor));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pixmap);
}

} // namespace

ColorSelector::ColorSelector(const QString& moreColorsCaption, QWidget* parent) : QToolButton(parent)
{
    m_menu = new QMenu(this);
    // Entry 0 shows the swatch of colour value 0, the same value entryColor(0) gives.
    m_menu->addAction(swatch(0), QStringLiteral("Automatic"), this, [this] { choose(0); });
    // The forty colours as a grid of swatches, eight to a row.
    auto* grid = new QWidget(m_menu);
    auto* action = new QWidgetAction(m_menu);
    for (int i = 1; i <= 40; ++i) {
        auto* button = new QToolButton(grid);
        button->setIcon(swatch(entryColor(i)));
        button->setAutoRaise(true);
        // Twenty-two-pixel cells with a two-pixel margin: entry 9 has (9 - 1) % 8 = 0 and (9 - 1)
        // / 8 = 1, so it sits at x 2, y 24, the first cell of the second row.
        button->setGeometry(((i - 1) % 8) * 22 + 2, ((i - 1) / 8) * 22 + 2, 22, 22);
        connect(button, &QToolButton::clicked, this, [this, i] {
            // A click on a widget inside a menu does not close the menu by itself, so the button
            // closes it before choosing.
            m_menu->close();
            choose(i);
        });
    }
    // Eight columns and five rows of cells plus the margins on both sides: 180 by 114 pixels.
    grid->setFixedSize(8 * 22 + 4, 5 * 22 + 4);
    action->setDefaultWidget(grid);
    m_menu->addAction(action);
    // Sets no colour: choose() leaves the colour alone for this entry.
    m_menu->addAction(moreColorsCaption, this, [this] { choose(kMoreColors); });
    setMenu(m_menu);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    showColor();
}

int ColorSelector::entryColor(int entry)
{
    if (entry < 1 || entry > 40)
        return 0;
    const auto& c = kColors[size_t(entry - 1)];
    return winRgb(c[0], c[1], c[2]);
}

void ColorSelector::setColor(int winColor)
{
    m_color = winColor;
    showColor();
}

void ColorSelector::choose(int entry)
{
    // Values outside 0 to 41 change neither the entry nor the colour and raise no signal.
    if (entry < 0 || entry > kMoreColors)
        return;
    // Also set for the more-colours entry, so itemIndex() can be 41 while color() is still the
    // previous colour.
    m_itemIndex = entry;
    if (entry < kMoreColors)
        setColor(entryColor(entry));
    emit selected(entry);
}

void ColorSelector::showColor() { setIcon(swatch(m_color, 16)); }

} // namespace platform
