// The undo history of a page document: one command per kind of change. Commands name shapes by
// their ids and hold the shapes that are off the page (deleted, or inserted and undone).
#include "platform/page/pagedocument.h"

#include <QHash>
#include <QSet>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Property changes: each shape's properties before and after.
class PropertyCommand : public QUndoCommand {
public:
    struct Entry {
        quint64 id;
        QJsonObject before, after;
    };
    PropertyCommand(Page* page, std::vector<Entry> entries) : m_page(page), m_entries(std::move(entries)) {}
    void undo() override { apply(false); }
    void redo() override
    {
        // QUndoStack::push calls redo at once, but endChange records this command after the shapes
        // already carry their new properties, so that first redo has nothing to apply and is
        // skipped.
        if (m_first) { // already done when recorded
            m_first = false;
            return;
        }
        apply(true);
    }

private:
    void apply(bool after)
    {
        // Each shape is found by its id when the command runs, and a shape that is no longer on
        // the page is passed over.
        for (const Entry& e : m_entries) {
            if (PageShape* shape = m_page->shapeById(e.id))
                shape->readProperties(after ? e.after : e.before);
        }
    }
    Page* m_page;
    std::vector<Entry> m_entries;
    // True until the redo made by push; every later redo restores the after snapshots.
    bool m_first = true;
};

// Shapes put on the page or taken off it; the command holds them while they are off.
class PresenceCommand : public QUndoCommand {
public:
    // index is the shape's place in the page order when it is on the page. held owns the shape
    // while it is off the page and is null while the page owns it.
    struct Entry {
        int index;
        quint64 id;
        std::unique_ptr<PageShape> held;
    };
    // insert: redo puts the shapes on the page, undo takes them off; else the reverse.
    PresenceCommand(Page* page, std::vector<Entry> entries, bool insert)
        : m_page(page), m_entries(std::move(entries)), m_insert(insert) {}
    // The same two moves serve both directions: an inserting command puts on redo, and a deleting
    // one takes on redo.
    void undo() override { m_insert ? take() : put(); }
    void redo() override { m_insert ? put() : take(); }

private:
    void put()
    {
        // Putting the shapes back in ascending order puts each one at its recorded place. For
        // example, B and D taken from [A,B,C,D] leave [A,C]; B goes in at 1, giving [A,B,C], then
        // D at 3, giving [A,B,C,D].
        for (Entry& e : m_entries) { // ascending page indices
            // An entry whose shape is already on the page holds nothing, so putting twice changes
            // nothing.
            if (e.held)
                m_page->insertShape(std::move(e.held), e.index);
        }
    }
    void take()
    {
        // Each shape is looked up by its id, not by the recorded index, so the lookup holds
        // however the page has moved. A shape that is already held, or that indexOf cannot place,
        // is left as it is.
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            if (it->held)
                continue;
            const int index = m_page->indexOf(m_page->shapeById(it->id));
            if (index >= 0)
                it->held = m_page->takeShape(index);
        }
    }
    Page* m_page;
    std::vector<Entry> m_entries;
    bool m_insert;
};

// A new stacking order.
class OrderCommand : public QUndoCommand {
public:
    // Both orders are complete id lists of the page, back to front, so undo and redo each hand
    // reorder a whole order.
    OrderCommand(Page* page, QList<quint64> before, QList<quint64> after)
        : m_page(page), m_before(std::move(before)), m_after(std::move(after)) {}
    void undo() override { m_page->reorder(m_before); }
    void redo() override { m_page->reorder(m_after); }

private:
    Page* m_page;
    QList<quint64> m_before, m_after;
};

// Shapes gathered into a group, or a group dissolved: the two states of the same shapes.
class GroupCommand : public QUndoCommand {
public:
    // members: the ids of the shapes in page order with their page indices when apart;
    // groupIndex: where the group stands when together.
    GroupCommand(PageDocument* document, Page* page, QList<quint64> members, QList<int> indices, int groupIndex,
                 std::unique_ptr<GroupShape> group, quint64 groupId, bool groupOnRedo)
        : m_document(document), m_page(page), m_members(std::move(members)), m_indices(std::move(indices)),
          m_groupIndex(groupIndex), m_group(std::move(group)), m_groupId(groupId), m_groupOnRedo(groupOnRedo) {}
    void undo() override { m_groupOnRedo ? apart() : together(); }
    void redo() override { m_groupOnRedo ? together() : apart(); }

private:
    // While the group is on the page the command holds no group, and together does nothing.
    // Otherwise it takes the members off the page into the held group, puts the group at
    // m_groupIndex, and makes the group the only selection.
    void together()
    {
        if (!m_group)
            return;
        // Taken shapes are slotted by their member position, so the children end up in page order.
        // A member that is not found leaves an empty slot, which is skipped below.
        std::vector<std::unique_ptr<PageShape>> taken(size_t(m_members.size()));
        for (qsizetype i = m_members.size() - 1; i >= 0; --i) {
            const int index = m_page->indexOf(m_page->shapeById(m_members[i]));
            if (index >= 0)
                taken[size_t(i)] = m_page->takeShape(index);
        }
        for (qsizetype i = 0; i < m_members.size(); ++i) {
            if (!taken[size_t(i)])
                continue;
            PageShape* child = m_group->addChild(std::move(taken[size_t(i)]));
            // m_turned is filled only by apart() of a turned group. On the first grouping it is
            // empty, and the children keep the properties they had on the page.
            if (i < m_turned.size()) // the properties the child had inside the turned group
                child->readProperties(m_turned[i]);
        }
        // The cast holds because the shape just inserted is m_group itself.
        GroupShape* group = static_cast<GroupShape*>(m_page->insertShape(std::move(m_group), m_groupIndex));
        m_document->clearSelection();
        m_document->select(group);
    }
    void apart()
    {
        // The group is found by its id, and a group that is not on the page leaves everything
        // unchanged.
        const int index = m_page->indexOf(m_page->shapeById(m_groupId));
        if (index < 0)
            return;
        std::unique_ptr<PageShape> taken = m_page->takeShape(index);
        // Ownership passes to m_group, which is where together() looks for the group. The shape
        // with m_groupId is taken to be a group.
        m_group.reset(static_cast<GroupShape*>(taken.release()));
        const float angle = m_group->docAngle();
        const QPointF centre = m_group->docRect().center();
        m_turned.clear();
        std::vector<std::unique_ptr<PageShape>> children;
        // Children are taken from the front, so m_turned and children both keep child order, which
        // is the order of m_members.
        while (m_group->childCount() > 0) {
            if (angle != 0) {
                QJsonObject inside;
                // This snapshot is taken before the child is moved out of the group's turn.
                // Grouping again after an undo can then restore the child exactly as it sat inside
                // the turned group.
                m_group->child(0)->writeProperties(inside, false);
                m_turned.append(inside);
            }
            children.push_back(m_group->takeChild(0));
        }
        m_document->clearSelection();
        for (size_t i = 0; i < children.size(); ++i) {
            PageShape* child = children[i].get();
            if (angle != 0) { // the group's turn moves each child's centre and turns the child
                // Worked example: angle 90 with a child centre 10 mm right of the group centre, c
                // = (10,0), gives turned = (0,-10). The child's centre moves 10 mm up, which is a
                // counter-clockwise turn on a page whose y axis points down.
                const double radians = double(angle) * M_PI / 180.0;
                const QPointF c = child->docRect().center() - centre;
                // Counter-clockwise on the page, whose y axis points down.
                const QPointF turned(c.x() * std::cos(radians) + c.y() * std::sin(radians),
                                     -c.x() * std::sin(radians) + c.y() * std::cos(radians));
                // moved is the shift of the child's centre. The box keeps its size, so shifting
                // the left and top by the same amount moves the centre there.
                const QPointF moved = centre + turned - child->docRect().center();
                child->setDocLeft(float(child->docLeft() + moved.x()));
                child->setDocTop(float(child->docTop() + moved.y()));
                child->setDocAngle(child->docAngle() + angle);
            }
            // Inserting in ascending index order puts each child at its recorded place. Where no
            // index is recorded for a child, it goes on top of the page.
            m_page->insertShape(std::move(children[i]), m_indices.value(int(i), m_page->shapeCount()));
            // The selection is cleared once, above, so the freed children together replace the
            // group in the selection.
            m_document->select(child);
        }
    }

    PageDocument* m_document;
    Page* m_page;
    QList<quint64> m_members;
    QList<int> m_indices;
    int m_groupIndex;
    std::unique_ptr<GroupShape> m_group;
    quint64 m_groupId;
    bool m_groupOnRedo;
    // Per-child property snapshots from inside a turned group, written by apart() and read back by
    // together().
    QList<QJsonObject> m_turned;
};

// The ids of the page's shapes in page order, back to front.
QList<quint64> idsOf(const Page& page)
{
    QList<quint64> ids;
    ids.reserve(page.shapeCount());
    for (int i = 0; i < page.shapeCount(); ++i)
        ids.append(page.shape(i)->id());
    return ids;
}

} // namespace

// The property snapshot that PropertyCommand stores. endChange finds a change by comparing two of
// these snapshots for inequality.
QJsonObject PageDocument::snapshotOf(const PageShape& shape)
{
    QJsonObject properties;
    shape.writeProperties(properties, false);
    return properties;
}

PageShape* PageDocument::insertShape(std::unique_ptr<PageShape> shape, int index)
{
    if (!shape)
        return nullptr;
    Page* page = currentPage();
    // An index out of range, -1 included, puts the shape at the end of the page order, which is
    // the top, painted last.
    if (index < 0 || index > page->shapeCount())
        index = page->shapeCount();
    PageShape* raw = shape.get();
    std::vector<PresenceCommand::Entry> entries;
    // The command holds the shape until push calls redo, which puts it on the page. From then on
    // the page owns it, so raw stays usable by the caller.
    entries.push_back({index, raw->id(), std::move(shape)});
    m_undo->push(new PresenceCommand(page, std::move(entries), true));
    return raw;
}

void PageDocument::deleteShapeAt(int index)
{
    if (PageShape* shape = currentPage()->shape(index))
        deleteShapes({shape});
}

void PageDocument::deleteShapes(const QList<PageShape*>& shapes)
{
    Page* page = currentPage();
    std::vector<PresenceCommand::Entry> entries;
    QSet<quint64> seen;
    // Walking the page rather than the list gives the ascending indices that put() relies on.
    // Shapes on another page and repeated pointers are left out, and nothing is pushed when no
    // entry remains.
    for (int i = 0; i < page->shapeCount(); ++i) { // page order, each shape once
        PageShape* shape = page->shape(i);
        if (shapes.contains(shape) && !seen.contains(shape->id())) {
            seen.insert(shape->id());
            // The entry holds nothing yet; the redo run by push takes the shape off the page into
            // it.
            entries.push_back({i, shape->id(), nullptr});
        }
    }
    if (!entries.empty())
        m_undo->push(new PresenceCommand(page, std::move(entries), false));
}

void PageDocument::beginChange(const QList<PageShape*>& shapes)
{
    // A second beginChange without endChange drops the first one's snapshots. Null shapes and
    // shapes of other pages are not recorded.
    m_pendingChange.clear();
    m_pendingPage = currentPage();
    for (PageShape* shape : shapes) {
        if (shape && shape->page() == m_pendingPage)
            m_pendingChange.push_back({shape->id(), snapshotOf(*shape)});
    }
}

void PageDocument::endChange()
{
    std::vector<PropertyCommand::Entry> entries;
    for (const Snapshot& before : m_pendingChange) {
        // m_pendingPage is null when no change is open, for example after clearUndo, and then no
        // entry is made.
        PageShape* shape = m_pendingPage ? m_pendingPage->shapeById(before.id) : nullptr;
        if (!shape)
            continue;
        QJsonObject after = snapshotOf(*shape);
        // Only shapes whose snapshot differs become entries. A drag that ends where it began
        // pushes no command and leaves the undo count unchanged.
        if (after != before.properties)
            entries.push_back({before.id, before.properties, std::move(after)});
    }
    Page* page = m_pendingPage;
    // The pending state is cleared before the push, so a shapeChanged or changed handler reacting
    // to the push sees no open change.
    m_pendingChange.clear();
    m_pendingPage = nullptr;
    if (!entries.empty())
        m_undo->push(new PropertyCommand(page, std::move(entries)));
}

void PageDocument::changeShapes(const QList<PageShape*>& shapes, const std::function<void()>& change)
{
    beginChange(shapes);
    // If change throws, whatever it did so far is still recorded as one undo step and the pending
    // state is closed, before the exception goes on to the caller.
    try {
        change();
    } catch (...) {
        endChange();
        throw;
    }
    endChange();
}

GroupShape* PageDocument::groupSelection()
{
    Page* page = currentPage();
    QList<quint64> members;
    QList<int> indices;
    for (int i = 0; i < page->shapeCount(); ++i) {
        if (page->shape(i)->isSelected()) {
            members.append(page->shape(i)->id());
            indices.append(i);
        }
    }
    // Grouping needs at least two selected shapes; otherwise nothing is pushed and null is
    // returned.
    if (members.size() < 2)
        return nullptr;
    auto group = std::make_unique<GroupShape>();
    GroupShape* raw = group.get();
    // The group takes the place of the topmost member, less the members that were below it.
    // Example: in [A,B,C,D,E] with B, D and E selected, indices are 1,3,4 and groupIndex is 4-2=2.
    // The page left after taking the members is [A,C], so the group goes on top of C.
    const int groupIndex = indices.last() - int(indices.size() - 1);
    const quint64 id = raw->id();
    // The command owns the group until the redo run by push puts it on the page. raw then points
    // at the group on the page.
    m_undo->push(new GroupCommand(this, page, members, indices, groupIndex, std::move(group), id, true));
    return raw;
}

void PageDocument::ungroupSelection()
{
    Page* page = currentPage();
    QList<GroupShape*> groups;
    for (PageShape* shape : page->selectedShapes()) {
        if (auto* group = dynamic_cast<GroupShape*>(shape))
            groups.append(group);
    }
    if (groups.isEmpty())
        return;
    // A macro makes every selected group's dissolving a single undo step.
    m_undo->beginMacro(QStringLiteral("Gruppe aufheben"));
    // Topmost first, so that the page indices of the groups below stay valid.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        GroupShape* group = *it;
        const int index = page->indexOf(group);
        QList<quint64> members;
        QList<int> indices;
        for (int c = 0; c < group->childCount(); ++c) {
            members.append(group->child(c)->id());
            // When apart, the children fill the group's place one after another, in child order.
            indices.append(index + c);
        }
        // The command starts without a group; redo runs apart(), which takes the group off the
        // page by its id.
        m_undo->push(new GroupCommand(this, page, members, indices, index, nullptr, group->id(), false));
    }
    m_undo->endMacro();
}

namespace {

// The page order after moving the selected shapes; empty when nothing moves.
enum class Stacking { Front, Back, Forward, Backward };

QList<quint64> stackedOrder(const Page& page, Stacking how)
{
    std::vector<PageShape*> order;
    for (int i = 0; i < page.shapeCount(); ++i)
        order.push_back(page.shape(i));
    auto selected = [](PageShape* s) { return s->isSelected(); };
    switch (how) {
    case Stacking::Front:
        // Example: [A,b,C,d], with lower case marking the selected shapes, becomes [A,C,b,d].
        // Stable partition keeps the order within each part, and the selected shapes end on top.
        std::stable_partition(order.begin(), order.end(), [&](PageShape* s) { return !selected(s); });
        break;
    case Stacking::Back:
        // The mirror of Front: [A,b,C,d] becomes [b,d,A,C].
        std::stable_partition(order.begin(), order.end(), selected);
        break;
    case Stacking::Forward:
        // Walking down from the top, each selected shape swaps with an unselected one just above
        // it, so a run of selected shapes moves up by one as a whole. [a,b,C] becomes [a,C,b] and
        // then [C,a,b], while a selected shape already on top stays.
        for (int i = int(order.size()) - 2; i >= 0; --i) {
            if (selected(order[size_t(i)]) && !selected(order[size_t(i) + 1]))
                std::swap(order[size_t(i)], order[size_t(i) + 1]);
        }
        break;
    case Stacking::Backward:
        // The mirror of Forward, walking up from the bottom: [A,b,c] becomes [b,A,c] and then
        // [b,c,A].
        for (size_t i = 1; i < order.size(); ++i) {
            if (selected(order[i]) && !selected(order[i - 1]))
                std::swap(order[i], order[i - 1]);
        }
        break;
    }
    QList<quint64> ids;
    for (PageShape* s : order)
        ids.append(s->id());
    return ids;
}

} // namespace

static void restack(PageDocument& document, QUndoStack* undo, Stacking how)
{
    Page* page = document.currentPage();
    const QList<quint64> before = idsOf(*page);
    const QList<quint64> after = stackedOrder(*page, how);
    // A restack that moves nothing pushes no command. Otherwise the push's redo applies the new
    // order.
    if (after != before)
        undo->push(new OrderCommand(page, before, after));
}

void PageDocument::bringToFront() { restack(*this, m_undo, Stacking::Front); }
void PageDocument::sendToBack() { restack(*this, m_undo, Stacking::Back); }
void PageDocument::stepForward() { restack(*this, m_undo, Stacking::Forward); }
void PageDocument::stepBackward() { restack(*this, m_undo, Stacking::Backward); }

void PageDocument::undo() { m_undo->undo(); }
void PageDocument::redo() { m_undo->redo(); }
bool PageDocument::canUndo() const { return m_undo->canUndo(); }
bool PageDocument::canRedo() const { return m_undo->canRedo(); }
// The index of the undo stack: the steps currently done, where a macro counts as one.
int PageDocument::undoCount() const { return m_undo->index(); }

void PageDocument::clearUndo()
{
    // An open change is dropped too, so an endChange after this records nothing. Shapes held by
    // deleting commands go with those commands.
    m_pendingChange.clear();
    m_pendingPage = nullptr;
    m_undo->clear();
}

} // namespace platform
