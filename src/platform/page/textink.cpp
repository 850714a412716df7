#include "platform/page/textink.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <array>

namespace platform {

namespace {

struct Ink {
    double advance, left, right, top, bottom; // ink box from the pen position
};

// The letters' inks of the last few fonts asked for: a table alternates between the fonts of its
// header, body and footer and the smaller fonts of wide texts. The same font on devices of other
// resolutions has other inks: the line height tells them apart.
QHash<char16_t, Ink>& inksOf(const QFont& font, const QFontMetricsF& fm)
{
    struct Entry {
        QFont font;
        double height = 0;
        QHash<char16_t, Ink> inks;
        bool used = false;
    };
    static std::array<Entry, 4> entries;
    static size_t next = 0;
    const double height = fm.height();
    for (Entry& e : entries)
        if (e.used && e.height == height && e.font == font && e.font.pointSizeF() == font.pointSizeF())
            return e.inks;
    Entry& e = entries[next];
    next = (next + 1) % entries.size();
    e.font = font;
    e.height = height;
    e.inks.clear();
    e.used = true;
    return e.inks;
}

} // namespace

bool inkInside(const QString& line, const QFont& font, const QFontMetricsF& fm, const QPointF& origin,
               double lineWidth, const QRectF& box)
{
    QHash<char16_t, Ink>& cache = inksOf(font, fm);
    QVarLengthArray<Ink, 64> inks;
    double top = 0, bottom = 0;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x250)
            return false;
        auto it = cache.constFind(u);
        if (it == cache.constEnd()) {
            const QRectF ink = fm.boundingRect(c);
            it = cache.insert(u, Ink{fm.horizontalAdvance(c), ink.left(), ink.right(), ink.top(), ink.bottom()});
        }
        inks.append(*it);
        if (it->right > it->left) {
            top = std::min(top, it->top);
            bottom = std::max(bottom, it->bottom);
        }
    }
    // Ink beyond the pen's way, each side; with a margin for rounding (device units).
    constexpr double kSlack = 1;
    double before = 0, outLeft = 0;
    for (const Ink& ink : inks) {
        if (ink.right > ink.left)
            outLeft = std::max(outLeft, -ink.left - before / 2);
        before += ink.advance;
    }
    double after = 0, outRight = 0;
    for (auto it = inks.crbegin(); it != inks.crend(); ++it) {
        if (it->right > it->left)
            outRight = std::max(outRight, it->right - it->advance - after / 2);
        after += it->advance;
    }
    const auto beyond = [](double ink) { return ink > 0 ? ink + kSlack : 0; };
    return origin.x() - beyond(outLeft) >= box.left() && origin.x() + lineWidth + beyond(outRight) <= box.right()
        && origin.y() + top - kSlack >= box.top() && origin.y() + bottom + kSlack <= box.bottom();
}

} // namespace platform
