/*
 * Scales the client area by screen size over 800 x 600, keeping the frame's extra pixels; an
 * exactly 800 x 600 screen changes nothing.
 */
#include "workbench/screenscale.h"

namespace workbench {

WindowScale scaleForScreen(QSize client, QSize outer, QSize screen)
{
    if (screen.width() == 800 && screen.height() == 600)
        return {false, outer, 1, 1};
    const int height = client.height() * screen.height() / 600 + (outer.height() - client.height());
    const int width = client.width() * screen.width() / 800 + (outer.width() - client.width());
    return {true, QSize(width, height), screen.width(), 800};
}

} // namespace workbench
