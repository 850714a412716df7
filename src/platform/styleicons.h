#pragma once
// Icons of the style's standard set for windows made at start-up. The style's own icon reads
// every size it has (16, 32 and 128 pixels) when it is made; a tool button at normal resolution
// shows only the 16-pixel picture. This icon reads that one picture for it, and the whole icon
// only when something else is asked (another size, a high-resolution screen, the disabled or
// hovered look), so that it looks exactly like the style's icon everywhere.
#include <QIcon>
#include <QStyle>

#include <thread>

namespace platform {

QIcon standardIcon(QStyle::StandardPixmap icon);

// The style looks its standard pictures up in the desktop's icon theme first. The first look-up
// reads the theme's index (thousands of lines for the common fallback theme), which would hold up
// the first drawing of the main window. An object of this class has that index read on a thread
// of its own while the windows are made, and waits for it when it ends. Nothing else may look up
// a theme icon while it lives: the icon loader is not made for two threads at once.
class IconThemeReader {
public:
    IconThemeReader();
    ~IconThemeReader();
    IconThemeReader(const IconThemeReader&) = delete;
    IconThemeReader& operator=(const IconThemeReader&) = delete;

private:
    std::thread m_thread;
};

} // namespace platform
