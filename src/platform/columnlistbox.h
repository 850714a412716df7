#pragma once
// A list whose items each hold a list of texts, shown one text per column (the role of TMS's
// TColumnListBox). An item keeps all its texts, also those beyond the last column, and a text an
// item lacks reads as empty. Columns are set up once: width in pixels (0 hides the column),
// background colour and alignment; a visible column widens to show the texts added to it whole.
// The list is not sorted; items stay in the order they were added.
//
// itemIndex() is the current item, -1 for none. In a single-selection list it is the selected item;
// in a multi-selection list it is the item last clicked, selected or not, as in the VCL.
// Setting it from code never raises itemClicked.
#include <QColor>
#include <QStringList>
#include <QTreeView>

namespace platform {

class ColumnListModel;

class ColumnListBox : public QTreeView {
    Q_OBJECT
public:
    explicit ColumnListBox(QWidget* parent = nullptr);

    // Appends a column and returns its index.
    int addColumn(int width, const QColor& background = QColor(), Qt::Alignment alignment = Qt::AlignLeft);
    int columnCount() const;
    // Width 0 hides the column. (Hides QTreeView::setColumnWidth, which cannot hide.)
    void setColumnWidth(int column, int width);
    QColor columnBackground(int column) const;
    Qt::Alignment columnAlignment(int column) const;

    // Ctrl and Shift clicks select several items (off by default).
    void setMultiSelect(bool multiSelect);
    bool multiSelect() const;

    int count() const;
    void addItem(const QStringList& texts);
    // Nothing happens for an index outside the list.
    void removeItem(int index);
    void clear();
    // Makes this list's items a copy of all items of other, in its order; the columns stay.
    void assign(const ColumnListBox& other);

    QStringList texts(int index) const;
    QString text(int index, int column) const;

    int itemIndex() const;
    void setItemIndex(int index);
    bool isSelected(int index) const;
    void setSelected(int index, bool selected);
    // Brings the item's row into view without scrolling sideways: a list picks rows, and a click
    // on a wide column would otherwise hide the columns left of it.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // The user picked an item with the mouse or the arrow keys (the VCL's OnClick).
    void itemClicked(int index);
    void itemDoubleClicked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitColumnsTo(const QStringList& texts);

private:
    ColumnListModel* m_model;
};

} // namespace platform
