#pragma once
// The fixed tables of the form designer's controls: the field list's sections and entries, the
// colour selectors' colours, the font styles of the style selector, the pen widths and the zoom
// entries.
#include "platform/page/textfont.h"

#include <QColor>
#include <QString>
#include <QVector>
#include <optional>

namespace designer {

// One entry of the field list `slb_1`: its caption, the name of the shapes it selects and whether
// it marks an empty text shape.
struct FieldEntry {
    const char* caption;
    const char* shapeName;
    bool marks;
};
struct FieldSection {
    const char* caption;
    QColor colour;
    QVector<FieldEntry> entries;
};
const QVector<FieldSection>& fieldSections();

// The 42 entries of a colour selector: 0 "Automatic" (black), 1 to 40 the fixed colours as
// Windows colour values; entry 41 is the more-colours entry.
constexpr int kMoreColours = 41;
int selectorColour(int entry); // entries 0 to 40
QVector<int> selectorColours();

// The style selector's eight entries: caption and style set.
struct StyleEntry {
    const char* caption;
    platform::FontStyle style;
};
const QVector<StyleEntry>& styleEntries();

// The pen-width list: caption and width in millimetres.
struct PenWidth {
    const char* caption;
    float width;
};
const QVector<PenWidth>& penWidths();

// A zoom or quality entry ("50" ... "600") in dots per millimetre: value / 25.4 in single precision.
float entryDotsPerMm(const QString& entry);

// The rotation box: entries 0 to 2 ("links") set 90, 180, 270 degrees, entries 3 to 5 ("rechts")
// turn the other way, -90, -180, -270 degrees; the angle is set, not added. No angle for any
// other entry.
std::optional<float> rotationEntryAngle(int entry);

// What a drawing tool's list entry says: the kind word and the shape number.
QString toolEntryText(const QString& kindWord, int number);

} // namespace designer
