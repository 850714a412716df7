#pragma once
// Paints one page of a rich-text document onto any painter (screen, picture, printer): a white
// page, the watermark painted behind the text, then header, body and footer.
#include "platform/richtext/richtextdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QRect>
#include <QVector>
#include <functional>

class QPainter;

namespace platform {

// What a watermark painter is told: the page's rectangle in the painter's pixels, the page's
// number counted from 0, and the pixels per inch of the painter in both directions (which carry
// the zoom on screen).
struct WatermarkContext {
    QRect pageRect;
    int pageNr = 0;
    int xRes = 96;
    int yRes = 96;
    int zoom = 100;
};
using WatermarkPainter = std::function<void(QPainter& painter, const WatermarkContext& context)>;

// The insertion point and selection drawn into the block being edited.
struct PageDecorations {
    TextBlock active = TextBlock::Body;
    int cursorPosition = -1;
    QVector<QAbstractTextDocumentLayout::Selection> selections;
    // Header and footer get a dotted frame while one of them is edited.
    bool markActiveBlock = false;
};

// Paints page pageNr at pageRect, the painter being in device pixels with xRes x yRes pixels per
// inch. clip limits the painting (in the painter's pixels; empty: the whole page).
void paintPage(QPainter& painter, const RichTextDocument& document, int pageNr, const QRect& pageRect, double xRes,
               double yRes, const WatermarkPainter& watermark, const PageDecorations* decorations = nullptr,
               int zoom = 100, const QRect& clip = QRect());

} // namespace platform
