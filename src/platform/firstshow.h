#pragma once
// Work a widget needs only once it is seen: build runs once, when the widget is first shown
// (before it is painted), and not at all for a widget that is never shown.
#include <functional>

class QWidget;

namespace platform {

void whenFirstShown(QWidget* widget, std::function<void()> build);

} // namespace platform
