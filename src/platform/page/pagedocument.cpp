/*
 * Page owns its shapes in a vector of unique_ptr whose order is the stacking order, and keeps each
 * shape's m_page and m_selected fields in step with that vector. PageDocument owns the pages and
 * the current-page index and holds the undo stack. Each change a Page makes to its shapes emits
 * its document's changed(), and also selectionChanged() when a selected shape is affected, so a
 * page's m_document must always point to its owner. Selection exists only as the shapes' flags;
 * the document's selection calls walk the pages to set or collect them.
 */
#include "platform/page/pagedocument.h"

#include <QHash>
#include <QUndoStack>
#include <algorithm>

namespace platform {

// ---- Page ------------------------------------------------------------------------------------

Page::~Page() = default;

// A page whose own width is not positive, which is the default, follows the document size, so a
// later setPageSize changes it as well. setSize always sets width and height together.
float Page::width() const { return hasOwnSize() ? m_ownWidth : m_document->pageWidth(); }
float Page::height() const { return hasOwnSize() ? m_ownHeight : m_document->pageHeight(); }

void Page::setSize(float widthMm, float heightMm)
{
    // Non-positive sizes are ignored, so once a page has its own size it cannot go back to
    // following the document.
    if (widthMm <= 0 || heightMm <= 0)
        return;
    m_ownWidth = widthMm;
    m_ownHeight = heightMm;
    emit m_document->changed();
}

PageShape* Page::shape(int index) const
{
    // An index outside the range gives null instead of reaching into the vector.
    return index >= 0 && index < shapeCount() ? m_shapes[size_t(index)].get() : nullptr;
}

int Page::indexOf(const PageShape* shape) const
{
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        if (m_shapes[i].get() == shape)
            return int(i);
    }
    return -1;
}

PageShape* Page::shapeById(quint64 id) const
{
    for (const auto& s : m_shapes) {
        if (s->id() == id)
            return s.get();
    }
    return nullptr;
}

void Page::append(std::unique_ptr<PageShape> shape)
{
    if (!shape)
        return;
    // A shape that arrives starts unselected, so appending never needs a selectionChanged().
    shape->m_selected = false;
    shape->m_page = this;
    m_shapes.push_back(std::move(shape));
    emit m_document->changed();
}

std::unique_ptr<PageShape> Page::takeShape(int index)
{
    if (!shape(index))
        return nullptr;
    // The pointer is moved out before erase, so the shape survives the removal of its slot.
    std::unique_ptr<PageShape> taken = std::move(m_shapes[size_t(index)]);
    m_shapes.erase(m_shapes.begin() + index);
    // The flag is read before it is cleared, so selectionChanged() fires only if a selected shape
    // left.
    const bool wasSelected = taken->m_selected;
    taken->m_selected = false;
    taken->m_page = nullptr;
    emit m_document->changed();
    if (wasSelected)
        emit m_document->selectionChanged();
    return taken;
}

void Page::removeShape(int index)
{
    // The returned unique_ptr is dropped here, which deletes the shape; takeShape emits the
    // signals.
    takeShape(index);
}

void Page::moveShape(int from, int to)
{
    // to counts after the removal: with A B C D, moveShape(0, 2) gives B C A D.
    if (!shape(from) || !shape(to) || from == to)
        return;
    std::unique_ptr<PageShape> moving = std::move(m_shapes[size_t(from)]);
    m_shapes.erase(m_shapes.begin() + from);
    m_shapes.insert(m_shapes.begin() + to, std::move(moving));
    emit m_document->changed();
    // The last selected shape may have changed with the order.
    if (!selectedShapes().isEmpty())
        emit m_document->selectionChanged();
}

void Page::reorder(const QList<quint64>& ids)
{
    // Each named shape is moved out in the order of ids, leaving a null slot behind. The second
    // loop therefore appends only the unnamed shapes, in their old order, and an unknown or
    // repeated id adds nothing. Example: ids {3, 1} on shapes 1, 2, 3 give 3, 1, 2.
    std::vector<std::unique_ptr<PageShape>> ordered;
    ordered.reserve(m_shapes.size());
    for (quint64 id : ids) {
        for (auto& s : m_shapes) {
            if (s && s->id() == id) {
                ordered.push_back(std::move(s));
                break;
            }
        }
    }
    for (auto& s : m_shapes) {
        if (s)
            ordered.push_back(std::move(s));
    }
    m_shapes.swap(ordered);
    emit m_document->changed();
    if (!selectedShapes().isEmpty())
        emit m_document->selectionChanged();
}

PageShape* Page::insertShape(std::unique_ptr<PageShape> shape, int index)
{
    if (!shape)
        return nullptr;
    // A negative index becomes 0, the back, and one larger than the count becomes the count, the
    // front.
    index = std::clamp(index, 0, shapeCount());
    PageShape* raw = shape.get();
    shape->m_selected = false;
    shape->m_page = this;
    m_shapes.insert(m_shapes.begin() + index, std::move(shape));
    emit m_document->changed();
    return raw;
}

void Page::clear()
{
    if (m_shapes.empty())
        return;
    // This is read first because the selection flags disappear with the shapes.
    const bool hadSelection = !selectedShapes().isEmpty();
    // The shapes are unlinked while m_shapes is already empty, so while they are destroyed none of
    // them points to a page.
    std::vector<std::unique_ptr<PageShape>> old;
    old.swap(m_shapes);
    for (auto& s : old)
        s->m_page = nullptr;
    old.clear();
    emit m_document->changed();
    if (hadSelection)
        emit m_document->selectionChanged();
}

QList<PageShape*> Page::selectedShapes() const
{
    QList<PageShape*> result;
    for (const auto& s : m_shapes) {
        if (s->m_selected)
            result.append(s.get());
    }
    return result;
}

PageShape* Page::lastSelectedShape() const
{
    // Walking backwards finds the topmost selected shape first.
    for (auto it = m_shapes.rbegin(); it != m_shapes.rend(); ++it) {
        if ((*it)->m_selected)
            return it->get();
    }
    return nullptr;
}

// ---- PageDocument ----------------------------------------------------------------------------

PageDocument::PageDocument(QObject* parent) : QObject(parent), m_undo(new QUndoStack(this))
{
    // A document always has at least one page, so currentPage() with m_current 0 is always valid.
    m_pages.push_back(std::unique_ptr<Page>(new Page(this)));
}

PageDocument::~PageDocument()
{
    // Shapes deleted with the pages must not signal a half-destroyed document.
    m_destroying = true;
    blockSignals(true);
    m_pages.clear();
}

void PageDocument::clearPage()
{
    clearUndo();
    currentPage()->clear();
}

void PageDocument::takePagesFrom(PageDocument& other)
{
    if (&other == this)
        return;
    clearUndo();
    // The selection is checked before the swap, because these pages then go to other and are
    // deleted.
    const bool hadSelection = std::any_of(m_pages.begin(), m_pages.end(),
                                          [](const auto& p) { return !p->selectedShapes().isEmpty(); });
    // other's current index is read before the swap, since it describes the pages this document
    // takes.
    const int current = other.m_current;
    m_pages.swap(other.m_pages);
    // Pages emit through m_document, so after the swap each page must point to its new owner.
    for (auto& p : m_pages)
        p->m_document = this;
    for (auto& p : other.m_pages)
        p->m_document = &other;
    other.clearUndo();
    {
        // The old pages are deleted with other's signals blocked.
        const QSignalBlocker quiet(&other);
        other.m_pages.clear();
    }
    // other keeps at least one page, so its currentPage() stays valid.
    other.m_pages.push_back(std::unique_ptr<Page>(new Page(&other)));
    other.m_current = 0;
    m_pageWidth = other.m_pageWidth;
    m_pageHeight = other.m_pageHeight;
    // The clamp keeps the taken index in range: with 3 pages, an index of 5 becomes 2.
    m_current = std::clamp(current, 0, pageCount() - 1);
    emit currentPageChanged(m_current);
    emit changed();
    emit pagesReplaced();
    if (hadSelection)
        emit selectionChanged();
}

void PageDocument::setPageSize(float widthMm, float heightMm)
{
    // Floats are compared exactly; setting the same size again emits nothing.
    if (widthMm == m_pageWidth && heightMm == m_pageHeight)
        return;
    m_pageWidth = widthMm;
    m_pageHeight = heightMm;
    emit changed();
}

Page* PageDocument::page(int index) const
{
    return index >= 0 && index < pageCount() ? m_pages[size_t(index)].get() : nullptr;
}

Page* PageDocument::addPage()
{
    m_pages.push_back(std::unique_ptr<Page>(new Page(this)));
    emit changed();
    return m_pages.back().get();
}

void PageDocument::setCurrentPageIndex(int index)
{
    if (!page(index) || index == m_current)
        return;
    // Selection flags stay on their shapes when the page changes, but the document's selected
    // shapes come from the current page only. So what is seen as selected changes whenever either
    // page holds a selected shape.
    const bool selectionInvolved =
        !currentPage()->selectedShapes().isEmpty() || !page(index)->selectedShapes().isEmpty();
    m_current = index;
    emit currentPageChanged(index);
    emit changed();
    if (selectionInvolved)
        emit selectionChanged();
}

bool PageDocument::owns(const Page* page) const
{
    return std::any_of(m_pages.begin(), m_pages.end(),
                       [page](const std::unique_ptr<Page>& p) { return p.get() == page; });
}

void PageDocument::setSelected(PageShape* shape, bool selected)
{
    // A shape with no page, one on another document's page, or one whose flag already matches
    // emits nothing.
    if (!shape || !shape->m_page || !owns(shape->m_page) || shape->m_selected == selected)
        return;
    shape->m_selected = selected;
    emit changed();
    emit selectionChanged();
}

void PageDocument::selectAll()
{
    bool any = false;
    // Only the current page is touched; all flags are set first and the signals fire once.
    for (const auto& s : currentPage()->m_shapes) {
        if (!s->m_selected) {
            s->m_selected = true;
            any = true;
        }
    }
    if (any) {
        emit changed();
        emit selectionChanged();
    }
}

void PageDocument::clearSelection()
{
    bool any = false;
    // Every page is cleared, since selection flags survive a change of page.
    for (const auto& p : m_pages) {
        for (const auto& s : p->m_shapes) {
            if (s->m_selected) {
                s->m_selected = false;
                any = true;
            }
        }
    }
    if (any) {
        emit changed();
        emit selectionChanged();
    }
}

void PageDocument::setRenderDpm(double dotsPerMm)
{
    // A non-positive or unchanged resolution is ignored; the starting value 150/25.4 is about
    // 5.906 dots per millimetre.
    if (dotsPerMm > 0 && dotsPerMm != m_renderDpm) {
        m_renderDpm = dotsPerMm;
        emit changed(); // the views render anew
    }
}

} // namespace platform
