/*
 * Shows items of several texts as rows of a header-less, single-level tree view. ColumnListModel
 * holds the items and the per-column background and alignment; ColumnListBox is the only code here
 * that changes it, and after adding items it widens columns through fitColumnsTo(). Selection goes
 * through the view's selection model, so itemIndex() and setSelected() read and set it differently
 * in single- and multi-selection mode. itemClicked is raised from mouse clicks and from keys that
 * move the current item, never from the setters.
 */
#include "platform/columnlistbox.h"

#include "platform/showntext.h"

#include <QFontMetrics>
#include <QStyle>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QList>
#include <QScrollBar>

namespace platform {

class ColumnListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    struct Column {
        QColor background;
        Qt::Alignment alignment;
    };

    // One text list per row; a list may be shorter or longer than the number of columns.
    QList<QStringList> items;
    // One entry per column, so columnCount() is the size of this list.
    QList<Column> columns;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(items.size());
    }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const Column& column = columns.at(index.column());
        switch (role) {
        case Qt::DisplayRole:
            // What a column can show (texts() gives the whole text).
            return items.at(index.row()).value(index.column()).left(kMostShownCharacters);
        case Qt::BackgroundRole:
            // An invalid colour gives no background role, so the view's default background shows.
            return column.background.isValid() ? QVariant(column.background) : QVariant();
        case Qt::TextAlignmentRole:
            // Every cell is centred vertically whatever horizontal alignment its column has.
            return (column.alignment | Qt::AlignVCenter).toInt();
        default:
            return {};
        }
    }

    void addColumn(const Column& column)
    {
        const int at = int(columns.size());
        beginInsertColumns(QModelIndex(), at, at);
        columns << column;
        endInsertColumns();
    }

    void addItem(const QStringList& texts)
    {
        const int at = int(items.size());
        beginInsertRows(QModelIndex(), at, at);
        items << texts;
        endInsertRows();
    }

    // Callers check the index first; removeItem() of the list does.
    void removeItem(int index)
    {
        beginRemoveRows(QModelIndex(), index, index);
        items.removeAt(index);
        endRemoveRows();
    }

    void setItems(const QList<QStringList>& newItems)
    {
        // A reset rather than row inserts: the view drops its selection and current index.
        beginResetModel();
        items = newItems;
        endResetModel();
    }
};

ColumnListBox::ColumnListBox(QWidget* parent) : QTreeView(parent), m_model(new ColumnListModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setHeaderHidden(true);
    // Without stretching, the last column keeps the width it was given or grew to.
    header()->setStretchLastSection(false);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);

    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // Only the row is passed on, whichever column was clicked.
        emit itemClicked(index.row());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        emit itemDoubleClicked(index.row());
    });
}

int ColumnListBox::addColumn(int width, const QColor& background, Qt::Alignment alignment)
{
    m_model->addColumn({background, alignment});
    const int column = columnCount() - 1;
    // The width goes through this class's setColumnWidth(), so a width of 0 or less hides the new
    // column.
    setColumnWidth(column, width);
    return column;
}

int ColumnListBox::columnCount() const { return int(m_model->columns.size()); }

void ColumnListBox::setColumnWidth(int column, int width)
{
    // A hidden column's width is left as it was; setting a positive width later shows it again.
    setColumnHidden(column, width <= 0);
    if (width > 0)
        QTreeView::setColumnWidth(column, width);
}

QColor ColumnListBox::columnBackground(int column) const { return m_model->columns.value(column).background; }

Qt::Alignment ColumnListBox::columnAlignment(int column) const
{
    return m_model->columns.value(column).alignment;
}

void ColumnListBox::setMultiSelect(bool multiSelect)
{
    setSelectionMode(multiSelect ? ExtendedSelection : SingleSelection);
}

bool ColumnListBox::multiSelect() const { return selectionMode() == ExtendedSelection; }

int ColumnListBox::count() const { return int(m_model->items.size()); }

void ColumnListBox::addItem(const QStringList& texts)
{
    m_model->addItem(texts);
    // Only the new item's texts are measured: columns grow as items arrive and are never narrowed
    // again, not even by clear() or removeItem().
    fitColumnsTo(texts);
}

// A visible column grows to show its texts whole ("01.05" in a column designed 45 pixels wide for
// a smaller font); it never shrinks below the width it was given.
void ColumnListBox::fitColumnsTo(const QStringList& texts)
{
    const QFontMetrics metrics(font());
    // Example: a focus frame margin of 1 gives a padding of 12, so a text 40 pixels wide needs 52
    // and widens a 45-pixel column.
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 10;
    // Only columns for which the item has a text; texts beyond the last column are kept but not
    // measured.
    for (int column = 0; column < columnCount() && column < texts.size(); ++column) {
        if (isColumnHidden(column))
            continue;
        // Measured as shown, cut to the same length that data() gives.
        const int needed = metrics.horizontalAdvance(texts.at(column).left(kMostShownCharacters)) + padding;
        if (needed > columnWidth(column))
            QTreeView::setColumnWidth(column, needed);
    }
}

void ColumnListBox::removeItem(int index)
{
    if (index >= 0 && index < count())
        m_model->removeItem(index);
}

// Removes the items only; the columns and their widths stay.
void ColumnListBox::clear() { m_model->setItems({}); }

void ColumnListBox::assign(const ColumnListBox& other)
{
    m_model->setItems(other.m_model->items);
    // Each copied item is measured against this list's own columns and font.
    for (const QStringList& texts : other.m_model->items)
        fitColumnsTo(texts);
}

QStringList ColumnListBox::texts(int index) const { return m_model->items.value(index); }

QString ColumnListBox::text(int index, int column) const { return texts(index).value(column); }

int ColumnListBox::itemIndex() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return -1;
    // In a single-selection list a current row that is not selected, for instance after
    // deselection with Ctrl, counts as none.
    if (!multiSelect() && !selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

void ColumnListBox::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        // In a multi-selection list the selection stays as it is; only the current item goes.
        if (!multiSelect())
            clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // Multi-selection moves the current item without selecting it; single-selection makes it the
    // one selected row.
    const auto command = multiSelect() ? QItemSelectionModel::NoUpdate
                                       : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(m_model->index(index, 0), command);
}

bool ColumnListBox::isSelected(int index) const { return selectionModel()->isRowSelected(index, QModelIndex()); }

void ColumnListBox::setSelected(int index, bool selected)
{
    if (index < 0 || index >= count())
        return;
    if (!multiSelect()) {
        // Deselecting in a single-selection list clears the selection only when index is the
        // current item; any other index is left alone.
        if (selected)
            setItemIndex(index);
        else if (itemIndex() == index)
            setItemIndex(-1);
        return;
    }
    const auto command = (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                         | QItemSelectionModel::Rows;
    selectionModel()->select(m_model->index(index, 0), command);
}

void ColumnListBox::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The sideways position is taken before the base class scrolls and put back afterwards.
    const int sideways = horizontalScrollBar()->value();
    QTreeView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
}

void ColumnListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = itemIndex();
    QTreeView::keyPressEvent(event);
    const int after = itemIndex();
    // Compares the current item before and after the key, so keys that do not move it, or that
    // leave no item, raise nothing.
    if (after >= 0 && after != before)
        emit itemClicked(after);
}

} // namespace platform
