#pragma once
// A document of pages in millimetres, in place of the page-document component of the program's
// design. Each page holds its shapes in one ordered list: the page order is the stacking order
// (index 0 lies at the back), and a shape added to a page is appended behind the existing ones,
// so that on an empty page the k-th shape added has index k.
//
// Selection is a flag per shape. The document raises selectionChanged() at once, inside the call,
// on every change of the selection: when code selects or deselects a shape, selects all, clears
// the selection, removes a selected shape or changes the current page while a selection is
// involved. A call that changes no flag raises nothing. changed() is raised on every change of a
// shape or a page (views repaint on it).
//
//     platform::PageDocument doc;                       // one A4 page, 210 x 297 mm
//     auto* text = doc.addShape(std::make_unique<platform::TextShape>());
//     text->setText(QStringLiteral("Rechnung:"));
//     text->setDocLeft(120);
//     text->setDocTop(62);
//     text->setFontSize(12);
//     doc.select(text);                                 // selectionChanged() now
//     doc.lastSelectedShape();                          // text
#include "platform/page/shapes.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QUndoStack;

namespace platform {

class PageDocument;

class Page {
public:
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    PageDocument* document() const { return m_document; }

    // The page's size in millimetres: the document's page size unless the page was given its own.
    float width() const;
    float height() const;
    void setSize(float widthMm, float heightMm);
    bool hasOwnSize() const { return m_ownWidth > 0; }

    int shapeCount() const { return int(m_shapes.size()); }
    // The shape at a page index; null outside the range.
    PageShape* shape(int index) const;
    // The page index of a shape on this page, -1 for any other.
    int indexOf(const PageShape* shape) const;
    PageShape* shapeById(quint64 id) const;

    // Appends the shape behind the existing shapes and takes it over; returns it. A null shape
    // adds nothing.
    template <class T>
    T* addShape(std::unique_ptr<T> shape)
    {
        T* raw = shape.get();
        append(std::unique_ptr<PageShape>(std::move(shape)));
        return raw;
    }
    // Deletes the shape at a page index (nothing outside the range).
    void removeShape(int index);
    // Takes the shape at a page index off the page and hands it to the caller, unselected.
    std::unique_ptr<PageShape> takeShape(int index);
    // Moves a shape in the stacking order from one page index to another (both in range).
    void moveShape(int from, int to);
    // Puts the shapes into the order of the ids given (shapes not named keep their place behind).
    void reorder(const QList<quint64>& ids);
    // Inserts a shape at a page index (clamped to the range) and takes it over.
    PageShape* insertShape(std::unique_ptr<PageShape> shape, int index);
    // Deletes every shape of the page.
    void clear();

    // The selected shapes in page order.
    QList<PageShape*> selectedShapes() const;
    // Among the selected shapes, the one last in page order; null when none is selected.
    PageShape* lastSelectedShape() const;

private:
    friend class PageDocument;
    explicit Page(PageDocument* document) : m_document(document) {}
    void append(std::unique_ptr<PageShape> shape);

    PageDocument* m_document;
    std::vector<std::unique_ptr<PageShape>> m_shapes;
    float m_ownWidth = 0, m_ownHeight = 0;
};

class PageDocument : public QObject {
    Q_OBJECT

public:
    enum class ViewMode { Browse, Edit, TextSelect, Zoom, Slideshow };

    explicit PageDocument(QObject* parent = nullptr);
    ~PageDocument() override;

    // ---- pages -------------------------------------------------------------------------------
    // Size of every page in millimetres (A4 portrait at the start).
    float pageWidth() const { return m_pageWidth; }
    float pageHeight() const { return m_pageHeight; }
    void setPageSize(float widthMm, float heightMm);

    int pageCount() const { return int(m_pages.size()); }
    // The page at an index; null outside the range.
    Page* page(int index) const;
    // Appends an empty page (the current page stays).
    Page* addPage();
    int currentPageIndex() const { return m_current; }
    // Makes a page current; an index outside the range changes nothing.
    void setCurrentPageIndex(int index);
    Page* currentPage() const { return m_pages[size_t(m_current)].get(); }

    // ---- shapes of the current page ----------------------------------------------------------
    int shapeCount() const { return currentPage()->shapeCount(); }
    PageShape* shape(int index) const { return currentPage()->shape(index); }
    template <class T>
    T* addShape(std::unique_ptr<T> shape)
    {
        return currentPage()->addShape(std::move(shape));
    }
    void removeShape(int index) { currentPage()->removeShape(index); }
    // Deletes every shape of the current page; the undo history starts anew.
    void clearPage();

    // Replaces this document's pages, page size and current page by those of another document,
    // which is left with one empty page. The undo history starts anew.
    void takePagesFrom(PageDocument& other);

    // ---- editing with undo ------------------------------------------------------------------
    // Changes made through these calls go into the document's undo history (unlimited); shapes
    // are named in it by their ids, so a change stays undoable whatever happens to pointers.
    // Changes made by the plain calls above are not recorded.
    //
    // Adds a shape to the current page at a page index (-1: behind all) as one step.
    PageShape* insertShape(std::unique_ptr<PageShape> shape, int index = -1);
    // Deletes the shape at a page index of the current page (nothing outside the range).
    void deleteShapeAt(int index);
    // Deletes shapes of the current page as one step.
    void deleteShapes(const QList<PageShape*>& shapes);
    // Records what change() does to the shapes' properties (position, size, angle, font, colours,
    // ...) as one step; a change that alters nothing records nothing.
    void changeShapes(const QList<PageShape*>& shapes, const std::function<void()>& change);
    // The same in two halves, for changes that run over many events (a drag with the mouse).
    void beginChange(const QList<PageShape*>& shapes);
    void endChange();
    bool changeInProgress() const { return !m_pendingChange.empty(); }
    // Groups the selected shapes of the current page (at least two) into one group shape at the
    // place of the topmost of them and selects it; every shape keeps its page geometry.
    GroupShape* groupSelection();
    // Dissolves the selected groups; their children take the group's place in the stacking order
    // with their page geometry (a turned group turns its children) and become selected.
    void ungroupSelection();
    // Stacking order of the selected shapes (their order among themselves stays).
    void bringToFront();
    void sendToBack();
    void stepForward();
    void stepBackward();

    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    int undoCount() const;
    QUndoStack* undoStack() const { return m_undo; }
    void clearUndo();
    // The property object of a shape as undo records keep it (without picture pixels).
    static QJsonObject snapshotOf(const PageShape& shape);

    // ---- selection ---------------------------------------------------------------------------
    // Select or deselect a shape that lies on a page of this document; any other shape (one
    // inside a group, one on no page or on another document's page) is left alone.
    void select(PageShape* shape) { setSelected(shape, true); }
    void deselect(PageShape* shape) { setSelected(shape, false); }
    void setSelected(PageShape* shape, bool selected);
    // Selects every shape of the current page.
    void selectAll();
    // Deselects every shape of every page.
    void clearSelection();
    // Selected shapes of the current page, in page order.
    int selectedCount() const { return int(currentPage()->selectedShapes().size()); }
    PageShape* selectedShape(int index) const { return currentPage()->selectedShapes().value(index); }
    QList<PageShape*> selectedShapes() const { return currentPage()->selectedShapes(); }
    // Among the selected shapes of the current page, the one last in page order; null if none.
    PageShape* lastSelectedShape() const { return currentPage()->lastSelectedShape(); }

    // ---- settings ----------------------------------------------------------------------------
    // Read-only and the view mode are switches for interactive editing; code may change the
    // page in any mode.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode) { m_viewMode = mode; }
    // The resolution at which the views render the page before they show it at their own scale,
    // in dots per millimetre (150 dpi at the start); a change repaints the views. Printing and
    // PDF output draw at the device's own resolution.
    double renderDpm() const { return m_renderDpm; }
    void setRenderDpm(double dotsPerMm);

signals:
    void selectionChanged();
    // Raised after a page document file was loaded or pages were replaced.
    void pagesReplaced();
    void changed();
    // Raised right before changed() when the change is one of a shape lying on a page (a shape
    // inside a group reports its group).
    void shapeChanged(platform::PageShape* shape);
    void currentPageChanged(int index);

private:
    friend class Page;
    friend class PageShape;
    bool owns(const Page* page) const;

    std::vector<std::unique_ptr<Page>> m_pages;
    int m_current = 0;
    float m_pageWidth = 210;
    float m_pageHeight = 297;
    bool m_readOnly = false;
    ViewMode m_viewMode = ViewMode::Edit;
    double m_renderDpm = 150.0 / 25.4;
    bool m_destroying = false;
    QUndoStack* m_undo;
    struct Snapshot {
        quint64 id;
        QJsonObject properties;
    };
    std::vector<Snapshot> m_pendingChange;
    Page* m_pendingPage = nullptr;
};

} // namespace platform
