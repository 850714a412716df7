#pragma once
// The colour palette of a workbook: fonts name their colour by an index 8 .. 63 into it. Excel's
// default palette holds 56 colours; a colour outside it takes the place of a default colour that
// no font uses, and the writer then stores the changed palette.
#include <QRgb>
#include <array>

namespace platform::xls {

class Palette {
public:
    Palette();
    // The index of color, assigning a free place when it is not in the palette (the nearest
    // colour once all places are taken).
    int indexOf(QRgb color);
    // The index of color without changing the palette (nearest colour if missing).
    int lookup(QRgb color) const;
    QRgb color(int index) const;   // 8 .. 63; other indices read as black
    void setColor(int index, QRgb color);
    bool changed() const { return m_changed; }

    static QRgb defaultColor(int index);

private:
    std::array<QRgb, 56> m_colors;
    std::array<bool, 56> m_used{};
    bool m_changed = false;
};

} // namespace platform::xls
