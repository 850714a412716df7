/*
 * Turns a page shape into the texts of the shape property window and into the ordered key list of
 * its layout-file section. The small formatters produce every value; labelTexts, positionTexts and
 * pictureEdges read the shape through dynamic casts; layoutKeys then builds a section from those
 * texts through a KeyList that keeps each key once, in first-write order. Because layoutKeys
 * reuses labelTexts, a file value and the matching window label come from the same code.
 */
#include "designer/layoutkeys.h"

#include "designer/formwords.h"
#include "designer/pageitems.h"
#include "platform/cp1252.h"
#include "platform/page/shapes.h"
#include "shared/amounts.h"

namespace designer {

using namespace platform;

QString numberText(float value) { return shared::formatGeneral(double(value)); }

QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

QString colourText(int winColor) { return QString::number(winColor); }

// The three type checks are independent. A shape that casts to more than one of these types gets
// the fields of each, and a later branch writes name and visible again with the same values. A
// shape of none of them gets every label empty.
LabelTexts labelTexts(const PageShape& shape, AlignmentForm alignment)
{
    LabelTexts t;
    if (const auto* polygon = dynamic_cast<const PolygonShape*>(&shape)) {
        t.usefill = flagText(polygon->useFill());
        t.fillcolor = colourText(polygon->fillColor());
        t.lineoutcolor = colourText(polygon->outlineColor());
        t.lineoutwidth = numberText(polygon->outlineWidth());
        t.fontsize = kNoFontSize;
        t.name = shape.name();
        t.visible = flagText(shape.isVisible());
    }
    if (const auto* line = dynamic_cast<const LineShape*>(&shape)) {
        t.linewidth = numberText(line->lineWidth());
        // The line colour label comes from fillColor().
        t.linecolor = colourText(line->fillColor());
    }
    if (const auto* text = dynamic_cast<const TextShape*>(&shape)) {
        // The labels hold texts of the system code page, as the layout files do.
        t.shapetext = fromCp1252(toCp1252(text->text()));
        t.fontname = text->fontName();
        t.fontstyle = FontStyletoStr(text->fontStyle());
        t.aligment = alignment == AlignmentForm::Word ? AligmentToStr(text->alignment())
                                                      : QString::number(int(text->alignment()));
        t.fontcolor = colourText(text->fontColor());
        t.fontsize = numberText(text->fontSize());
        t.name = shape.name();
        t.autosize = flagText(text->autoSize());
        t.visible = flagText(shape.isVisible());
    }
    return t;
}

PositionTexts positionTexts(const PageShape& shape)
{
    return {numberText(shape.docLeft()), numberText(shape.docTop()), numberText(shape.docWidth()),
            numberText(shape.docHeight())};
}

PositionTexts pictureEdges(const PageShape& shape)
{
    // The exact sums of the single-precision edge and size, not rounded to single precision once
    // more (12.4 + 191 gives "203,39999961853", as left and width read back).
    return {numberText(shape.docLeft()), numberText(shape.docTop()),
            shared::formatGeneral(double(shape.docLeft()) + double(shape.docWidth())),
            shared::formatGeneral(double(shape.docTop()) + double(shape.docHeight()))};
}

namespace {

// Keys in file order; writing a key again (in any letter case) replaces its value in place.
class KeyList {
public:
    // A linear, case-insensitive search. A repeated key keeps its first position and its first
    // spelling and only takes the new value, so writing "height" after "Height" leaves the key
    // spelled "Height".
    void put(const QString& k, const QString& value)
    {
        for (LayoutKey& existing : m_keys) {
            if (existing.key.compare(k, Qt::CaseInsensitive) == 0) {
                existing.value = value;
                return;
            }
        }
        m_keys.append({k, value});
    }
    // Left, top, width and height, the height under the spelling of the rule that writes it.
    void putBox(const PositionTexts& position, const QString& heightKey)
    {
        put(key::Left, position.left);
        put(key::Top, position.top);
        put(key::Width, position.width);
        put(heightKey, position.height);
    }
    // Moves the list out, so call it once, after the last put.
    QVector<LayoutKey> take() { return std::move(m_keys); }

private:
    QVector<LayoutKey> m_keys;
};

} // namespace

// Shape, ShapeText and ShapeName are put first, so they lead every section. The per-type blocks
// after them may write the same keys again, and KeyList keeps the first position with the last
// value. For a shape that casts to both PolygonShape and LineShape, Height and then height are
// written, and the key stays "Height".
QVector<LayoutKey> layoutKeys(const PageShape& shape, int number, const LayoutTarget& target)
{
    KeyList keys;
    const QString section = QStringLiteral("AText") + QString::number(number);
    const auto* text = dynamic_cast<const TextShape*>(&shape);
    keys.put(key::Shape, QString::number(number));
    // A text shape puts its own label text here and writes it again below with the same value; any
    // other shape carries target.carriedText.
    keys.put(key::ShapeText, text ? *labelTexts(shape).shapetext : target.carriedText);
    keys.put(key::ShapeName, section);
    const LabelTexts labels = labelTexts(shape);
    const PositionTexts position = positionTexts(shape);
    if (dynamic_cast<const PolygonShape*>(&shape)) { // rectangles, ellipses, rounded rectangles, lines
        keys.putBox(position, key::Height);
        keys.put(key::UseFill, *labels.usefill);
        keys.put(key::Fillcolor, *labels.fillcolor);
        keys.put(key::LineOutColor, *labels.lineoutcolor);
        keys.put(key::LineOutwidth, *labels.lineoutwidth);
        keys.put(key::Fontsize, kNoFontSize);
        keys.put(key::Visible, *labels.visible);
    }
    if (dynamic_cast<const LineShape*>(&shape)) {
        keys.putBox(position, key::HeightSmall);
        keys.put(key::Linewidth, *labels.linewidth);
        keys.put(key::Linecolor, *labels.linecolor);
        keys.put(key::Visible, *labels.visible);
    }
    if (text) {
        keys.putBox(position, key::HeightSmall);
        keys.put(key::ShapeText, *labels.shapetext);
        keys.put(key::Fontname, *labels.fontname);
        keys.put(key::Fontstyle, *labels.fontstyle);
        keys.put(key::Aligment, *labels.aligment);
        keys.put(key::Fontcolor, *labels.fontcolor);
        keys.put(key::Fontsize, *labels.fontsize);
        keys.put(key::Autosize, *labels.autosize);
        keys.put(key::Visible, *labels.visible);
    }
    if (dynamic_cast<const BitmapShape*>(&shape)) {
        // PositionTexts is reused for the edges: its width and height members hold right and
        // bottom here, so a picture writes Right and Bottom instead of Width and Height.
        const PositionTexts edges = pictureEdges(shape);
        keys.put(key::Left, edges.left);
        keys.put(key::Top, edges.top);
        keys.put(key::Right, edges.width);
        keys.put(key::Bottom, edges.height);
        // Logo is written for every picture of a further form and for any picture the user drew;
        // an empty file name falls back to target.logoPath. Pictures among the fixed items of the
        // standard form write no Logo.
        if (target.furtherForm || number >= kPageItemCount) {
            const auto& picture = dynamic_cast<const BitmapShape&>(shape);
            keys.put(key::Logo, picture.fileName().isEmpty() ? target.logoPath : picture.fileName());
        }
        keys.put(key::Visible, flagText(shape.isVisible()));
    }
    // ShapeKind is written only for drawn shapes, and only when kind() returns a non-empty name.
    if (number >= kPageItemCount && !shape.kind().isEmpty())
        keys.put(key::ShapeKind, shape.kind());
    return keys.take();
}

} // namespace designer
