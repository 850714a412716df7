#pragma once
// Keyboard use of the windows: a tab order that follows what the user sees, and Enter on a
// focused button.
class QWidget;

namespace platform {

// Chains the focusable controls below container in the order of its layouts (a row left to right,
// a column top to bottom, a grid row by row), descending into the layouts of panels and group
// boxes, with QWidget::setTabOrder().
void setTabOrderByLayout(QWidget* container);

// Enter (Return) on a focused push or tool button of a main window presses it, as Qt's dialogs
// already do for their push buttons (installed once on the application).
void installEnterPressesButtons();

} // namespace platform
