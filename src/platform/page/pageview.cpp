/*
 * Shows one page of a document in a widget and lets the mouse select, move, resize and insert
 * shapes, with rulers beside it in a scroll area. PageView converts between millimetres and pixels
 * through kMargin and scale(). It renders the exposed part of the page with renderPageArea at a
 * resolution tied to the screen scale, and draws the grid, margin frame, selection handles and
 * drag rectangles over it. A mouse press picks a kind of drag; moves change shapes inside a
 * beginChange/endChange pair of the document, so each drag becomes one undo step, and the release
 * finishes it. The document's shapeChanged and changed signals drive partial or whole repaints,
 * using the extents recorded at the last painting. PageEditorView hosts the view and two rulers in
 * its viewport margins and repaints the rulers on scroll and zoom.
 */
#include "platform/page/pageview.h"

#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>
#include <cmath>

namespace platform {

namespace {

// A point turned about a centre by degrees counter-clockwise on the page (y points down).
QPointF turned(const QPointF& p, const QPointF& centre, double degrees)
{
    // A zero angle returns the point exactly, with no rounding from sine and cosine.
    if (degrees == 0)
        return p;
    const double r = qDegreesToRadians(degrees);
    const QPointF d = p - centre;
    // Example: 90 degrees with d = (10,0) gives centre plus (0,-10). A point to the right of the
    // centre goes up, which is counter-clockwise with y pointing down, the same turn GroupCommand
    // gives the children of a group.
    return centre + QPointF(d.x() * std::cos(r) + d.y() * std::sin(r), -d.x() * std::sin(r) + d.y() * std::cos(r));
}

// A page point in the shape's own unturned frame.
QPointF intoShape(const PageShape& shape, const QPointF& mm)
{
    // Turning back by the shape's own angle lets hit tests and handle lookups compare against the
    // unturned box.
    return turned(mm, shape.docRect().center(), -double(shape.docAngle()));
}

bool isLine(const PageShape& shape) { return dynamic_cast<const LineShape*>(&shape) != nullptr; }

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // t is the projection of p onto the segment, clamped to its ends. A segment of zero length
    // gives t = 0, which is the distance to a.
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + ab * t;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

bool hits(const PageShape& shape, const QPointF& mm, double tolerance)
{
    // Invisible shapes are never hit. Lines are hit within tolerance of the segment between the
    // box's top-left and bottom-right corners. Filled polygons and all other shapes are hit
    // anywhere in their box widened by tolerance.
    if (!shape.isVisible())
        return false;
    const QPointF p = intoShape(shape, mm);
    const QRectF box = shape.docRect();
    if (isLine(shape))
        return distanceToSegment(p, box.topLeft(), box.bottomRight()) <= tolerance;
    const QRectF outer = box.normalized().adjusted(-tolerance, -tolerance, tolerance, tolerance);
    const auto* polygon = dynamic_cast<const PolygonShape*>(&shape);
    if (!polygon || polygon->useFill())
        return outer.contains(p);
    // A figure without fill is hit on its outline only, so that what lies inside a frame stays
    // within reach.
    const QRectF inner = box.normalized().adjusted(tolerance, tolerance, -tolerance, -tolerance);
    if (dynamic_cast<const EllipseShape*>(&shape)) {
        // A box with no width or height counts as containing nothing, which also keeps the
        // divisions below away from zero.
        const auto inside = [&p](const QRectF& r) {
            if (r.width() <= 0 || r.height() <= 0)
                return false;
            const double x = (p.x() - r.center().x()) / (r.width() / 2);
            const double y = (p.y() - r.center().y()) / (r.height() / 2);
            // Example: a 20 x 10 box centred at the origin with p = (10,0) gives x = 1 and y = 0,
            // so the point lies on the ellipse and counts as inside.
            return x * x + y * y <= 1;
        };
        return inside(outer) && !inside(inner);
    }
    // When the box is thinner than twice the tolerance, inner is invalid and the whole widened box
    // counts as outline.
    return outer.contains(p) && !(inner.isValid() && inner.contains(p));
}

// The handle points of a shape in its unturned frame: the corners and edge middles of its box,
// numbered clockwise from the top-left corner (0 .. 7); a line has its two ends, 0 and 4.
QList<QPair<int, QPointF>> handlePoints(const PageShape& shape)
{
    // docRect is used as it stands, so a line's two ends keep their direction even when its box is
    // not normalized.
    const QRectF b = shape.docRect();
    if (isLine(shape))
        return {{0, b.topLeft()}, {4, b.bottomRight()}};
    const double cx = b.center().x(), cy = b.center().y();
    return {{0, b.topLeft()},  {1, {cx, b.top()}},    {2, b.topRight()},   {3, {b.right(), cy}},
            {4, b.bottomRight()}, {5, {cx, b.bottom()}}, {6, b.bottomLeft()}, {7, {b.left(), cy}}};
}

// The box after dragging a handle to a point (in the shape's frame).
QRectF resized(const QRectF& original, int handle, const QPointF& to)
{
    // Handles 0, 6 and 7 move the left edge, 2, 3 and 4 the right, 0, 1 and 2 the top, and 4, 5
    // and 6 the bottom, so a corner moves two edges and an edge middle one. Example: handle 3 of
    // (0,0)-(10,10) dragged to (15,7) gives (0,0)-(15,10). Dragging past the opposite edge inverts
    // the box, and callers normalize it for shapes other than lines.
    double left = original.left(), top = original.top(), right = original.right(), bottom = original.bottom();
    if (handle == 0 || handle == 6 || handle == 7)
        left = to.x();
    if (handle == 2 || handle == 3 || handle == 4)
        right = to.x();
    if (handle == 0 || handle == 1 || handle == 2)
        top = to.y();
    if (handle == 4 || handle == 5 || handle == 6)
        bottom = to.y();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void setBox(PageShape& shape, const QRectF& box)
{
    shape.setDocLeft(float(box.left()));
    shape.setDocTop(float(box.top()));
    shape.setDocWidth(float(box.width()));
    shape.setDocHeight(float(box.height()));
}

} // namespace

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills every exposed pixel itself, so Qt need not clear the background first.
    // Mouse tracking reports moves without a button, so mouseMoved is emitted while hovering too.
    setAutoFillBackground(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PageView::~PageView()
{
    // A view destroyed in the middle of a drag closes the open change, so the shapes moved so far
    // are recorded as an undo step.
    if (m_changeStarted && m_document)
        m_document->endChange();
}

void PageView::setDocument(PageDocument* document)
{
    if (m_document == document)
        return;
    disconnect(m_changedConnection);
    disconnect(m_shapeChangedConnection);
    m_document = document;
    // Drag state and dirty tracking belong to the old document and would point at its shapes.
    m_drag = Drag::None;
    m_extents.clear();
    m_dirtyMm = QRectF();
    m_shapeDirty = false;
    if (document) {
        // A changed shape repaints what it covered when it was last painted and what it covers
        // now, each widened by the shape's drawing margins; any other change repaints the view.
        m_shapeChangedConnection = connect(document, &PageDocument::shapeChanged, this, [this](PageShape* shape) {
            const QRectF now = drawingExtent(*shape);
            // The area to repaint grows by the shape's extent at its last painting and its extent
            // now. A shape not painted yet has no recorded extent and counts with its current one.
            // The repaint waits for the document's changed signal.
            m_dirtyMm = m_dirtyMm.united(m_extents.value(shape->id(), now)).united(now);
            m_extents.insert(shape->id(), now);
            m_shapeDirty = true;
        });
        m_changedConnection = connect(document, &PageDocument::changed, this, [this] {
            // A new page size (a loaded document) changes the canvas.
            if (sizeHint() != m_lastSizeHint) {
                m_lastSizeHint = sizeHint();
                updateGeometry();
                if (inScrollArea())
                    resize(m_lastSizeHint);
                // A new size repaints the whole view, so the collected dirty area is not needed.
                m_shapeDirty = false;
            }
            if (m_shapeDirty)
                update(dirtyPixels(m_dirtyMm));
            else
                update();
            m_dirtyMm = QRectF();
            m_shapeDirty = false;
        });
    }
    // Also run with a null document, where the size hint shrinks to the margins alone.
    scaleChanged();
}

void PageView::setScreenDpm(double dotsPerMm)
{
    // Non-positive values and the current value are ignored, so no needless resize or repaint
    // follows.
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

bool PageView::inScrollArea() const
{
    // QScrollArea::setWidget puts the view into the scroll area's viewport, so the scroll area is
    // the view's grandparent.
    return parentWidget() && qobject_cast<QScrollArea*>(parentWidget()->parentWidget());
}

void PageView::scaleChanged()
{
    m_lastSizeHint = sizeHint();
    updateGeometry();
    if (inScrollArea())
        resize(m_lastSizeHint);
    update();
    emit zoomChanged();
}

QRectF PageView::pageRect() const
{
    if (!m_document)
        return QRectF();
    return QRectF(kMargin, kMargin, m_document->pageWidth() * scale(), m_document->pageHeight() * scale());
}

// toMm and toPixel are inverses. At scale 4, the pixel (kMargin+40, kMargin+8) is the page point
// (10,2) mm.
QPointF PageView::toMm(const QPointF& pixel) const { return (pixel - QPointF(kMargin, kMargin)) / scale(); }
QPointF PageView::toPixel(const QPointF& mm) const { return QPointF(kMargin, kMargin) + mm * scale(); }

QSize PageView::sizeHint() const
{
    const QRectF page = pageRect();
    // The size covers the page, rounded up to whole pixels, plus kMargin after its right and
    // bottom edges.
    return QSize(int(std::ceil(page.right())) + kMargin, int(std::ceil(page.bottom())) + kMargin);
}

void PageView::setMargins(float left, float top, float right, float bottom)
{
    // x and y hold the left and top margins, while width and height hold the right and bottom
    // margins, not a size; marginRect turns them into the inner rectangle. Once set, the frame
    // stays shown.
    m_margins = QRectF(left, top, right, bottom);
    m_showMargins = true;
    update();
}

QRectF PageView::marginRect() const
{
    if (!m_document)
        return QRectF();
    return QRectF(QPointF(m_margins.x(), m_margins.y()),
                  QPointF(m_document->pageWidth() - m_margins.width(), m_document->pageHeight() - m_margins.height()));
}

void PageView::setGridSize(float mm)
{
    // Non-positive sizes are ignored, so snapped never divides by zero.
    if (mm > 0) {
        m_grid = mm;
        update();
    }
}

void PageView::setGridColor(const QColor& color)
{
    m_gridColor = color;
    update();
}

void PageView::setShowGrid(bool on)
{
    m_showGrid = on;
    update();
}

void PageView::setHandleColor(const QColor& color)
{
    m_handleColor = color;
    update();
}

float PageView::snapped(float mm) const
{
    if (!m_snap || m_grid <= 0)
        return mm;
    // The value goes to the nearest multiple of the grid. With a 5 mm grid, 12.4 gives 10 and 12.6
    // gives 15.
    return float(std::round(double(mm) / double(m_grid)) * double(m_grid));
}

bool PageView::editable() const
{
    // Selection works in every mode; moving, resizing and inserting need an editable, writable
    // document in edit mode.
    return m_document && !m_document->isReadOnly() && m_document->viewMode() == PageDocument::ViewMode::Edit;
}

void PageView::handOver(std::unique_ptr<PageShape> shape)
{
    m_pending = std::move(shape); // a shape handed over before is given up
    // The cross cursor marks insert mode: the next left press in an editable view starts an Insert
    // drag with this shape.
    setCursor(m_pending ? Qt::CrossCursor : Qt::ArrowCursor);
}

// ---- painting ----------------------------------------------------------------------------------

void PageView::paintGrid(QPainter& painter, const QRectF& page, const QRect& exposed) const
{
    // Grid lines closer than 3 pixels are not drawn. A 5 mm grid at 0.5 pixels per millimetre, 2.5
    // pixels apart, shows none.
    const double step = m_grid * scale();
    if (!m_showGrid || step < 3)
        return;
    painter.setPen(QPen(m_gridColor, 0));
    const QRectF area = page.intersected(QRectF(exposed));
    // Line numbers are counted from the page's corner, so a partial repaint draws exactly the
    // lines a whole repaint draws there.
    const int firstX = int(std::ceil((area.left() - page.left()) / step));
    const int lastX = int(std::floor((area.right() - page.left()) / step));
    const int firstY = int(std::ceil((area.top() - page.top()) / step));
    const int lastY = int(std::floor((area.bottom() - page.top()) / step));
    QVector<QLineF> lines;
    lines.reserve(std::max(0, lastX - firstX + 1) + std::max(0, lastY - firstY + 1));
    for (int i = firstX; i <= lastX; ++i) {
        // Rounding and adding half a pixel puts each one-pixel cosmetic line on a pixel's centre,
        // so it stays sharp.
        const double x = std::round(page.left() + i * step) + 0.5;
        lines.append(QLineF(x, area.top(), x, area.bottom()));
    }
    for (int i = firstY; i <= lastY; ++i) {
        const double y = std::round(page.top() + i * step) + 0.5;
        lines.append(QLineF(area.left(), y, area.right(), y));
    }
    painter.drawLines(lines);
}

void PageView::paintHandles(QPainter& painter) const
{
    const double half = kHandleSize / 2.0;
    // Each selected shape gets a dotted frame of its box turned by its angle, with white squares
    // of kHandleSize pixels at its handle points. The squares are drawn in pixels, so they keep
    // their size at any zoom.
    for (const PageShape* shape : m_document->selectedShapes()) {
        const QPointF centre = shape->docRect().center();
        const double angle = shape->docAngle();
        QPolygonF frame;
        const QRectF box = shape->docRect();
        for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()})
            frame << toPixel(turned(corner, centre, angle));
        painter.setPen(QPen(m_handleColor, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(frame);
        painter.setPen(QPen(m_handleColor, 0));
        painter.setBrush(Qt::white);
        for (const auto& handle : handlePoints(*shape)) {
            const QPointF p = toPixel(turned(handle.second, centre, angle));
            painter.drawRect(QRectF(p.x() - half, p.y() - half, kHandleSize, kHandleSize));
        }
    }
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The opaque paint attribute leaves the exposed area uncleared, so it is filled with grey
    // before the white page goes on.
    painter.fillRect(event->rect(), QColor(128, 128, 128));
    if (!m_document)
        return;
    const QRectF page = pageRect();
    painter.fillRect(page, Qt::white);
    paintGrid(painter, page, event->rect());
    if (m_showMargins) { // a thin dotted frame
        painter.setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        const QRectF margins = marginRect();
        painter.drawRect(QRectF(toPixel(margins.topLeft()), toPixel(margins.bottomRight())));
    }

    paintShapes(painter, page, event->rect());
    // paintShapes restores the painter state, so this setting applies to the handles and the
    // rectangle alone.
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintHandles(painter);
    // During a band or insert drag, the rectangle from the press point to the mouse is drawn;
    // mouseMoveEvent repaints the whole view for it.
    if (m_drag == Drag::Band || m_drag == Drag::Insert) {
        painter.setPen(QPen(m_handleColor, 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(toPixel(m_pressMm), toPixel(m_currentMm)).normalized());
    }
}

QRect PageView::dirtyPixels(const QRectF& mm) const
{
    // Beyond the drawing itself: the handles of a selected shape, the one-pixel least width of
    // thin lines and antialiasing, and a whole rendered pixel at a coarse render resolution.
    const double rendered = std::max(1.0, scale() / renderScale());
    // Example: at scale 4 with a render scale of 2, rendered is 2 and slack is kHandleSize/2 + 5
    // pixels on every side.
    const int slack = kHandleSize / 2 + 3 + int(std::ceil(rendered));
    return QRectF(toPixel(mm.topLeft()), toPixel(mm.bottomRight())).toAlignedRect().adjusted(-slack, -slack, slack, slack);
}

double PageView::renderScale() const
{
    if (!m_document)
        return scale();
    // A whole number of rendered pixels to a screen pixel, or of screen pixels to a rendered one,
    // so that every repaint of a part of the view lays its pixels on the same grid.
    const double factor = m_document->renderDpm() / scale();
    if (factor >= 1)
        return scale() * std::min(std::round(factor), kMaxRenderFactor);
    return scale() / std::min(std::round(1 / factor), 1 / kMinRenderFactor);
}

void PageView::paintShapes(QPainter& painter, const QRectF& page, const QRect& exposed)
{
    const Page& current = *m_document->currentPage();
    // The extents of every shape as painted now; shapeChanged later uses them to clear a shape's
    // old drawing.
    m_extents.clear();
    for (int i = 0; i < current.shapeCount(); ++i)
        m_extents.insert(current.shape(i)->id(), drawingExtent(*current.shape(i)));
    const QRect area = exposed.intersected(page.toAlignedRect());
    if (area.isEmpty())
        return;
    // The shapes are rendered at the document's render resolution and then shown at the view's
    // scale: a low resolution draws faster and coarser, a high one finer (held within
    // kMinRenderFactor to kMaxRenderFactor rendered pixels per screen pixel).
    const double dpm = renderScale();
    painter.save();
    painter.setClipRect(area);
    if (dpm >= scale()) {
        // k x k rendered pixels averaged into each screen pixel.
        const int k = int(std::lround(dpm / scale()));
        const QSize pixels = area.size() * k;
        // The rendered area in millimetres is exactly the exposed area: pixels / dpm = area size /
        // scale.
        const QRectF mm(toMm(area.topLeft()), QSizeF(pixels) / dpm);
        const QImage rendered = renderPageArea(current, mm, pixels);
        painter.drawImage(area.topLeft(),
                          k == 1 ? rendered : rendered.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        // Whole rendered pixels on a grid fixed to the page's corner, so that repainting a part
        // of the view puts its pixels where a whole repaint puts them.
        const QPointF from = toMm(area.topLeft()) * dpm;
        const QPointF to = toMm(QPointF(area.right() + 1, area.bottom() + 1)) * dpm;
        const QPoint first(int(std::floor(from.x())), int(std::floor(from.y())));
        const QPoint last(int(std::ceil(to.x())), int(std::ceil(to.y())));
        const QRectF mm(QPointF(first) / dpm, QPointF(last) / dpm);
        const QImage rendered = renderPageArea(current, mm, QSize(last.x() - first.x(), last.y() - first.y()));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Without smooth transformation each rendered pixel is drawn as a sharp block of screen
        // pixels.
        painter.drawImage(QRectF(toPixel(mm.topLeft()), toPixel(mm.bottomRight())), rendered);
    }
    painter.restore();
}

// ---- mouse -------------------------------------------------------------------------------------

PageShape* PageView::shapeAt(const QPointF& mm) const
{
    const Page& page = *m_document->currentPage();
    // The tolerance is 3 screen pixels at any zoom. The loop runs from the top, so the shape
    // painted last wins.
    const double tolerance = 3.0 / scale();
    for (int i = page.shapeCount() - 1; i >= 0; --i) {
        if (hits(*page.shape(i), mm, tolerance))
            return page.shape(i);
    }
    return nullptr;
}

std::pair<PageShape*, int> PageView::handleAt(const QPointF& mm) const
{
    // The reach is half a handle plus one pixel, in millimetres. Shapes are tried from the end of
    // the selected list, and the first handle in reach wins.
    const double reach = (kHandleSize / 2.0 + 1) / scale();
    const QList<PageShape*> selected = m_document->selectedShapes();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const QPointF p = intoShape(**it, mm);
        for (const auto& handle : handlePoints(**it)) {
            if (std::abs(p.x() - handle.second.x()) <= reach && std::abs(p.y() - handle.second.y()) <= reach)
                return {*it, handle.first};
        }
    }
    return {nullptr, -1};
}

void PageView::mousePressEvent(QMouseEvent* event)
{
    if (!m_document || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressPixel = event->position();
    m_pressMm = m_currentMm = toMm(event->position());
    m_changeStarted = false;
    m_originals.clear();
    // A pending shape starts an insert only in an editable view; otherwise the press goes on to
    // select.
    if (m_pending && editable()) {
        m_drag = Drag::Insert;
        return;
    }
    // Shift or Control toggles selection and never grabs a handle.
    const bool adding = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (editable() && !adding) {
        const auto [shape, handle] = handleAt(m_pressMm);
        if (shape) {
            m_drag = Drag::Resize;
            m_dragShape = shape;
            m_handle = handle;
            m_originalRect = shape->docRect();
            return;
        }
    }
    PageShape* hit = shapeAt(m_pressMm);
    if (!hit) {
        // A press on empty page clears the selection unless adding. Either way a band drag starts,
        // and its shapes are added to the selection on release.
        if (!adding)
            m_document->clearSelection();
        m_drag = Drag::Band;
        return;
    }
    if (adding) {
        m_document->setSelected(hit, !hit->isSelected());
        m_drag = Drag::None;
        return;
    }
    // Pressing on a shape that is already selected keeps the rest of the selection, so all
    // selected shapes move together.
    if (!hit->isSelected()) {
        m_document->clearSelection();
        m_document->select(hit);
    }
    m_dragShape = hit;
    m_drag = editable() ? Drag::Move : Drag::None;
    // The start positions of all selected shapes; each move sets positions from these, so snapping
    // and rounding do not build up over a drag.
    for (PageShape* shape : m_document->selectedShapes())
        m_originals.append({shape, QPointF(shape->docLeft(), shape->docTop())});
}

void PageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_document)
        return;
    const QPointF mm = toMm(event->position());
    m_currentMm = mm;
    // Moves under 3 pixels from the press are not drags, so a plain click makes no change and no
    // undo step.
    const bool dragged = (event->position() - m_pressPixel).manhattanLength() >= 3;
    switch (m_drag) {
    case Drag::Move:
        if (dragged && m_dragShape) {
            if (!m_changeStarted) {
                m_document->beginChange(m_document->selectedShapes());
                m_changeStarted = true;
            }
            // The dragged shape's corner goes onto the grid; the others keep their distance to it.
            QPointF origin;
            for (const auto& o : m_originals)
                if (o.first == m_dragShape)
                    origin = o.second;
            const QPointF delta = mm - m_pressMm;
            // Example: with a 5 mm grid, the dragged shape's left at 12 and a mouse move of 9.3
            // mm, snapped(21.3) is 20, so dx is 8 and every selected shape moves 8 mm.
            const float dx = snapped(float(origin.x() + delta.x())) - float(origin.x());
            const float dy = snapped(float(origin.y() + delta.y())) - float(origin.y());
            for (const auto& o : m_originals) {
                o.first->setDocLeft(float(o.second.x()) + dx);
                o.first->setDocTop(float(o.second.y()) + dy);
            }
        }
        break;
    case Drag::Resize:
        if (dragged && m_dragShape) {
            if (!m_changeStarted) {
                m_document->beginChange({m_dragShape});
                m_changeStarted = true;
            }
            // The point in the frame the shape had when the drag began.
            const QPointF local = turned(mm, m_originalRect.center(), -double(m_dragShape->docAngle()));
            QRectF box = resized(m_originalRect, m_handle, QPointF(snapped(float(local.x())), snapped(float(local.y()))));
            // A line's box stays as the handles leave it, so its two ends keep their places.
            if (!isLine(*m_dragShape))
                box = box.normalized();
            setBox(*m_dragShape, box);
        }
        break;
    case Drag::Band:
    case Drag::Insert:
        update();
        break;
    case Drag::None:
        break;
    }
    emit mouseMoved(mm, event->modifiers());
}

void PageView::finishDrag(const QPointF& mm)
{
    const Drag drag = m_drag;
    m_drag = Drag::None;
    // Dragging is measured in pixels at the current scale, with the same 3-pixel threshold as
    // mouseMoveEvent.
    const bool dragged = (toPixel(mm) - toPixel(m_pressMm)).manhattanLength() >= 3;
    switch (drag) {
    case Drag::Move:
    case Drag::Resize:
        // A change is open only when the mouse really moved, so a click on a shape records
        // nothing.
        if (m_changeStarted)
            m_document->endChange();
        break;
    case Drag::Band: {
        const QRectF band = QRectF(m_pressMm, mm).normalized();
        if (dragged) {
            const Page& page = *m_document->currentPage();
            for (int i = 0; i < page.shapeCount(); ++i) {
                PageShape* shape = page.shape(i);
                // The band selects each visible shape whose unturned box lies wholly inside it,
                // adding to the current selection.
                if (shape->isVisible() && band.contains(shape->docRect().normalized()))
                    m_document->select(shape);
            }
        }
        update();
        break;
    }
    case Drag::Insert: {
        if (!m_pending)
            break;
        // The pending shape is used up by this release, whether it is placed by a drag or by a
        // click.
        std::unique_ptr<PageShape> shape = std::move(m_pending);
        setCursor(Qt::ArrowCursor);
        if (dragged) {
            // A drag sets the box from the snapped press point to the snapped release point. A
            // click only places the shape's corner and keeps its own size.
            QRectF box(QPointF(snapped(float(m_pressMm.x())), snapped(float(m_pressMm.y()))),
                       QPointF(snapped(float(mm.x())), snapped(float(mm.y()))));
            if (!isLine(*shape))
                box = box.normalized();
            setBox(*shape, box);
        } else {
            shape->setDocLeft(snapped(float(m_pressMm.x())));
            shape->setDocTop(snapped(float(m_pressMm.y())));
        }
        // insertShape puts the shape on top of the current page as one undo step, and the new
        // shape becomes the only selection.
        PageShape* placed = m_document->insertShape(std::move(shape));
        m_document->clearSelection();
        m_document->select(placed);
        update();
        emit shapeInserted(placed);
        break;
    }
    case Drag::None:
        break;
    }
    m_changeStarted = false;
    m_dragShape = nullptr;
    m_originals.clear();
}

void PageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_document || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    finishDrag(toMm(event->position()));
    // Emitted after every left release with a document, whatever the drag did.
    emit clicked();
}

void PageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_document && event->button() == Qt::LeftButton)
        emit doubleClicked();
}

// ---- rulers ------------------------------------------------------------------------------------

namespace {

class Ruler : public QWidget {
public:
    Ruler(PageEditorView* editor, Qt::Orientation orientation)
        : QWidget(editor), m_editor(editor), m_orientation(orientation)
    {
        setObjectName(orientation == Qt::Horizontal ? QStringLiteral("RsRuler1") : QStringLiteral("RsRuler2"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(240, 240, 240));
        painter.setPen(QColor(120, 120, 120));
        const bool horizontal = m_orientation == Qt::Horizontal;
        if (horizontal)
            painter.drawLine(0, height() - 1, width(), height() - 1);
        else
            painter.drawLine(width() - 1, 0, width() - 1, height());
        PageView* view = m_editor->page();
        if (!view->document())
            return;
        const double scale = view->scale();
        // The page's corner in this ruler's coordinates.
        const QPointF origin = m_editor->pageOrigin();
        const double start = horizontal ? origin.x() : origin.y();
        const double length = horizontal ? width() : height();
        const double across = horizontal ? height() : width();
        // Example: at 4 pixels per millimetre there is a tick every millimetre, at 2 every 5 mm,
        // and below 1 every 10 mm.
        const int step = scale >= 3 ? 1 : (scale >= 1 ? 5 : 10); // millimetres between ticks
        QFont font = painter.font();
        font.setPixelSize(9);
        painter.setFont(font);
        const double labelPixels = QFontMetricsF(font).horizontalAdvance(QStringLiteral("-000"));
        const int labelStep = PageEditorView::rulerLabelStep(scale, labelPixels);
        // The first tick is the multiple of step at or just left of the ruler's start. Example:
        // start -130 at scale 4 with step 1 gives 32, at -2 pixels, which is skipped; 33 lands at
        // 2 pixels.
        const int firstMm = int(std::floor(-start / scale / step)) * step;
        for (int mm = firstMm; start + mm * scale <= length; mm += step) {
            const double at = start + mm * scale;
            if (at < 0)
                continue;
            // Ticks on multiples of 10 are longest, then those on multiples of 5, then the rest.
            const double tick = mm % 10 == 0 ? across * 0.6 : (mm % 5 == 0 ? across * 0.35 : across * 0.2);
            if (horizontal)
                painter.drawLine(QPointF(at, across - tick), QPointF(at, across));
            else
                painter.drawLine(QPointF(across - tick, at), QPointF(across, at));
            // Label steps are 10, 20, 50 and so on, all multiples of the tick step, so every label
            // stands on a tick.
            if (mm % labelStep == 0) {
                const QString label = QString::number(mm);
                if (horizontal)
                    painter.drawText(QPointF(at + 2, 10), label);
                else {
                    painter.save();
                    // Vertical labels are turned a quarter turn to fit the narrow ruler.
                    painter.translate(10, at + 2);
                    painter.rotate(90);
                    painter.drawText(QPointF(0, 0), label);
                    painter.restore();
                }
            }
        }
    }

private:
    PageEditorView* m_editor;
    Qt::Orientation m_orientation;
};

} // namespace

PageEditorView::PageEditorView(QWidget* parent) : QScrollArea(parent)
{
    m_view = new PageView;
    // The scroll area owns the view from here on.
    setWidget(m_view);
    // The view sets its own size from its size hint, and the scroll bars cover the whole page.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    // The margins leave room at the top and left for the rulers, which placeRulers puts there.
    setViewportMargins(kRulerSize, kRulerSize, 0, 0);
    m_top = new Ruler(this, Qt::Horizontal);
    m_left = new Ruler(this, Qt::Vertical);
    m_corner = new QWidget(this);
    m_corner->setObjectName(QStringLiteral("RsRulerCorner1"));
    m_corner->setAutoFillBackground(true);
    const auto follow = [this] {
        m_top->update();
        m_left->update();
    };
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(m_view, &PageView::zoomChanged, this, [this, follow] {
        // Resizes the view to its new hint even when the view's own scaleChanged did not, then
        // repaints the rulers.
        m_view->resize(m_view->sizeHint());
        follow();
    });
    m_view->resize(m_view->sizeHint());
    placeRulers();
}

int PageEditorView::rulerLabelStep(double pixelsPerMm, double labelPixels)
{
    const double needed = labelPixels + 4; // a little room between two numbers
    int step = 10; // then 20, 50, 100, 200, 500, ...
    for (int i = 0; step * pixelsPerMm < needed && step < 1000000; ++i)
        step = i % 3 == 1 ? step * 5 / 2 : step * 2;
    return step;
}

QPointF PageEditorView::pageOrigin() const
{
    // The view's place in the viewport is negative when scrolled, and adding the page's offset
    // inside the view gives the page corner in viewport coordinates.
    return QPointF(m_view->mapTo(viewport(), QPoint(0, 0))) + m_view->pageRect().topLeft();
}

void PageEditorView::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the viewport first, so the rulers follow its new geometry.
    QScrollArea::resizeEvent(event);
    placeRulers();
}

void PageEditorView::placeRulers()
{
    // The rulers sit in the viewport margins, and the corner widget fills the square where they
    // meet.
    const QRect vp = viewport()->geometry();
    m_corner->setGeometry(vp.left() - kRulerSize, vp.top() - kRulerSize, kRulerSize, kRulerSize);
    m_top->setGeometry(vp.left(), vp.top() - kRulerSize, vp.width(), kRulerSize);
    m_left->setGeometry(vp.left() - kRulerSize, vp.top(), kRulerSize, vp.height());
    m_top->update();
    m_left->update();
}

} // namespace platform
