#include "platform/page/pagepainter.h"

#include "platform/page/pagedocument.h"

#include <QPainter>
#include <cmath>

namespace platform {

void paintShape(QPainter& painter, const PageShape& shape, const PaintContext& context)
{
    if (!shape.isVisible())
        return;
    const QRectF rect = context.toDevice(shape.docRect());
    painter.save();
    if (shape.docAngle() != 0) {
        const QPointF centre = rect.center();
        painter.translate(centre);
        painter.rotate(-double(shape.docAngle())); // counter-clockwise on the page
        painter.translate(-centre);
    }
    shape.paint(painter, rect, context);
    painter.restore();
}

void paintPage(QPainter& painter, const Page& page, const PaintContext& context)
{
    for (int i = 0; i < page.shapeCount(); ++i)
        paintShape(painter, *page.shape(i), context);
}

QImage renderPage(const PageDocument& document, int pageIndex, double dotsPerMm)
{
    const Page* page = document.page(pageIndex);
    if (!page || dotsPerMm <= 0)
        return QImage();
    const int width = std::max(1, int(std::lround(document.pageWidth() * dotsPerMm)));
    const int height = std::max(1, int(std::lround(document.pageHeight() * dotsPerMm)));
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    image.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    PaintContext context;
    context.dotsPerMm = dotsPerMm;
    paintPage(painter, *page, context);
    return image;
}

} // namespace platform
