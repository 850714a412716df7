#pragma once
// Keyboard use of the windows: a tab order that follows what the user sees, and Enter on a
// focused button.
class QWidget;

namespace platform {

// Chains the focusable controls below container in the order of its layouts (a row left to right,
// a column top to bottom, a grid row by row), descending into the layouts of panels and group
// boxes, with QWidget::setTabOrder().
void setTabOrderByLayout(QWidget* container);

// Enter (Return) on a focused push or tool button presses it, in every window (installed once on
// the application; a dialog's default-button handling never sees the key twice).
void installEnterPressesButtons();

} // namespace platform
