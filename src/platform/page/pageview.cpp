#include "platform/page/pageview.h"

#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"

#include <QPainter>
#include <cmath>

namespace platform {

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PageView::setDocument(PageDocument* document)
{
    if (m_document == document)
        return;
    disconnect(m_changedConnection);
    m_document = document;
    if (document)
        m_changedConnection = connect(document, &PageDocument::changed, this, [this] {
            updateGeometry();
            update();
        });
    updateGeometry();
    update();
}

void PageView::setScreenDpm(double dotsPerMm)
{
    if (dotsPerMm <= 0 || dotsPerMm == m_screenDpm)
        return;
    m_screenDpm = dotsPerMm;
    scaleChanged();
}

void PageView::setZoomPercent(double percent)
{
    if (percent <= 0 || percent == m_zoomPercent)
        return;
    m_zoomPercent = percent;
    scaleChanged();
}

void PageView::scaleChanged()
{
    updateGeometry();
    update();
    emit zoomChanged();
}

QRectF PageView::pageRect() const
{
    if (!m_document)
        return QRectF();
    return QRectF(kMargin, kMargin, m_document->pageWidth() * scale(),
                  m_document->pageHeight() * scale());
}

QSize PageView::sizeHint() const
{
    const QRectF page = pageRect();
    return QSize(int(std::ceil(page.right())) + kMargin, int(std::ceil(page.bottom())) + kMargin);
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    if (!m_document)
        return;
    const QRectF page = pageRect();
    painter.fillRect(page, Qt::white);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    PaintContext context;
    context.dotsPerMm = scale();
    context.origin = page.topLeft();
    const Page& current = *m_document->currentPage();
    paintPage(painter, current, context);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::blue, 0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    for (const PageShape* shape : current.selectedShapes()) {
        const QRectF box = context.toDevice(shape->docRect()).normalized();
        painter.save();
        if (shape->docAngle() != 0) {
            painter.translate(box.center());
            painter.rotate(-double(shape->docAngle()));
            painter.translate(-box.center());
        }
        painter.drawRect(box);
        painter.restore();
    }
}

} // namespace platform
