#include "platform/gridcellpainter.h"

#include "platform/showntext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace platform {

namespace {
constexpr int kPadX = 2;

QFont fontFor(const QFont& base, GridModel::FontStyles style)
{
    if (!style)
        return base;
    QFont f = base;
    if (style & GridModel::Bold)
        f.setBold(true);
    if (style & GridModel::Italic)
        f.setItalic(true);
    if (style & GridModel::Underline)
        f.setUnderline(true);
    if (style & GridModel::StrikeOut)
        f.setStrikeOut(true);
    return f;
}

// Whether a line of text (with word wrap: a word that cannot be broken) is wider than width.
bool overflows(const QFont& font, const QPaintDevice* device, int width, int flags, const QString& text)
{
    const QFontMetrics metrics(font, device);
    if (metrics.horizontalAdvance(text) <= width)
        return false;
    if (flags & Qt::TextWordWrap) {
        const int wrapFlags = (flags & ~int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) | Qt::AlignLeft;
        return metrics.boundingRect(QRect(0, 0, width, 1 << 20), wrapFlags, text).width() > width;
    }
    return true;
}

// A text wider than its cell would be cut: a right-aligned one at its start, where an amount's
// leading digits or a caption's first letters are. The cell then shows it in a smaller font, down
// to four fifths of its size; what does not fit even so keeps its start and ends in an ellipsis
// (left-aligned). Only the painting changes, never the stored text.
QFont fitTextToWidth(const QFont& font, const QPaintDevice* device, int width, int& flags, QString& text)
{
    if (width <= 0 || !overflows(font, device, width, flags, text))
        return font;
    const qreal size = font.pointSizeF();
    if (size > 0) {
        QFont smaller = font;
        for (qreal s = size - 0.5; s >= size * 0.8 - 1e-9; s -= 0.5) {
            smaller.setPointSizeF(s);
            if (!overflows(smaller, device, width, flags, text))
                return smaller;
        }
    }
    const QFontMetrics metrics(font, device);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (!(flags & Qt::TextWordWrap)) {
            line = metrics.elidedText(line, Qt::ElideRight, width);
            continue;
        }
        QStringList words = line.split(QLatin1Char(' '));
        for (QString& word : words)
            word = metrics.elidedText(word, Qt::ElideRight, width);
        line = words.join(QLatin1Char(' '));
    }
    text = lines.join(QLatin1Char('\n'));
    flags = (flags & ~int(Qt::AlignHorizontal_Mask)) | Qt::AlignLeft;
    return font;
}
} // namespace

void paintGridCell(QPainter& p, const QRect& rect, const GridModel& model, const GridCellLook& look, int col,
                   int row, bool selected)
{
    const bool header = row < model.firstBodyRow();
    const bool footer = row == model.footerRow();
    const QColor ownBackground = model.cellColor(col, row);
    const QColor ownFontColor = model.fontColor(col, row);

    QColor background = ownBackground.isValid() ? ownBackground
                        : header                ? look.fixedColor
                        : footer                ? look.footerColor
                                                : look.cellBackground;
    QColor text = ownFontColor.isValid() ? ownFontColor : QColor(Qt::black);
    // The selection hides a cell's own colour only while the grid has the focus, so a row coloured
    // for editing shows its colour while the user types in the entry fields.
    // On the selection colour every text is drawn in the selection's text colour: a blue main
    // position on the blue selection could not be read.
    if (selected && (look.focused || !ownBackground.isValid())) {
        const QPalette::ColorGroup group = look.focused ? QPalette::Active : QPalette::Inactive;
        background = look.palette.color(group, QPalette::Highlight);
        text = look.palette.color(group, QPalette::HighlightedText);
    }
    p.fillRect(rect, background);
    p.setPen(header || footer ? QColor(160, 160, 160) : look.gridLineColor);
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());

    QString shown = model.displayCell(col, row);
    if (shown.isEmpty())
        return;
    if (shown.size() > kMostShownCharacters)
        shown.truncate(kMostShownCharacters);
    const Qt::Alignment alignment =
        col >= 0 && size_t(col) < look.alignments.size() ? look.alignments[size_t(col)] : Qt::AlignLeft;
    int flags = int(alignment) | Qt::TextExpandTabs;
    if (look.multiLine) {
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        flags |= Qt::TextWordWrap | Qt::AlignVCenter;
    } else {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown.at(i) == QLatin1Char('\r') || shown.at(i) == QLatin1Char('\n')) {
                shown.truncate(i);
                break;
            }
        }
        flags |= Qt::TextSingleLine | Qt::AlignVCenter;
    }
    const QFont& base = header ? look.fixedFont : footer ? look.footerFont : look.cellFont;
    const QRect inner = rect.adjusted(kPadX, 1, -kPadX - 1, -2);
    p.setFont(fitTextToWidth(fontFor(base, model.fontStyle(col, row)), p.device(), inner.width(), flags, shown));
    p.setPen(text);
    p.save();
    p.setClipRect(rect.adjusted(0, 0, -1, -1), Qt::IntersectClip);
    p.drawText(inner, flags, shown);
    p.restore();
}

} // namespace platform
