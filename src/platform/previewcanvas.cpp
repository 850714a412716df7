/*
 * Records drawing calls as commands on the last page, in millimetres, and replays them through
 * paintPreviewPage onto any painter, converting with a PaintContext only at paint time. The widget
 * stacks the pages in a column, all of one paper size. layoutChanged sets the scroll ranges from
 * zoom and paper, and paintEvent paints only the pages that meet the viewport. The nesting counter
 * of beginUpdate and endUpdate holds back repaints and relayout while many commands are added; the
 * outermost endUpdate relayouts once.
 */
#include "platform/previewcanvas.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPointMm = 25.4 / 72;
constexpr double kPenUnitMm = 25.4 / 96; // a pen width of 1 is one pixel of a 96-dpi screen
constexpr int kGap = 10;                 // pixels around and between the pages on the screen

} // namespace

void paintPreviewPage(QPainter& painter, const PreviewPage& page, const PaintContext& context)
{
    for (const PreviewCommand& c : page.commands) {
        switch (c.kind) {
        case PreviewCommand::Line: {
            // The pen width is turned into device units and raised to at least one device pixel,
            // so a thin line still shows at 5 % zoom. For example, width 1 at 100 % on a 96-dpi
            // screen is 0.2646 mm × 3.78 dots/mm ≈ 1.0.
            QPen pen(Qt::black, std::max(context.toDevice(c.penWidth * kPenUnitMm), 1.0));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(context.toDevice(c.from), context.toDevice(c.to));
            break;
        }
        case PreviewCommand::Text: {
            if (c.text.isEmpty())
                break;
            // Points become millimetres (10 pt × 25.4/72 ≈ 3.53 mm), and pageFont sizes the font
            // for the device from dotsPerMm.
            const QFont font = pageFont(c.fontName, c.fontSize * kPointMm, c.fontStyle, context.dotsPerMm,
                                        painter.device());
            const QFontMetricsF metrics(font, painter.device());
            QPointF at = context.toDevice(c.from);
            // For right-aligned text the anchor is the end, so the measured advance is subtracted.
            // drawText places a baseline, so adding the ascent makes the anchor the top of the
            // text.
            if (c.rightEdge)
                at.rx() -= metrics.horizontalAdvance(c.text);
            at.ry() += metrics.ascent();
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(at, c.text);
            break;
        }
        case PreviewCommand::Bitmap:
            if (!c.image.isNull())
                painter.drawImage(context.toDevice(c.rect).normalized(), c.image);
            break;
        }
    }
}

double PreviewCanvas::steppedZoom(double zoom, bool in)
{
    double next = zoom;
    if (in) {
        // The first step strictly above the zoom is taken: 100 goes to 120, and 400 goes to 500,
        // which the clamp brings back to 400. Zooming out searches backwards: 100 goes to 80, and
        // 5 finds no smaller step and stays.
        const auto step = std::find_if(kZoomSteps.begin(), kZoomSteps.end(), [&](int s) { return s > zoom; });
        if (step != kZoomSteps.end())
            next = *step;
    } else {
        const auto step = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(), [&](int s) { return s < zoom; });
        if (step != kZoomSteps.rend())
            next = *step;
    }
    return std::clamp(next, kMinZoom, kMaxZoom);
}

PreviewCanvas::PreviewCanvas(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The list always holds at least one page, here and after clear, so m_pages.back() in
    // addCommand always has a page.
    m_pages.emplace_back();
    viewport()->setAutoFillBackground(false);
}

void PreviewCanvas::clear()
{
    m_pages.clear();
    m_pages.emplace_back();
    layoutChanged();
}

void PreviewCanvas::newPage()
{
    m_pages.emplace_back();
    layoutChanged();
}

void PreviewCanvas::setPaperSize(const QSizeF& millimetres)
{
    // A zero or negative size is ignored and the old paper kept, so the layout always works with a
    // positive page.
    if (millimetres.width() <= 0 || millimetres.height() <= 0)
        return;
    m_paper = millimetres;
    layoutChanged();
}

void PreviewCanvas::paintPage(int index, QPainter& painter, const PaintContext& context) const
{
    if (index >= 0 && index < pageCount())
        paintPreviewPage(painter, m_pages[size_t(index)], context);
}

void PreviewCanvas::setFont(const QString& name, FontStyle style, double points)
{
    m_fontName = name;
    m_fontStyle = style;
    m_fontSize = points;
}

void PreviewCanvas::beginUpdate() { ++m_updateDepth; }

void PreviewCanvas::endUpdate()
{
    // Surplus endUpdate calls at depth 0 do nothing; only the call that takes the depth from 1 to
    // 0 relayouts.
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        layoutChanged();
}

void PreviewCanvas::addCommand(PreviewCommand command)
{
    m_pages.back().commands.push_back(std::move(command));
    // While updating, no repaint is requested; the final endUpdate repaints once through
    // layoutChanged.
    if (!updating())
        viewport()->update();
}

void PreviewCanvas::line(double x1, double y1, double x2, double y2)
{
    PreviewCommand c;
    c.kind = PreviewCommand::Line;
    c.from = QPointF(x1, y1);
    c.to = QPointF(x2, y2);
    c.penWidth = m_penWidth;
    addCommand(std::move(c));
}

PreviewCommand PreviewCanvas::textCommand(double x, double y, const QString& text, bool rightEdge) const
{
    PreviewCommand c;
    c.kind = PreviewCommand::Text;
    c.from = QPointF(x, y);
    c.text = text;
    c.rightEdge = rightEdge;
    c.fontName = m_fontName;
    c.fontSize = m_fontSize;
    c.fontStyle = m_fontStyle;
    return c;
}

void PreviewCanvas::textOut(double x, double y, const QString& text) { addCommand(textCommand(x, y, text, false)); }

void PreviewCanvas::textOutRight(double x, double y, const QString& text)
{
    addCommand(textCommand(x, y, text, true));
}

void PreviewCanvas::stretchDraw(const QRectF& rect, const QImage& image)
{
    PreviewCommand c;
    c.kind = PreviewCommand::Bitmap;
    c.rect = rect;
    c.image = image;
    addCommand(std::move(c));
}

void PreviewCanvas::setZoom(double percent)
{
    const double zoom = std::clamp(percent, kMinZoom, kMaxZoom);
    // An unchanged zoom returns early, so zoomChanged is emitted only on a real change.
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    layoutChanged();
    emit zoomChanged(m_zoom);
}

void PreviewCanvas::setMargins(const QMarginsF& millimetres)
{
    m_margins = millimetres;
    viewport()->update();
}

// A logicalDpiX of 96 at 100 % gives 96 / 25.4 ≈ 3.78 dots per millimetre.
double PreviewCanvas::screenScale() const { return logicalDpiX() / 25.4 * m_zoom / 100.0; }

QSize PreviewCanvas::contentSize() const
{
    const double scale = screenScale();
    const int w = int(std::ceil(m_paper.width() * scale));
    const int h = int(std::ceil(m_paper.height() * scale));
    // A4 at 3.78 dots/mm is 794 × 1123 pixels, so three pages give a width of 814 and a height of
    // 3 × 1133 + 10 = 3409.
    return QSize(w + 2 * kGap, pageCount() * (h + kGap) + kGap);
}

void PreviewCanvas::layoutChanged()
{
    // Skipped while updating; the outermost endUpdate calls it again.
    if (updating())
        return;
    const QSize content = contentSize();
    const QSize view = viewport()->size();
    // The range is the overflow of the content beyond the view, 0 when the content fits.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    viewport()->update();
}

void PreviewCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutChanged();
}

void PreviewCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    // While updating, only the background is painted, so a half-drawn page never shows.
    if (updating())
        return;
    const double scale = screenScale();
    const QSizeF page(m_paper.width() * scale, m_paper.height() * scale);
    const QSize content = contentSize();
    // Centred while narrower than the view.
    const double left = content.width() < viewport()->width() ? (viewport()->width() - page.width()) / 2
                                                              : kGap - horizontalScrollBar()->value();
    double top = kGap - verticalScrollBar()->value();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (int i = 0; i < pageCount(); ++i, top += page.height() + kGap) {
        const QRectF paper(left, top, page.width(), page.height());
        // Pages wholly above or below the viewport are skipped, but top still advances for the
        // next page.
        if (paper.bottom() < 0 || paper.top() > viewport()->height())
            continue;
        painter.fillRect(paper, Qt::white);
        PaintContext context;
        context.dotsPerMm = scale;
        context.origin = paper.topLeft();
        painter.save();
        // The clip keeps commands outside the paper from spilling into the grey gap.
        painter.setClipRect(paper);
        paintPreviewPage(painter, m_pages[size_t(i)], context);
        const QRectF inner(context.toDevice(QPointF(m_margins.left(), m_margins.top())),
                           context.toDevice(QPointF(m_paper.width() - m_margins.right(),
                                                    m_paper.height() - m_margins.bottom())));
        // Null margins draw no frame. Pen width 0 is a cosmetic pen of one device pixel at any
        // zoom.
        if (!m_margins.isNull()) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(QColor(192, 192, 192), 0, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(inner);
        }
        painter.restore();
    }
}

} // namespace platform
