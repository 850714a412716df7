/*
 * Keeps a workbook's palette of 56 colours under the indices 8 .. 63, starting from the default
 * table. indexOf reuses an exact match, otherwise overwrites the last place it has not claimed yet
 * and sets changed; once every place is claimed it falls back to the nearest colour through
 * lookup. Only indexOf marks places in m_used, so setColor leaves a place free for it. Stored
 * colours are always opaque, so comparisons ignore incoming alpha.
 */
#include "platform/xls/palette.h"

#include <climits>

namespace platform::xls {

namespace {
// Entry i belongs to palette index i + 8.
constexpr std::array<QRgb, 56> kDefault = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Squared RGB distance, alpha ignored; at most 3 * 255 * 255 = 195075, which fits an int.
int distance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}
} // namespace

Palette::Palette()
{
    // Forcing full alpha here keeps stored colours equal to the opaque colours indexOf compares
    // them with.
    for (size_t i = 0; i < 56; ++i)
        m_colors[i] = kDefault[i] | 0xFF000000u;
}

QRgb Palette::defaultColor(int index)
{
    // Indices below 8 or above 63 read as black.
    if (index < 8 || index > 63)
        return qRgb(0, 0, 0);
    return kDefault[size_t(index - 8)] | 0xFF000000u;
}

QRgb Palette::color(int index) const
{
    if (index < 8 || index > 63)
        return qRgb(0, 0, 0);
    return m_colors[size_t(index - 8)];
}

void Palette::setColor(int index, QRgb color)
{
    if (index < 8 || index > 63)
        return;
    m_colors[size_t(index - 8)] = color | 0xFF000000u;
}

int Palette::lookup(QRgb color) const
{
    // The strict < keeps the first of equally near colours: looking up 0x010101 in the default
    // palette finds black at distance 3 and returns 8.
    int best = 0, bestDistance = INT_MAX;
    for (int i = 0; i < 56; ++i) {
        const int d = distance(m_colors[size_t(i)], color);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best + 8;
}

int Palette::indexOf(QRgb color)
{
    // Made opaque before comparing, since every stored colour carries full alpha.
    color |= 0xFF000000u;
    for (int i = 0; i < 56; ++i)
        if (m_colors[size_t(i)] == color) {
            // Claiming an exact match keeps the free search below from overwriting a colour that a
            // font already names.
            m_used[size_t(i)] = true;
            return i + 8;
        }
    // A free place: from the end, one whose default colour no font has taken.
    for (int i = 55; i >= 0; --i)
        if (!m_used[size_t(i)]) {
            m_colors[size_t(i)] = color;
            m_used[size_t(i)] = true;
            m_changed = true;
            return i + 8;
        }
    // Reached only when all 56 places have been claimed; the palette then stays as it is.
    return lookup(color);
}

} // namespace platform::xls
