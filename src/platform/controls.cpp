/*
 * Implements the combo box, the date field and the check box declared with it, plus
 * makeEditable(), which ComboBox and thereby FontSelector use. ComboBox rebuilds its whole item
 * list through setItems() for every change, sorting with one German, case-ignoring collator while
 * sorted. DatePicker keeps its date in m_date; text typed into its field goes through takeTyped()
 * and parseDate() before it becomes the date, and the calendar popup is built on first use by
 * calendarWidget(). The check box hands its handler to connectHandler() on every toggle.
 */
#include "platform/controls.h"

#include "platform/events.h"
#include "platform/handler.h"

#include "platform/errors.h"

#include <QCalendarWidget>
#include <QCollator>
#include <QCompleter>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <algorithm>

namespace platform {

namespace {

const QString kShortDateFormat = QStringLiteral("dd.MM.yyyy");

// Made once: a collator costs more to make than to sort a box's items with.
const QCollator& itemCollator()
{
    // A function-local static, made on first call; QCollator's call operator serves as the
    // less-than for sorting and searching.
    static const QCollator collator = [] {
        QCollator made(QLocale(QLocale::German, QLocale::Germany));
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

} // namespace

void makeEditable(QComboBox* box, bool completes)
{
    // A box that is already editable keeps its edit field and completer.
    if (box->isEditable())
        return;
    auto* edit = new QLineEdit(box);
    edit->setPalette(box->palette());
    // setLineEdit() makes a completer over the items unless the edit has one. Boxes that do not
    // complete lend the edit one bare completer for that moment and take it away again: making
    // one per box costs more than the rest of the box.
    if (!completes) {
        // One completer shared by all non-completing boxes; the QPointer goes null if it is ever
        // destroyed, and the next call makes another.
        static QPointer<QCompleter> lent;
        if (!lent)
            lent = new QCompleter(QCoreApplication::instance());
        edit->setCompleter(lent);
    }
    box->setLineEdit(edit);
    if (!completes)
        box->setCompleter(nullptr);
}

// --- ComboBox ---

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    makeEditable(this, false);
    // Pressing Enter in the edit field never adds its text as an item.
    setInsertPolicy(QComboBox::NoInsert);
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
    // Blocks every signal of the box up to the end of the function, including those of
    // setEditText().
    const QSignalBlocker blocker(this);
    clear();
    addItems(list);
    // No item stays current, even when the kept text equals an item.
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
        const QCollator& collator = itemCollator();
        // upper_bound puts the new item after any equal ones: for "kg", "m" a new "Liter" goes to
        // index 1.
        index = int(std::upper_bound(list.begin(), list.end(), item, collator) - list.begin());
    }
    list.insert(index, item);
    const bool wasSorted = m_sorted;
    // setItems() would sort again; the list is already in order, so sorting is switched off for
    // that call and restored after it.
    m_sorted = false; // already in order
    setItems(list);
    m_sorted = wasSorted;
}

void ComboBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    // Switching sorting off leaves the items in their present order.
    if (sorted)
        setItems(items());
}

void ComboBox::setEnterColor(const QColor& color) { setFocusColor(this, color); }

// --- FontSelector ---

FontSelector::FontSelector(QWidget* parent) : ComboBox(parent) { setItems(QFontDatabase::families()); }

// Sets the edit text only; the family need not be among the items.
void FontSelector::setCurrentFont(const QFont& font) { setText(font.family()); }

// --- DatePicker ---

DatePicker::DatePicker(QWidget* parent) : QWidget(parent), m_date(QDate::currentDate())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("datefield"));
    // Digits and points only, as many as a date takes.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), m_edit));
    // The field starts with today's date, the value m_date was given above.
    m_edit->setText(text());
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_edit, 1);
    m_button = new QToolButton(this);
    m_button->setArrowType(Qt::DownArrow);
    // The button never takes the focus, so clicking it does not move the focus away from the
    // field.
    m_button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, [this] { showCalendar(); });
}

QCalendarWidget* DatePicker::calendarWidget() const
{
    // Built on first request; the const_cast lets the const getter build it.
    if (!m_calendar)
        const_cast<DatePicker*>(this)->buildCalendar();
    return m_calendar;
}

void DatePicker::buildCalendar()
{
    // A popup window of its own, closed by a click outside it.
    m_popup = new QFrame(this, Qt::Popup);
    static_cast<QFrame*>(m_popup)->setFrameShape(QFrame::Box);
    auto* popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(true);
    popupLayout->addWidget(m_calendar);

    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& day) {
        setDate(day);
        // A clicked day closes the popup and gives the focus back to the field; an activated day
        // only closes it.
        m_popup->hide();
        m_edit->setFocus(Qt::OtherFocusReason);
    });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& day) {
        setDate(day);
        m_popup->hide();
    });
}

void DatePicker::setDate(const QDate& date)
{
    // An invalid date is ignored: the date, the field and the signal stay as they were.
    if (!date.isValid())
        return;
    const bool changed = date != m_date;
    m_date = date;
    m_edit->setText(text());
    // The field shows the date even when it did not change, and the modified flag is cleared so
    // takeTyped() sees nothing typed.
    m_edit->setModified(false);
    if (changed)
        emit dateChanged(m_date);
}

QString DatePicker::text() const { return m_date.toString(kShortDateFormat); }

QDate DatePicker::parseDate(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    // Exactly three parts: "1.11" and "1.11.2026.5" give no date.
    if (parts.size() != 3)
        return QDate();
    for (const QString& part : parts)
        if (part.isEmpty() || part.size() > 4)
            return QDate();
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts[0].toInt(&okDay);
    const int month = parts[1].toInt(&okMonth);
    int year = parts[2].toInt(&okYear);
    // Day and month take at most two digits, the year two or four.
    if (!okDay || !okMonth || !okYear || parts[0].size() > 2 || parts[1].size() > 2)
        return QDate();
    // Example: "1.11.26" splits into "1", "11", "26"; the two-digit year becomes 2026, giving 1
    // November 2026. A three-digit year such as "026" gives no date.
    if (parts[2].size() == 2)
        year += 2000;
    else if (parts[2].size() != 4)
        return QDate();
    // QDate itself rejects days a month lacks: "31.02.2024" gives an invalid date.
    return QDate(year, month, day);
}

bool DatePicker::setText(const QString& text)
{
    const QDate parsed = parseDate(text);
    if (!parsed.isValid())
        return false;
    setDate(parsed);
    return true;
}

void DatePicker::showCalendar()
{
    // Text typed but not yet taken becomes the date first, so the calendar opens on it.
    takeTyped();
    calendarWidget();
    // A window of its own takes no font from the field; nor do the calendar's menus.
    m_popup->setFont(font());
    for (QMenu* menu : m_popup->findChildren<QMenu*>())
        menu->setFont(font());
    m_calendar->setSelectedDate(m_date);
    // Wide enough for the whole weekday headers.
    m_popup->adjustSize();
    // At least as wide as the calendar's own size hint plus the popup layout's one-pixel margins
    // on the left and right.
    const QSize size = m_popup->sizeHint().expandedTo(QSize(m_calendar->sizeHint().width() + 2, 0));
    m_popup->resize(size);
    QPoint below = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Pushed left so the popup's right edge stays on the screen.
        below.setX(std::min(below.x(), area.right() - size.width()));
        if (below.y() + size.height() > area.bottom())
            below.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
    }
    m_popup->move(below);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DatePicker::takeTyped()
{
    // Only text the user changed since the field was last set is taken.
    if (!m_edit->isModified())
        return;
    const QString typed = m_edit->text();
    if (setText(typed))
        return;
    // Field and flag are reset before the message, so a later focus-out does not report the same
    // text again.
    m_edit->setText(text());
    m_edit->setModified(false);
    // The message waits until the current event is done; typed is captured by value because the
    // function has returned by then.
    QTimer::singleShot(0, this, [typed] {
        runHandler([&] { throw KontavoError(QStringLiteral("'%1' ist kein gültiges Datum").arg(typed)); });
    });
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus lost to a popup or to another window leaves the typed text in the field
            // untaken.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                takeTyped();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                takeTyped();
                // Enter is eaten here and goes no further once the text is taken.
                return true;
            }
            // F4 or Alt+Down opens the calendar from the keyboard.
            if (key == Qt::Key_F4 || (key == Qt::Key_Down && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier))) {
                showCalendar();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- CheckBox ---

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

void CheckBox::onClick(std::function<void()> handler)
{
    // Bound to toggled, so code that changes the state runs the handler just as a click does.
    connectHandler(this, &QCheckBox::toggled, this, std::move(handler));
}

void CheckBox::setCaptionLeft(bool left)
{
    // A right-to-left layout mirrors the widget, which puts the caption on the left of the box.
    setLayoutDirection(left ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace platform
