#pragma once
// Painting pages at any scale. The painter is not scaled: millimetres are converted to painter
// units here, so that font sizes and pen widths come out true (a painter scaled to millimetres
// rounds font sizes to whole millimetres). Invisible shapes are not painted; selection is not
// painted.
#include "platform/page/shapes.h"

#include <QImage>
#include <QPageLayout>

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace platform {

class Page;
class PageDocument;

// Paints one shape, turned by its angle about its centre (and its children, for a group).
void paintShape(QPainter& painter, const PageShape& shape, const PaintContext& context);

// Paints the shapes of a page back to front; the page's top-left corner lies at context.origin
// and one millimetre is context.dotsPerMm painter units. Paints no background.
void paintPage(QPainter& painter, const Page& page, const PaintContext& context);

// What a shape's drawing covers on the page, in millimetres: its box turned by its angle about its
// centre, widened by its drawing margins. Repainting this area before and after a change of the
// shape leaves no trace of its old drawing.
QRectF drawingExtent(const PageShape& shape);

// The part areaMm of a page rendered on a clear picture of pixels (width x height): the page is
// painted at pixels.width() / areaMm.width() dots per millimetre. Views render the page this way
// at the document's render resolution and then show the picture at their own scale.
QImage renderPageArea(const Page& page, const QRectF& areaMm, const QSize& pixels);

// The context that puts a page's top-left corner at origin with one millimetre as dotsPerMm units.
PaintContext paintContext(double dotsPerMm, const QPointF& origin = QPointF());

// The paper of a page on a paged device: the page's own size without margins, landscape where the
// page is wider than high.
QPageLayout pageLayout(const Page& page);

// Paints every page of a document onto a paged device (a PDF writer, a printer) at true size: each
// page on a device page of the page's own size, without margins, the page's corner at the paper's
// corner. The device must not be painted on yet. After each page step(pageIndex) is asked, when
// given; false ends the output there. Returns false when the device cannot be painted on (or
// the output was cut short), true otherwise.
bool paintPages(QPagedPaintDevice& device, const PageDocument& document,
                const std::function<bool(int)>& step = {});

// Prints every page of a document on a printer set up by the caller (printer name, copies): the
// printer is switched to full-page mode so that millimetres on the page are millimetres on paper.
// A printer that prints into a file gets a PDF file written through SafeFile (printOrWriteFile()).
bool printPages(QPrinter& printer, const PageDocument& document,
                const std::function<bool(int)>& step = {});

// The page rendered on white at a resolution in dots per millimetre: an opaque 32-bit picture of
// page width x dotsPerMm by page height x dotsPerMm pixels (rounded), whose resolution says
// dotsPerMm. A page index outside the range gives a null picture.
QImage renderPage(const PageDocument& document, int pageIndex, double dotsPerMm);

} // namespace platform
