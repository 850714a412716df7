#pragma once
// Standard controls with the behaviour the program relies on: the combo box with free text, the
// date picker with a drop-down calendar, and the check box whose click handler runs on every
// change of state.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QWidget>
#include <QStringList>
#include <functional>

class QCalendarWidget;
class QColor;
class QFont;
class QLineEdit;
class QToolButton;

namespace platform {

// Makes box editable the way QComboBox::setEditable(true) does (with its completer when completes
// is true, with none otherwise), but leaves its drop-down list's window to be built when the list
// first opens: that window costs more than the rest of the box.
void makeEditable(QComboBox* box, bool completes = true);

// A combo box whose edit field takes any text; the items are only offered, typing never adds one
// and never completes the text.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    // The text of the edit field, whether or not it is one of the items.
    QString text() const;
    void setText(const QString& text);

    // The items of the drop-down list. Changing them leaves the edit text as it is.
    void setItems(const QStringList& items);
    QStringList items() const;
    // Adds an item: at the end, or while sorted in its place.
    void addItem(const QString& item);

    // While sorted, the items are kept in alphabetical order by German rules, case ignored ("kg",
    // "lfdm", "Liter", "m", "m²"). Switching it on sorts the present items.
    void setSorted(bool sorted);
    bool isSorted() const { return m_sorted; }

    // Entering the box paints it with color, leaving it paints it white.
    void setEnterColor(const QColor& color);

private:
    bool m_sorted = false;
};

// A combo box offering the installed font families by name. Its text is the font name; a name
// that is not installed may be typed or set as well.
class FontSelector : public ComboBox {
    Q_OBJECT
public:
    explicit FontSelector(QWidget* parent = nullptr);
    // Shows the family of font.
    void setCurrentFont(const QFont& font);
};

// A date field showing the German short date "dd.MM.yyyy" with a drop-down calendar; today's date
// at start. The user types a date the way it is written ("01.11.2026", also "1.11.2026" or
// "1.11.26"): digits and points go into the field as typed, and the date is taken when the focus
// leaves the field or Enter is pressed. A typed text that is no date gets a message once and the
// field shows its date again. Picking a day in the calendar sets the date at once.
class DatePicker : public QWidget {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate& date);

    // The date as "dd.MM.yyyy".
    QString text() const;
    // Sets the date from a German short date ("24.12.2024", also "1.2.2024" and "1.2.24"). A text
    // that is no such date changes nothing and gives false.
    bool setText(const QString& text);

    // The field the user types into, and the drop-down calendar (made when first needed: a
    // calendar is costly to build, and a window has many date fields that are never opened).
    QLineEdit* lineEdit() const { return m_edit; }
    QCalendarWidget* calendarWidget() const;
    bool calendarPopup() const { return true; }
    void showCalendar();

    // The date a typed text stands for (invalid for no date).
    static QDate parseDate(const QString& text);

signals:
    void dateChanged(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeTyped();
    void buildCalendar();

    QDate m_date;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
    QWidget* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

// A check box whose click handler runs on every change of its state, whether the user clicks it
// or code changes it (setChecked with the state it has already is no change).
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);

    // Adds a click handler; it runs through runHandler().
    void onClick(std::function<void()> handler);
    // Puts the caption to the left of the box ("Skonto: [x]").
    void setCaptionLeft(bool left);
};

} // namespace platform
