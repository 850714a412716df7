/*
 * Paints one page in three layers. The watermark goes first, in device pixels. Then, after scaling
 * to twips, come the header and footer at their fixed rectangles and this page's slice of the
 * body. drawBlock gives each text layout a clip in its own coordinates, and the cursor and
 * selections only for the block being edited.
 */
#include "platform/richtext/pagepainter.h"

#include "platform/handler.h"
#include "platform/richtext/units.h"

#include <QPainter>
#include <QTextDocument>
#include <cmath>

namespace platform {

namespace {

void drawBlock(QPainter& painter, QTextDocument* text, const QRectF& visible, TextBlock which,
               const PageDecorations* decorations)
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = visible;
    context.palette.setColor(QPalette::Text, Qt::black);
    if (decorations && decorations->active == which) {
        context.cursorPosition = decorations->cursorPosition;
        // Other blocks keep cursorPosition -1 and no selections, so only one cursor is drawn.
        context.selections = decorations->selections;
    }
    text->documentLayout()->draw(&painter, context);
}

} // namespace

void paintPage(QPainter& painter, const RichTextDocument& document, int pageNr, const QRect& pageRect, double xRes,
               double yRes, const WatermarkPainter& watermark, const PageDecorations* decorations, int zoom,
               const QRect& clip)
{
    const PageSetup setup = document.pageSetup();
    painter.save();
    if (!clip.isEmpty())
        painter.setClipRect(clip.intersected(pageRect));
    else
        painter.setClipRect(pageRect);
    painter.fillRect(pageRect, Qt::white);

    if (watermark) {
        painter.save();
        // The watermark runs before the scaling below, so it paints in device pixels; the save and
        // restore keep its painter changes away from the page.
        WatermarkContext context{pageRect, pageNr, int(std::lround(xRes)), int(std::lround(yRes)), zoom};
        runHandler([&] { watermark(painter, context); });
        painter.restore();
    }

    painter.translate(pageRect.topLeft());
    // With 1440 twips to the inch, at 96 dpi 1440 twips draw as 96 pixels.
    painter.scale(xRes / kTwipsPerInch, yRes / kTwipsPerInch);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    const QRectF header = document.headerRect();
    painter.save();
    painter.translate(header.topLeft());
    drawBlock(painter, document.header(), QRectF(QPointF(0, 0), header.size()), TextBlock::Header, decorations);
    painter.restore();

    const QRectF footer = document.footerRect();
    painter.save();
    painter.translate(footer.topLeft());
    drawBlock(painter, document.footer(), QRectF(QPointF(0, 0), footer.size()), TextBlock::Footer, decorations);
    painter.restore();

    painter.save();
    // The body is laid out as one column of pages stacked pageHeight apart. Page 2 of A4 starts at
    // 2 * 16838 = 33676 twips; it is shifted up to the page's top and clipped to one page height.
    const qreal top = qreal(pageNr) * setup.pageHeight;
    painter.translate(0, -top);
    drawBlock(painter, document.body(), QRectF(0, top, setup.pageWidth, setup.pageHeight), TextBlock::Body,
              decorations);
    painter.restore();

    if (decorations && decorations->markActiveBlock && decorations->active != TextBlock::Body) {
        const QRectF area = decorations->active == TextBlock::Header ? header : footer;
        QPen pen(QColor(90, 90, 200));
        pen.setStyle(Qt::DotLine);
        // A cosmetic pen stays one device pixel wide despite the twips scale; the frame lies 60
        // twips outside the block.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(-60, -60, 60, 60));
    }
    painter.restore();
}

} // namespace platform
