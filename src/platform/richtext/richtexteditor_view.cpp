// The rich-text editor's view: page geometry, zoom, scroll bars and rulers, painting, and where
// a point of the view or the insertion point lies on the pages.
#include "platform/richtext/richtexteditor.h"

#include "platform/printjob.h"
#include "platform/richtext/paragraphs.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/richtextprint.h"
#include "platform/richtext/ruler.h"
#include "platform/richtext/units.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// The part of the page at a height in twips from the page's top: header above the body, footer below.
TextBlock blockAtHeight(const RichTextDocument& document, double y)
{
    // A y exactly on bodyTop or bodyBottom counts as body.
    if (y < document.bodyTop())
        return TextBlock::Header;
    if (y > document.bodyBottom())
        return TextBlock::Footer;
    return TextBlock::Body;
}
} // namespace

// --- view geometry ---

double RichTextEditor::dpiX() const { return logicalDpiX() > 0 ? logicalDpiX() : 96; }
// As with dpiX, falls back to 96 when the widget reports no logical DPI.
double RichTextEditor::dpiY() const { return logicalDpiY() > 0 ? logicalDpiY() : 96; }
// Pixels per twip: DPI times the zoom fraction, divided by twips per inch. Doubling the zoom
// doubles the scale.
double RichTextEditor::scaleX() const { return dpiX() * m_zoom / 100.0 / kTwipsPerInch; }
double RichTextEditor::scaleY() const { return dpiY() * m_zoom / 100.0 / kTwipsPerInch; }

QSize RichTextEditor::pagePixels() const
{
    const PageSetup s = pageSetup();
    // The page size in pixels at the current zoom, each side rounded to the nearest pixel.
    return QSize(int(std::lround(s.pageWidth * scaleX())), int(std::lround(s.pageHeight * scaleY())));
}

void RichTextEditor::setZooming(int percent)
{
    // Zoom stays between 5 and 500 percent.
    percent = std::clamp(percent, 5, 500);
    if (percent == m_zoom)
        return;
    // The vertical scroll value is multiplied by the zoom ratio so about the same content stays at
    // the top. Example: going from 100 to 200 percent turns 1000 into 2000. The scroll bars are
    // updated first so the new range admits the new value.
    const double ratio = double(percent) / m_zoom;
    const int v = verticalScrollBar()->value();
    m_zoom = percent;
    updateScrollBars();
    verticalScrollBar()->setValue(int(v * ratio));
    updateRulers();
    viewport()->update();
}

void RichTextEditor::setRulersVisible(bool visible)
{
    m_rulers = visible;
    m_hruler->setVisible(visible);
    m_vruler->setVisible(visible);
    // The left and top viewport margins make room for the vertical and horizontal rulers.
    setViewportMargins(visible ? Ruler::kThickness : 0, visible ? Ruler::kThickness : 0, 0, 0);
}

QRect RichTextEditor::pageRectInViewport(int page) const
{
    const QSize size = pagePixels();
    // Pages are centred across the viewport, at least gap() from its left edge, and stacked
    // downward with gap() between them. Example: an 800-pixel page in a 1000-pixel viewport starts
    // at 100, less the horizontal scroll.
    const int x = std::max(gap(), (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const int y = gap() + page * (size.height() + gap()) - verticalScrollBar()->value();
    return QRect(QPoint(x, y), size);
}

void RichTextEditor::showPage(int page)
{
    // Scrolls so the page's top edge sits gap() below the viewport top.
    verticalScrollBar()->setValue(page * (pagePixels().height() + gap()));
}

void RichTextEditor::updateScrollBars()
{
    const QSize size = pagePixels();
    // Content width is one page plus a gap on each side. Content height is a gap, then each page
    // followed by a gap. The ranges never go negative.
    const int totalW = size.width() + 2 * gap();
    const int totalH = pageCount() * (size.height() + gap()) + gap();
    horizontalScrollBar()->setRange(0, std::max(0, totalW - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, totalH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
}

void RichTextEditor::updateRulers()
{
    if (!m_rulers)
        return;
    const QRect vp = viewport()->geometry();
    m_hruler->setGeometry(vp.left(), vp.top() - Ruler::kThickness, vp.width(), Ruler::kThickness);
    m_vruler->setGeometry(vp.left() - Ruler::kThickness, vp.top(), Ruler::kThickness, vp.height());
    const PageSetup s = pageSetup();
    // The vertical ruler normally follows the page holding the insertion point.
    const int page = std::clamp(caretPage(), 0, pageCount() - 1);
    QRect shown = pageRectInViewport(page);
    // The vertical ruler follows the first page on screen when the insertion point's page is not.
    if (shown.bottom() < 0 || shown.top() > viewport()->height()) {
        // The first page at the current scroll is the scroll value divided by one page-plus-gap
        // stride. The max keeps the divisor above zero.
        const int first = std::clamp(verticalScrollBar()->value() / std::max(1, pagePixels().height() + gap()), 0,
                                     pageCount() - 1);
        shown = pageRectInViewport(first);
    }
    // All pages share the same left edge, so page 0 positions the horizontal ruler.
    m_hruler->setGeometryValues(pageRectInViewport(0).left(), scaleX(), s.pageWidth, s.marginLeft, s.marginRight);
    // The ruler's top margin is the body's top, and its bottom margin is the space below the
    // body's bottom.
    m_vruler->setGeometryValues(shown.top(), scaleY(), s.pageHeight, m_document->bodyTop(),
                                s.pageHeight - m_document->bodyBottom());
}

void RichTextEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    updateRulers();
}

void RichTextEditor::scrollContentsBy(int, int)
{
    // The offsets are ignored: page positions are worked out from the scroll values on each paint,
    // so the whole viewport is repainted.
    updateRulers();
    viewport()->update();
}

// --- painting ---

void RichTextEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor(128, 128, 128));
    PageDecorations decorations;
    decorations.active = m_active;
    decorations.markActiveBlock = true;
    // Only the active block's cursor is shown. The caret is drawn only when the editor has focus,
    // the blink is on and nothing is selected.
    const QTextCursor& cursor = m_cursors[blockIndex(m_active)];
    decorations.cursorPosition = (hasFocus() && m_caretOn && !cursor.hasSelection()) ? cursor.position() : -1;
    if (cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = cursor;
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        decorations.selections.append(selection);
    }
    // Dots per inch at the current zoom, as paintPage expects.
    const double xRes = dpiX() * m_zoom / 100.0;
    const double yRes = dpiY() * m_zoom / 100.0;
    for (int page = 0; page < pageCount(); ++page) {
        const QRect rect = pageRectInViewport(page);
        // Pages run top to bottom, so pages above the exposed area are skipped and the loop ends
        // at the first page below it.
        if (rect.bottom() < event->rect().top())
            continue;
        if (rect.top() > event->rect().bottom())
            break;
        // A dark copy offset by 3 pixels serves as the page's shadow.
        painter.fillRect(rect.translated(3, 3), QColor(70, 70, 70));
        paintPage(painter, *m_document, page, rect, xRes, yRes, m_watermark, &decorations, m_zoom, event->rect());
        const int picture = selectedPicture();
        // A body picture gets its frame only on the caret's page. Header and footer repeat on
        // every page, so their pictures are framed on every page painted.
        if (picture >= 0 && (m_active != TextBlock::Body || page == caretPage())) {
            const QRectF r = pictureRect(m_active, picture).translated(blockOrigin(m_active, page));
            const QRectF shown(rect.left() + r.left() * scaleX(), rect.top() + r.top() * scaleY(), r.width() * scaleX(),
                               r.height() * scaleY());
            painter.setPen(QPen(QColor(40, 80, 200), 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(shown);
            // An 8-pixel square centred on the corner marks the resize handle that dragAt finds
            // within 5 pixels.
            painter.fillRect(QRectF(shown.bottomRight() - QPointF(4, 4), QSizeF(8, 8)), QColor(40, 80, 200));
        }
    }
}

QImage RichTextEditor::renderPage(int page, double dpi) const
{
    const PageSetup s = pageSetup();
    // The image size comes from the page size in twips at the given DPI. Dots per metre is DPI
    // divided by 0.0254: 300 DPI gives 11811.
    QImage image(int(std::lround(s.pageWidth * dpi / kTwipsPerInch)), int(std::lround(s.pageHeight * dpi / kTwipsPerInch)),
                 QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, *m_document, page, image.rect(), dpi, dpi, m_watermark);
    return image;
}

bool RichTextEditor::print(QPrinter& printer) const
{
    return printOrWriteFile(printer,
                            [&](QPagedPaintDevice& device) { return printDocument(*m_document, device, m_watermark); });
}

// --- hit testing and the caret ---

bool RichTextEditor::locate(const QPoint& point, int& page, QPointF& twips, TextBlock& block) const
{
    // Picks the page from the content y, clamped so points in gaps or past the last page go to the
    // nearest page. twips is relative to that page's top-left. The return value tells whether the
    // point lies on the page itself.
    const QSize size = pagePixels();
    const int contentY = point.y() + verticalScrollBar()->value() - gap();
    page = std::clamp(contentY < 0 ? 0 : contentY / (size.height() + gap()), 0, pageCount() - 1);
    const QRect rect = pageRectInViewport(page);
    twips = QPointF((point.x() - rect.left()) / scaleX(), (point.y() - rect.top()) / scaleY());
    block = blockAtHeight(*m_document, twips.y());
    return rect.contains(point);
}

QPointF RichTextEditor::blockOrigin(TextBlock block, int page) const
{
    if (block == TextBlock::Header)
        return m_document->headerRect().topLeft();
    if (block == TextBlock::Footer)
        return m_document->footerRect().topLeft();
    // The body is one continuous document, so its origin on page n is n page heights up.
    // Subtracting it adds n·pageHeight.
    return QPointF(0, -qreal(page) * pageSetup().pageHeight);
}

bool RichTextEditor::columnBorderAt(TextBlock block, const QPointF& at, QTextTable*& table, int& column) const
{
    QTextDocument* text = m_document->block(block);
    // Three pixels of tolerance, turned into twips at the current zoom.
    const qreal tolerance = 3 / scaleX();
    for (QTextTable* candidate : tablesOf(text)) {
        const QRectF r = text->documentLayout()->frameBoundingRect(candidate);
        if (at.y() < r.top() || at.y() > r.bottom())
            continue;
        // Walks each column's right border by adding up widths from the table's left. A column
        // with no width ends the walk, since the borders after it are unknown.
        qreal x = r.left();
        for (int c = 0; c < candidate->columns(); ++c) {
            const int width = columnWidth(candidate, c);
            if (width <= 0)
                break;
            x += width;
            if (std::abs(at.x() - x) <= tolerance) {
                table = candidate;
                column = c;
                return true;
            }
        }
    }
    return false;
}

// Describes the character at position; a cursor at position+1 reads that character's format. The
// box sits on the line's baseline. A null rect means there is no picture there or no layout.
QRectF RichTextEditor::pictureRect(TextBlock block, int position) const
{
    QTextDocument* text = m_document->block(block);
    QTextCursor c(text);
    // position+1 must stay below characterCount to be a valid cursor position.
    if (position < 0 || position + 1 >= text->characterCount())
        return QRectF();
    c.setPosition(position + 1);
    const QTextCharFormat f = c.charFormat();
    if (!f.isImageFormat())
        return QRectF();
    const QTextBlock b = text->findBlock(position);
    const QTextLayout* layout = b.layout();
    if (!layout)
        return QRectF();
    const QTextLine line = layout->lineForTextPosition(position - b.position());
    if (!line.isValid())
        return QRectF();
    // Moves layout-local coordinates into the block document's coordinates.
    const QPointF origin = text->documentLayout()->blockBoundingRect(b).topLeft() - layout->boundingRect().topLeft();
    const QSize size = pictureSize(f.toImageFormat());
    const qreal x = origin.x() + line.cursorToX(position - b.position());
    const qreal bottom = origin.y() + line.y() + line.ascent();
    return QRectF(x, bottom - size.height(), size.width(), size.height());
}

int RichTextEditor::selectedPicture() const
{
    const QTextCursor& c = m_cursors[blockIndex(m_active)];
    // A picture counts as selected only when exactly one character is selected and that character
    // is an image.
    if (!c.hasSelection() || c.selectionEnd() - c.selectionStart() != 1)
        return -1;
    return pictureRect(m_active, c.selectionStart()).isNull() ? -1 : c.selectionStart();
}

RichTextEditor::Drag::Kind RichTextEditor::dragAt(const QPoint& point, Drag* drag) const
{
    int page = 0;
    QPointF twips;
    TextBlock block = TextBlock::Body;
    if (!locate(point, page, twips, block))
        return Drag::None;
    // Checks are made in this order: the selected picture's resize corner, the picture body, then
    // a column border. With drag null, only the kind is reported, for the pointer shape.
    const int picture = selectedPicture();
    if (picture >= 0) {
        const QRectF r = pictureRect(m_active, picture).translated(blockOrigin(m_active, page));
        const QPointF corner = r.bottomRight();
        // The corner must be within 5 pixels on each axis.
        if (std::abs(corner.x() - twips.x()) * scaleX() <= 5 && std::abs(corner.y() - twips.y()) * scaleY() <= 5) {
            if (drag) {
                drag->kind = Drag::Picture;
                drag->block = m_active;
                drag->position = picture;
                drag->startSize = r.size().toSize();
            }
            return Drag::Picture;
        }
        if (r.contains(twips)) {
            if (drag) {
                drag->kind = Drag::MovePicture;
                drag->block = m_active;
                drag->position = picture;
            }
            return Drag::MovePicture;
        }
    }
    QTextTable* table = nullptr;
    int column = 0;
    // Borders are sought in the block under the point, which need not be the active block.
    if (columnBorderAt(block, twips - blockOrigin(block, page), table, column)) {
        if (drag) {
            drag->kind = Drag::Column;
            drag->block = block;
            drag->table = table;
            drag->column = column;
            drag->startSize = QSize(columnWidth(table, column), 0);
        }
        return Drag::Column;
    }
    return Drag::None;
}

RichTextEditor::Hit RichTextEditor::hitTest(const QPoint& point, bool allowBlockSwitch) const
{
    Hit hit;
    const QSize size = pagePixels();
    const int contentY = point.y() + verticalScrollBar()->value() - gap();
    // The page is found as in locate, but the point need not lie on the page.
    int page = contentY < 0 ? 0 : contentY / (size.height() + gap());
    page = std::clamp(page, 0, pageCount() - 1);
    const QRect rect = pageRectInViewport(page);
    const QPointF twips((point.x() - rect.left()) / scaleX(), (point.y() - rect.top()) / scaleY());
    hit.page = page;
    TextBlock block = m_active;
    // The block under the point is used only when switching is allowed; otherwise the hit stays in
    // the active block.
    if (allowBlockSwitch)
        block = blockAtHeight(*m_document, twips.y());
    hit.block = block;
    QTextDocument* text = m_document->block(block);
    QPointF at;
    if (block == TextBlock::Header)
        at = twips - m_document->headerRect().topLeft();
    else if (block == TextBlock::Footer)
        at = twips - m_document->footerRect().topLeft();
    else
        at = QPointF(twips.x(), twips.y() + qreal(page) * pageSetup().pageHeight);
    hit.position = text->documentLayout()->hitTest(at, Qt::FuzzyHit);
    if (hit.position < 0)
        hit.position = at.y() < 0 ? 0 : text->characterCount() - 1;
    return hit;
}

int RichTextEditor::caretPage() const
{
    // Header and footer have no page of their own, so the first page at the current scroll is
    // used.
    if (m_active != TextBlock::Body)
        return std::max(0, verticalScrollBar()->value() / std::max(1, pagePixels().height() + gap()));
    const QTextCursor& cursor = m_cursors[0];
    const QTextBlock block = cursor.block();
    const QRectF rect = m_document->body()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    qreal y = rect.top();
    if (layout) {
        const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
        if (line.isValid())
            y += line.y();
    }
    // The page is the caret line's y divided by the page height, clamped to existing pages.
    return std::clamp(int(y / pageSetup().pageHeight), 0, pageCount() - 1);
}

QRect RichTextEditor::caretRect() const
{
    const QTextCursor& cursor = m_cursors[blockIndex(m_active)];
    QTextDocument* text = m_document->block(m_active);
    const QTextBlock block = cursor.block();
    const QTextLayout* layout = block.layout();
    if (!layout)
        return QRect();
    const QRectF blockRect = text->documentLayout()->blockBoundingRect(block);
    const QPointF origin = blockRect.topLeft() - layout->boundingRect().topLeft();
    const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
    // 200 twips is the fallback caret height when no valid line is found.
    qreal x = origin.x(), y = origin.y(), h = 200;
    if (line.isValid()) {
        x += line.cursorToX(cursor.positionInBlock());
        y += line.y();
        h = line.height();
    }
    int page = 0;
    if (m_active == TextBlock::Header) {
        x += m_document->headerRect().left();
        y += m_document->headerRect().top();
        page = caretPage();
    } else if (m_active == TextBlock::Footer) {
        x += m_document->footerRect().left();
        y += m_document->footerRect().top();
        page = caretPage();
    } else {
        page = std::clamp(int(y / pageSetup().pageHeight), 0, pageCount() - 1);
        y -= qreal(page) * pageSetup().pageHeight;
    }
    const QRect pageRect = pageRectInViewport(page);
    // The caret is 3 pixels wide, shifted left by one to centre it on x, and at least 4 pixels
    // tall.
    return QRect(int(pageRect.left() + x * scaleX()) - 1, int(pageRect.top() + y * scaleY()), 3,
                 std::max(4, int(std::ceil(h * scaleY()))));
}

void RichTextEditor::ensureCaretVisible()
{
    // The text may just have grown by a page: the scroll range must already reach it.
    updateScrollBars();
    // Scrolls just enough to bring the caret inside the viewport, plus a 20-pixel margin on the
    // side it crossed.
    const QRect caret = caretRect();
    if (caret.isNull())
        return;
    QScrollBar* v = verticalScrollBar();
    if (caret.top() < 0)
        v->setValue(v->value() + caret.top() - 20);
    else if (caret.bottom() > viewport()->height())
        v->setValue(v->value() + caret.bottom() - viewport()->height() + 20);
    QScrollBar* h = horizontalScrollBar();
    if (caret.left() < 0)
        h->setValue(h->value() + caret.left() - 20);
    else if (caret.right() > viewport()->width())
        h->setValue(h->value() + caret.right() - viewport()->width() + 20);
}


} // namespace platform
