/*
 * Shows a PageSource's pages stacked vertically, each scaled by pageScale() to fit the viewport
 * less kGap on every side. layoutChanged() sets the scroll range from the page heights, each
 * rounded up, plus gaps. paintEvent() walks the pages from the scroll value with the same
 * rounding, so both agree on where each page lies. Setting pages and resizing rerun the layout,
 * because the scale depends on the viewport size.
 */
#include "platform/pagebox.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace platform {

PageBox::PageBox(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

PageBox::~PageBox() = default;

void PageBox::setPages(std::unique_ptr<PageSource> pages)
{
    m_pages = std::move(pages);
    verticalScrollBar()->setValue(0);
    layoutChanged();
}

// Fits the whole page: viewport 620x420 and paper 210x297 give min(600/210, 400/297) ≈ 1.35 dots
// per mm. Gives 0 when there are no pages or the index is out of range.
double PageBox::pageScale(int index) const
{
    if (!m_pages || index < 0 || index >= m_pages->pageCount())
        return 0;
    const QSizeF paper = m_pages->pageSize(index);
    const double width = std::max(1, viewport()->width() - 2 * kGap);
    const double height = std::max(1, viewport()->height() - 2 * kGap);
    return std::min(width / paper.width(), height / paper.height());
}

void PageBox::layoutChanged()
{
    int content = kGap;
    if (m_pages)
        for (int i = 0; i < m_pages->pageCount(); ++i)
            content += int(std::ceil(m_pages->pageSize(i).height() * pageScale(i))) + kGap;
    // The range ends where the viewport's bottom meets the content's bottom; shorter content
    // cannot scroll.
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    viewport()->update();
}

void PageBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutChanged();
}

void PageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    if (!m_pages)
        return;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    double top = kGap - verticalScrollBar()->value();
    for (int i = 0; i < m_pages->pageCount(); ++i) {
        const double scale = pageScale(i);
        const QSizeF size = m_pages->pageSize(i) * scale;
        const QRectF paper((viewport()->width() - size.width()) / 2, top, size.width(), size.height());
        top += std::ceil(size.height()) + kGap;
        // Pages wholly above the view are skipped, and the walk stops at the first page wholly
        // below it.
        if (paper.bottom() < 0)
            continue;
        if (paper.top() > viewport()->height())
            break;
        painter.fillRect(paper, Qt::white);
        PaintContext context;
        context.dotsPerMm = scale;
        context.origin = paper.topLeft();
        painter.save();
        // The clip keeps a page's painting off its neighbours; save() and restore() drop it before
        // the next page.
        painter.setClipRect(paper);
        m_pages->paintPage(i, painter, context);
        painter.restore();
    }
}

} // namespace platform
