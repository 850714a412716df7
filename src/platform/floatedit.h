#pragma once
// The float edit with two decimals: an edit that shows any text written into it as "%.2f" of the
// number the text holds, with the decimal comma ("1.234,5" shows "1234,50"; a text that is no
// number, the empty one too, shows "0,00"). The number is rounded from the digits it is written
// with, half away from zero: "12,345" shows "12,35".
//
// What the user types is an amount the German way ("1.250,00": thousands points in groups of
// three, at most 12 digits before the comma, no exponent). While typing, an incomplete text ("1.",
// "-") is left alone: no message. When the focus leaves the field, a typed amount is re-formatted
// before any exit handler of the field runs, so an exit handler sees the re-formatted text; a
// typed text that is no amount stays as typed, so that the user can correct it, and the
// conversion message is shown once, after the focus has moved on. Exit handlers ask
// hasAmount() before they use the text. A click into a field showing "0,00" marks the zeros, so
// that typing replaces them.
#include <QLineEdit>
#include <optional>

class QColor;

namespace platform {

class FloatEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FloatEdit(QWidget* parent = nullptr);

    // Shows text as "%.2f" of its number. Call it through a FloatEdit: QLineEdit::setText is not
    // virtual and would show the text unformatted.
    void setText(const QString& text);
    // The number of the text shown; raises ConversionError while it is no number (a typed text
    // the user has not corrected yet).
    double value() const;
    // The same without raising: nullopt while the text is no number.
    std::optional<double> amount() const;
    // Whether the text shown is a number (always, unless the user typed something else).
    bool hasAmount() const { return amount().has_value(); }

    // The field's background while it has the focus, white otherwise (call once per field).
    void setFocusColor(const QColor& color);

    // Enter (Return) in the field moves the focus on as Tab does, which is leaving the field.
    void setEnterLeaves(bool leaves) { m_enterLeaves = leaves; }

    // What the edit shows for a written text: "1.234,5" gives "1234,50", "abc" and "" give "0,00".
    static QString displayText(const QString& text);

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The focus leaves the field: re-format a typed amount, or report a typed text that is none.
    void leave();

    bool m_enterLeaves = false;
    bool m_left = false; // leave() has run for the focus change under way
};

} // namespace platform
