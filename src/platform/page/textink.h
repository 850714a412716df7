#pragma once
// Where the ink of a line of text falls: whether it stays inside a box, so that a text is clipped
// only where some of it would reach outside (a clip costs a graphics state of its own in a PDF).
#include <QPointF>
#include <QRectF>
#include <QString>

class QFont;
class QFontMetricsF;

namespace platform {

// Whether the ink of a line of text drawn in font at origin (the start of its baseline) stays
// inside box. lineWidth: the advance of the line as it is drawn (kerning included), or more.
// Bounded from the ink of each letter on its own (kept per font): a letter's ink reaches left of
// the line's start at most by what it reaches left of its own pen position less half the advances
// before it (kerning never takes back half of a letter), and likewise to the right. Letters whose
// shaping may move them (marks, scripts beyond Latin, control characters) are not judged: such a
// line counts as reaching outside.
bool inkInside(const QString& line, const QFont& font, const QFontMetricsF& fm, const QPointF& origin,
               double lineWidth, const QRectF& box);

} // namespace platform
