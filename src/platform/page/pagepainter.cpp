/*
 * Paints pages through QPainter onto screen pictures, printers and paged files. paintPage draws
 * the shapes in page order, back to front, through paintShape, which maps each shape's millimetre
 * rectangle to device coordinates and turns the painter about the shape's centre when the shape is
 * angled. renderPage and renderPageArea make raster pictures at a given resolution. paintPages
 * drives a QPagedPaintDevice page by page and sets each page's layout before that page starts.
 */
#include "platform/page/pagepainter.h"

#include "platform/page/pagedocument.h"
#include "platform/printjob.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTransform>
#include <cmath>

namespace platform {

void paintShape(QPainter& painter, const PageShape& shape, const PaintContext& context)
{
    if (!shape.isVisible())
        return;
    const QRectF rect = context.toDevice(shape.docRect());
    // Unturned shapes skip save and restore entirely.
    if (shape.docAngle() == 0) {
        // Each shape sets the pen, brush and font it paints with, so nothing needs restoring (a
        // PDF writer would record every save and restore).
        shape.paint(painter, rect, context);
        return;
    }
    // The painter is turned about the shape's centre (move there, rotate, move back), so the
    // rectangle keeps its place on the page.
    painter.save();
    const QPointF centre = rect.center();
    painter.translate(centre);
    painter.rotate(-double(shape.docAngle())); // counter-clockwise on the page
    painter.translate(-centre);
    shape.paint(painter, rect, context);
    painter.restore();
}

void paintPage(QPainter& painter, const Page& page, const PaintContext& context)
{
    for (int i = 0; i < page.shapeCount(); ++i)
        paintShape(painter, *page.shape(i), context);
}

QRectF drawingExtent(const PageShape& shape)
{
    // normalized() makes a rectangle with negative width or height give the same box, and the
    // margins add what the shape draws beyond it. For a turned shape, mapRect gives the upright
    // box around the turned one: a 10 × 10 box at 45° needs about 14.14 × 14.14.
    QRectF box = shape.docRect().normalized().marginsAdded(shape.drawingMargins());
    if (shape.docAngle() != 0) {
        const QPointF centre = shape.docRect().center();
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(-double(shape.docAngle()));
        turn.translate(-centre.x(), -centre.y());
        box = turn.mapRect(box);
    }
    return box;
}

QImage renderPageArea(const Page& page, const QRectF& areaMm, const QSize& pixels)
{
    // An empty pixel size or an area of zero width gives a null image.
    if (pixels.isEmpty() || areaMm.width() <= 0)
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only the width sets the scale: 200 px for a 40 mm wide area gives 5 dots/mm, and the origin
    // of −topLeft × 5 moves the area's corner to pixel 0,0. A pixel height that does not match the
    // area's shape crops it or leaves blank space.
    const double dotsPerMm = pixels.width() / areaMm.width();
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    paintPage(painter, page, paintContext(dotsPerMm, -areaMm.topLeft() * dotsPerMm));
    return image;
}

PaintContext paintContext(double dotsPerMm, const QPointF& origin)
{
    PaintContext context;
    context.dotsPerMm = dotsPerMm;
    context.origin = origin;
    return context;
}

QPageLayout pageLayout(const Page& page)
{
    const QSizeF size(page.width(), page.height());
    // The page size is passed upright and the orientation carries the turn: a 297 × 210 page
    // becomes 210 × 297 in Landscape.
    const bool landscape = size.width() > size.height();
    const QPageSize pageSize(landscape ? size.transposed() : size, QPageSize::Millimeter);
    return QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool paintPages(QPagedPaintDevice& device, const PageDocument& document,
                const std::function<bool(int)>& step)
{
    // A document without pages writes nothing and counts as success.
    if (document.pageCount() == 0)
        return true;
    // The first page's layout is set before begin(), which opens that page; each later page sets
    // its own layout before newPage().
    device.setPageLayout(pageLayout(*document.page(0)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Device dots per inch divided by 25.4 gives dots per millimetre: 1200 dpi gives about 47.24.
    // Only the X resolution is used.
    const PaintContext context = paintContext(device.logicalDpiX() / 25.4);
    bool whole = true;
    for (int i = 0; i < document.pageCount(); ++i) {
        const Page& page = *document.page(i);
        if (i > 0) {
            device.setPageLayout(pageLayout(page));
            if (!device.newPage()) {
                whole = false;
                break;
            }
        }
        paintPage(painter, page, context);
        // When step returns false, output stops after that page and the result is false.
        if (step && !step(i)) {
            whole = false;
            break;
        }
    }
    // end() also runs after a stop, so the device is always closed.
    return painter.end() && whole;
}

bool printPages(QPrinter& printer, const PageDocument& document, const std::function<bool(int)>& step)
{
    // Full-page mode makes the coordinates start at the paper's corner, which matches the zero
    // margins set in pageLayout.
    printer.setFullPage(true);
    return printOrWriteFile(printer, [&](QPagedPaintDevice& device) { return paintPages(device, document, step); });
}

QImage renderPage(const PageDocument& document, int pageIndex, double dotsPerMm)
{
    const Page* page = document.page(pageIndex);
    if (!page || dotsPerMm <= 0)
        return QImage();
    // Example: A4 at 150/25.4 dots/mm gives 1240 × 1754 pixels. This uses lround, which rounds
    // halves away from zero, unlike renderedPixelSize, which rounds halves to even.
    const int width = std::max(1, int(std::lround(page->width() * dotsPerMm)));
    const int height = std::max(1, int(std::lround(page->height() * dotsPerMm)));
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    image.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    paintPage(painter, *page, paintContext(dotsPerMm));
    return image;
}

} // namespace platform
