#pragma once
// Enter and exit handlers for controls (focus in and out) and the per-field focus colour.
// Handlers attached here run through runHandler().
#include <QColor>
#include <functional>

class QWidget;

namespace platform {

// Calls handler whenever widget receives the focus ("OnEnter").
void onEnter(QWidget* widget, std::function<void()> handler);
// Calls handler whenever widget loses the focus ("OnExit").
void onExit(QWidget* widget, std::function<void()> handler);
// Calls handler on a double click into widget.
void onDoubleClick(QWidget* widget, std::function<void()> handler);

// The field's background while it has the focus; normal (white unless given) otherwise.
void setFocusColor(QWidget* widget, const QColor& color, const QColor& normal = QColor(Qt::white));
// The background colour of a field, as it is painted now.
QColor backgroundColor(const QWidget* widget);
void setBackgroundColor(QWidget* widget, const QColor& color);

} // namespace platform
