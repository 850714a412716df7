/*
 * A combo box whose entries carry check marks. The marks live in the model's CheckStateRole, and
 * every inserted row without a state starts unchecked. Any data change refreshes the tooltip,
 * repaints the box and emits marksChanged. An event filter on the list view toggles entries on a
 * left click or on Space and keeps the popup open, closing it only on Return or Enter. The edit
 * part paints the marked entries in brackets instead of the current item.
 */
#include "platform/checkcombobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace platform {

CheckComboBox::CheckComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // The styled delegate draws each entry's mark as a check box.
    setItemDelegate(new QStyledItemDelegate(this));
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    // Rows that arrive with a check state already set keep it. All other rows get Unchecked, so
    // each row holds a definite state.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int row = first; row <= last; ++row)
            if (!itemData(row, Qt::CheckStateRole).isValid())
                setItemData(row, Qt::Unchecked, Qt::CheckStateRole);
    });
    // The edit part may be too narrow for all marked entries: its tip shows them whole.
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] {
        setToolTip(checkedText());
        update();
        emit marksChanged();
    });
}

bool CheckComboBox::isChecked(int index) const
{
    // A missing state converts to 0, Qt::Unchecked, and so reads as unchecked.
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void CheckComboBox::setChecked(int index, bool checked)
{
    // Indexes outside the list are ignored.
    if (index >= 0 && index < count())
        setItemData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

QList<bool> CheckComboBox::marks() const
{
    QList<bool> out;
    for (int i = 0; i < count(); ++i)
        out << isChecked(i);
    return out;
}

QStringList CheckComboBox::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

QString CheckComboBox::checkedText() const
{
    QStringList marked;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i))
            marked << itemText(i);
    // Example: entries A, B and C with A and C marked give "[A,C]"; with no entry marked the
    // result is "[]".
    return QLatin1Char('[') + marked.join(QLatin1Char(',')) + QLatin1Char(']');
}

void CheckComboBox::toggle(int index)
{
    setChecked(index, !isChecked(index));
}

void CheckComboBox::hidePopup()
{
    QComboBox::hidePopup();
    update();
}

bool CheckComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // A click on an entry marks or unmarks it; the list stays open for the next one.
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view()->indexAt(mouse->position().toPoint());
        // Only a left click on an entry toggles it. Returning true keeps the combo box from
        // handling the release itself.
        if (index.isValid() && mouse->button() == Qt::LeftButton) {
            toggle(index.row());
            return true;
        }
    }
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->key() == Qt::Key_Space) {
                const QModelIndex index = view()->currentIndex();
                if (index.isValid())
                    toggle(index.row());
            } else {
                // Return and Enter close the list without changing any mark.
                hidePopup();
            }
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void CheckComboBox::paintEvent(QPaintEvent*)
{
    // The edit part shows the marked entries, not the current one.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The current icon is cleared as well, so the edit part shows only the bracketed text.
    option.currentText = checkedText();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace platform
