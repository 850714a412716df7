#pragma once
// Painting pages at any scale. The painter is not scaled: millimetres are converted to painter
// units here, so that font sizes and pen widths come out true (a painter scaled to millimetres
// rounds font sizes to whole millimetres). Invisible shapes are not painted; selection is not
// painted.
#include "platform/page/shapes.h"

#include <QImage>

class QPainter;

namespace platform {

class Page;
class PageDocument;

// Paints one shape, turned by its angle about its centre (and its children, for a group).
void paintShape(QPainter& painter, const PageShape& shape, const PaintContext& context);

// Paints the shapes of a page back to front; the page's top-left corner lies at context.origin
// and one millimetre is context.dotsPerMm painter units. Paints no background.
void paintPage(QPainter& painter, const Page& page, const PaintContext& context);

// The page rendered on white at a resolution in dots per millimetre: an opaque 32-bit picture of
// page width x dotsPerMm by page height x dotsPerMm pixels (rounded), whose resolution says
// dotsPerMm. A page index outside the range gives a null picture.
QImage renderPage(const PageDocument& document, int pageIndex, double dotsPerMm);

} // namespace platform
