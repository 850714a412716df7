#pragma once
// The view and editor of a page document's current page: the page on a grey ground at
// screenDpm x zoomPercent / 100 dots per millimetre, its margins, a grid, the shapes, and blue
// handles around each selected shape. It repaints whenever the document changes.
//
// With the mouse (changes only while the document is writable and in edit mode; selecting at any
// time):
//   click                  selects the topmost shape under the mouse (a figure without fill
//                          only on its outline; on a selected one the
//                          selection stays, so that several shapes move together); on the empty
//                          page it clears the selection; Shift or Ctrl adds or removes a shape
//   drag on empty page     a rubber band: the shapes whose box lies inside it become selected
//   drag a selected shape  moves the selection, the dragged shape's corner snapped to the grid
//   drag a handle          resizes that shape, the dragged edge snapped to the grid
//   after handOver()       the next click puts the handed-over shape's top-left corner on the
//                          point and keeps its size; a drag gives it the dragged rectangle
// Every drag is one step of the document's undo history. Positions are single-precision
// millimetres. The view is a fixed-size canvas; PageEditorView puts it into a scroll area with
// rulers.
#include "platform/page/pagedocument.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <memory>

namespace platform {

class PageView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double screenDpm READ screenDpm WRITE setScreenDpm NOTIFY zoomChanged)
    Q_PROPERTY(double zoomPercent READ zoomPercent WRITE setZoomPercent NOTIFY zoomChanged)

public:
    // Free space around the page, in pixels.
    static constexpr int kMargin = 10;
    // Side of a selection handle, in pixels.
    static constexpr int kHandleSize = 7;

    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    PageDocument* document() const { return m_document; }
    // Shows a document (not taken over; null shows nothing).
    void setDocument(PageDocument* document);

    // ---- scale ---------------------------------------------------------------------------------
    // The screen scale in dots per millimetre (96 dpi at the start); values <= 0 are ignored.
    double screenDpm() const { return m_screenDpm; }
    void setScreenDpm(double dotsPerMm);
    // The zoom percentage (100 at the start); values <= 0 are ignored.
    double zoomPercent() const { return m_zoomPercent; }
    void setZoomPercent(double percent);
    void zoomIn() { setZoomPercent(m_zoomPercent * 1.1); }
    void zoomOut() { setZoomPercent(m_zoomPercent / 1.1); }
    // Dots per millimetre at which the page is shown.
    double scale() const { return m_screenDpm * m_zoomPercent / 100.0; }
    // The shapes are rendered at the document's render resolution, rounded to a whole number of
    // rendered pixels per screen pixel or of screen pixels per rendered pixel, and held between
    // these factors: not coarser than one pixel for 16 x 16 of the screen nor finer than 4 x 4
    // pixels for one (memory and time stay bounded).
    static constexpr double kMinRenderFactor = 1.0 / 16;
    static constexpr double kMaxRenderFactor = 4.0;
    // Dots per millimetre at which the shapes are rendered before they are shown.
    double renderScale() const;
    // The widget pixels to repaint for a changed area of the page (millimetres).
    QRect dirtyPixels(const QRectF& mm) const;
    // The page's rectangle in widget pixels.
    QRectF pageRect() const;
    // Widget pixels to page millimetres and back.
    QPointF toMm(const QPointF& pixel) const;
    QPointF toPixel(const QPointF& mm) const;

    // ---- page settings -------------------------------------------------------------------------
    // A plain view (previews) shows neither margins nor grid and does not snap; the designers
    // switch them on.
    // The margins, drawn as a dotted frame once set.
    void setMargins(float left, float top, float right, float bottom);
    QRectF marginRect() const; // millimetres
    float gridSize() const { return m_grid; }
    void setGridSize(float mm);
    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor& color);
    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool on);
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }
    QColor handleColor() const { return m_handleColor; }
    void setHandleColor(const QColor& color);
    // A value on the grid when snapping is on, else the value itself.
    float snapped(float mm) const;

    // ---- insertion -----------------------------------------------------------------------------
    // Hands a shape to the view for insertion at the next click or drag; gives up a shape handed
    // over before and not yet placed.
    void handOver(std::unique_ptr<PageShape> shape);
    bool insertionPending() const { return bool(m_pending); }
    // The id of the shape waiting to be placed (0 when none waits).
    quint64 pendingShapeId() const { return m_pending ? m_pending->id() : 0; }
    // Whether the mouse may change the page: the document is writable and in edit mode.
    bool editable() const;

    QSize sizeHint() const override;

signals:
    void zoomChanged();
    // A click on the page (after the selection it made), a double click, and the mouse moving
    // over the page at a point in millimetres.
    void clicked();
    void doubleClicked();
    void mouseMoved(const QPointF& mm, Qt::KeyboardModifiers modifiers);
    // A shape handed over was placed on the page.
    void shapeInserted(platform::PageShape* shape);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class Drag { None, Move, Resize, Band, Insert };
    void scaleChanged();
    bool inScrollArea() const;
    void paintGrid(QPainter& painter, const QRectF& page, const QRect& exposed) const;
    void paintHandles(QPainter& painter) const;
    void paintShapes(QPainter& painter, const QRectF& page, const QRect& exposed);
    PageShape* shapeAt(const QPointF& mm) const;
    // The handle of a selected shape under the point: the shape and the handle's number.
    std::pair<PageShape*, int> handleAt(const QPointF& mm) const;
    void finishDrag(const QPointF& mm);

    QPointer<PageDocument> m_document;
    QMetaObject::Connection m_changedConnection;
    QMetaObject::Connection m_shapeChangedConnection;
    // What each shape of the current page covered when the view was last painted (millimetres),
    // and the area changed shapes covered before and after their change since then.
    QHash<quint64, QRectF> m_extents;
    QRectF m_dirtyMm;
    bool m_shapeDirty = false;
    double m_screenDpm = 96.0 / 25.4;
    double m_zoomPercent = 100.0;
    QSize m_lastSizeHint;
    QRectF m_margins; // left, top, right, bottom in x, y, width, height
    bool m_showMargins = false;
    float m_grid = 2.0f;
    QColor m_gridColor{221, 221, 221};
    bool m_showGrid = false;
    bool m_snap = false;
    QColor m_handleColor{Qt::blue};

    std::unique_ptr<PageShape> m_pending;
    Drag m_drag = Drag::None;
    QPointF m_pressMm;
    QPointF m_pressPixel;
    QPointF m_currentMm;
    PageShape* m_dragShape = nullptr;
    int m_handle = -1;
    QRectF m_originalRect;
    QList<QPair<PageShape*, QPointF>> m_originals;
    bool m_changeStarted = false;
};

// A page view in a scroll area with rulers in millimetres along the top and the left edge and a
// corner piece; the rulers follow zoom and scrolling.
class PageEditorView : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kRulerSize = 22;

    explicit PageEditorView(QWidget* parent = nullptr);
    PageView* page() const { return m_view; }
    QWidget* topRuler() const { return m_top; }
    QWidget* leftRuler() const { return m_left; }
    QWidget* corner() const { return m_corner; }
    // Where the page's top-left corner lies in the viewport, in pixels.
    QPointF pageOrigin() const;
    // Millimetres between two numbered ticks of a ruler (10, 20, 50, ...): the smallest step whose
    // numbers, each labelPixels wide, stand apart at pixelsPerMm.
    static int rulerLabelStep(double pixelsPerMm, double labelPixels);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeRulers();
    PageView* m_view;
    QWidget* m_top;
    QWidget* m_left;
    QWidget* m_corner;
};

} // namespace platform
