#pragma once
// Text and amount fields as the windows create them: named, limited and with their focus colour.
#include <QColor>
#include <initializer_list>

class QLineEdit;
class QWidget;

namespace platform {

class FloatEdit;

// Limits what the user can type into edit to maxLength characters, as a Windows edit's text limit
// does: a longer text written by the program stays whole (Qt's own limit would cut it), and the
// user can still shorten it.
void setTypingLimit(QLineEdit* edit, int maxLength);
// The limit set with setTypingLimit(), 0 for none.
int typingLimit(const QLineEdit* edit);

// Keeps the field's text on one line, as every field must whose text a line of a file stores: a
// typed or pasted change that would bring in a line break or another control character (see
// linetext.h) is not taken, and the user is told why once the paste is over. A text the program
// writes into the field stays as written. A field with an input rule of its own (a date field)
// keeps that rule.
void keepOnOneLine(QLineEdit* edit);
// The same for every text field below root (combo boxes' edit fields included), but the ones
// named in except.
void keepOnOneLine(QWidget* root, std::initializer_list<const QLineEdit*> except = {});

// A text edit named name, holding at most maxLength characters (0: no limit of its own) on one
// line, painted in focusColor while it has the focus.
QLineEdit* newTextField(QWidget* parent, const char* name, int maxLength, const QColor& focusColor);

// A float edit with two decimals named name, showing "0,00", right-aligned, painted in focusColor
// while it has the focus (no colour of its own when focusColor is invalid).
FloatEdit* newAmountField(QWidget* parent, const char* name, const QColor& focusColor = QColor());

// Makes each field at least as wide as characters average characters of its font, so that a
// typical text of that length is shown whole.
void setMinimumTextWidth(std::initializer_list<QWidget*> fields, int characters);

} // namespace platform
