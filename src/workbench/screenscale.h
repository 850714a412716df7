#pragma once
// The main window's size rule at creation: the window was designed for an 800 x 600 screen and
// grows (or shrinks) with the screen.
#include <QSize>

namespace workbench {

struct WindowScale {
    bool changed;   // false on a screen of exactly 800 x 600
    QSize size;     // new outer size (frame kept)
    int numerator;  // controls are scaled by numerator : denominator (screen width : 800)
    int denominator;
};

// client and outer are the window's client and outer sizes, screen the screen size in pixels.
// Integer division with truncation, products formed first.
WindowScale scaleForScreen(QSize client, QSize outer, QSize screen);

} // namespace workbench
