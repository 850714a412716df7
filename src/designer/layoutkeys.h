#pragma once
// Layout files as pure functions of the shapes: the key set a shape writes into its field section,
// the texts the shape property window shows for it, and the key names the layout readers read.
// The writers, the property window, the property refresh pass and the loaders all take them from
// here, so that a value reaches a layout file in exactly the form the window shows it.
#include <QString>
#include <QVector>
#include <optional>

namespace platform {
class PageShape;
}

namespace designer {

// Key names of the field sections "AText" + n (matched without regard to case when read).
namespace key {
inline const QString Shape = QStringLiteral("Shape");
inline const QString ShapeText = QStringLiteral("ShapeText");
inline const QString ShapeName = QStringLiteral("ShapeName");
inline const QString Left = QStringLiteral("Left");
inline const QString Top = QStringLiteral("Top");
inline const QString Width = QStringLiteral("Width");
inline const QString Height = QStringLiteral("Height");
inline const QString HeightSmall = QStringLiteral("height"); // as line and text sections write it
inline const QString Right = QStringLiteral("Right");
inline const QString Bottom = QStringLiteral("Bottom");
inline const QString UseFill = QStringLiteral("UseFill");
inline const QString Fillcolor = QStringLiteral("Fillcolor");
inline const QString LineOutColor = QStringLiteral("LineOutColor");
inline const QString LineOutwidth = QStringLiteral("LineOutwidth");
inline const QString Linewidth = QStringLiteral("Linewidth");
inline const QString Linecolor = QStringLiteral("Linecolor");
inline const QString Fontname = QStringLiteral("Fontname");
inline const QString Fontsize = QStringLiteral("Fontsize");
inline const QString Fontstyle = QStringLiteral("Fontstyle");
inline const QString Fontcolor = QStringLiteral("Fontcolor");
inline const QString Aligment = QStringLiteral("Aligment");
inline const QString Autosize = QStringLiteral("Autosize");
inline const QString Visible = QStringLiteral("Visible");
inline const QString Logo = QStringLiteral("Logo");
// The kind of a shape the user drew (sections from "AText65" on), as page documents name kinds.
inline const QString ShapeKind = QStringLiteral("ShapeKind");
} // namespace key

// A number as the labels and the layout files show it: the single-precision value in the shortest
// general format with up to 15 significant digits and the decimal comma (0.1 shows its rounding
// error, "0,100000001490116"; 1.5 is "1,5").
QString numberText(float value);
// "1" for on, "0" for off.
QString flagText(bool on);
// A colour as a signed decimal Windows colour value.
QString colourText(int winColor);
// What the font-size label and key show for a rectangle, an ellipse or a line, which have no font.
inline const QString kNoFontSize = QStringLiteral("0");

// The texts of the fifteen value labels of the shape property window that a shape fills; a label
// the shape's kind does not fill is empty (it keeps its caption).
struct LabelTexts {
    std::optional<QString> name, shapetext, fontname, fontcolor, fontsize, fontstyle, aligment, lineoutcolor,
        lineoutwidth, linecolor, linewidth, fillcolor, usefill, autosize, visible;
};
// The selection handler shows alignments as words; the property refresh pass of the form
// commands shows them as numbers ("0", "1", "2").
enum class AlignmentForm { Word, Number };
LabelTexts labelTexts(const platform::PageShape& shape, AlignmentForm alignment = AlignmentForm::Word);

// The four position texts of a shape as the designer's edits show them: left, top, width, height.
struct PositionTexts {
    QString left, top, width, height;
};
PositionTexts positionTexts(const platform::PageShape& shape);
// A picture's edges: left, top, right (left + width) and bottom (top + height), the sums exact.
PositionTexts pictureEdges(const platform::PageShape& shape);

struct LayoutKey {
    QString key;
    QString value;
    bool operator==(const LayoutKey& o) const { return key == o.key && value == o.value; }
};

// What a layout file is written for.
struct LayoutTarget {
    // A further form ("*.for") stores under "Logo" the file of each picture; the standard form
    // only that of the pictures the user drew (its logo is always the standard logo).
    bool furtherForm = false;
    // The logo chosen in the designer, for a picture that does not know its file.
    QString logoPath;
    // "ShapeText" of a shape that is no text shape: the text of the text shape written last before
    // it (what the property window's text label shows at that moment); no reader reads it.
    QString carriedText;
};

// The keys of the field section "AText" + number for a shape, in the order the file gets them;
// each key once, with the value written last where the kind's rules write it twice. A section from
// "AText65" on, a shape the user drew, stores its kind under "ShapeKind" as well.
QVector<LayoutKey> layoutKeys(const platform::PageShape& shape, int number, const LayoutTarget& target);

} // namespace designer
