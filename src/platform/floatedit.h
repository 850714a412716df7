#pragma once
// The float edit with two decimals: an edit that shows any text written into it as "%.2f" of the
// number the text holds, with the decimal comma. Thousands separators "." are dropped before the
// text is read; a text that is no number, the empty one too, shows as "0,00". The number is
// rounded from the digits it is written with, half away from zero: "12,345" shows "12,35".
// The same re-format happens when the focus leaves the field after the user typed into it, before
// any exit handler of the field runs, so an exit handler sees the re-formatted text.
#include <QLineEdit>

class QColor;

namespace platform {

class FloatEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FloatEdit(QWidget* parent = nullptr);

    // Shows text as "%.2f" of its number. Call it through a FloatEdit: QLineEdit::setText is not
    // virtual and would show the text unformatted.
    void setText(const QString& text);
    // The number of the text shown, read with the decimal comma; raises ConversionError while the
    // user has typed a text that is no number and not yet left the field.
    double value() const;

    // The field's background while it has the focus, white otherwise (call once per field).
    void setFocusColor(const QColor& color);

    // What the edit shows for a written text: "1.234,5" gives "1234,50", "abc" and "" give "0,00".
    static QString displayText(const QString& text);

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void reformat();
};

} // namespace platform
