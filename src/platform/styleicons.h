#pragma once
// Icons of the style's standard set for windows made at start-up. The style's own icon reads
// every size it has (16, 32 and 128 pixels) when it is made; a tool button at normal resolution
// shows only the 16-pixel picture. This icon reads that one picture for it, and the whole icon
// only when something else is asked (another size, a high-resolution screen, the disabled or
// hovered look), so that it looks exactly like the style's icon everywhere.
#include <QIcon>
#include <QStyle>

namespace platform {

QIcon standardIcon(QStyle::StandardPixmap icon);

} // namespace platform
