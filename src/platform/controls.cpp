#include "platform/controls.h"

#include "platform/events.h"
#include "platform/handler.h"

#include <QCollator>
#include <QLocale>
#include <QSignalBlocker>
#include <algorithm>

namespace platform {

namespace {

const QString kShortDateFormat = QStringLiteral("dd.MM.yyyy");

QCollator itemCollator()
{
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

// --- ComboBox ---

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
}

QString ComboBox::text() const { return currentText(); }

void ComboBox::setText(const QString& text) { setEditText(text); }

void ComboBox::setItems(const QStringList& items)
{
    QStringList list = items;
    if (m_sorted)
        std::stable_sort(list.begin(), list.end(), itemCollator());
    // Filling the list changes the edit text; it gets its text back without a change signal.
    const QString keep = text();
    const QSignalBlocker blocker(this);
    clear();
    addItems(list);
    setCurrentIndex(-1);
    setEditText(keep);
}

QStringList ComboBox::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << itemText(i);
    return list;
}

void ComboBox::addItem(const QString& item)
{
    QStringList list = items();
    int index = list.size();
    if (m_sorted) {
        const QCollator collator = itemCollator();
        index = int(std::upper_bound(list.begin(), list.end(), item, collator) - list.begin());
    }
    list.insert(index, item);
    const bool wasSorted = m_sorted;
    m_sorted = false; // already in order
    setItems(list);
    m_sorted = wasSorted;
}

void ComboBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (sorted)
        setItems(items());
}

void ComboBox::setEnterColor(const QColor& color) { setFocusColor(this, color); }

// --- DatePicker ---

DatePicker::DatePicker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent)
{
    setDisplayFormat(kShortDateFormat);
    setCalendarPopup(true);
}

QString DatePicker::text() const { return date().toString(kShortDateFormat); }

bool DatePicker::setText(const QString& text)
{
    const QDate parsed = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    if (!parsed.isValid())
        return false;
    setDate(parsed);
    return true;
}

// --- CheckBox ---

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

void CheckBox::onClick(std::function<void()> handler)
{
    connectHandler(this, &QCheckBox::toggled, this, std::move(handler));
}

void CheckBox::setCaptionLeft(bool left)
{
    setLayoutDirection(left ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace platform
