#pragma once
// Colours as Windows colour values: a 32-bit integer 0x00BBGGRR (red in the low byte), so black is
// 0, red 255, yellow 65535 and white 16777215. Values whose high byte is 0xFF (negative as signed
// integers) name system colours by their index in the low byte; they resolve to the standard
// Windows palette. Layout files and property labels hold colours in this form.
#include <QColor>

namespace platform {

// The Windows colour value of a colour (its alpha is dropped).
int toWinColor(const QColor& color);

// The colour a Windows colour value stands for; a system colour resolves to its standard value
// (an unknown system colour index gives black). Opaque.
QColor fromWinColor(int value);

// Windows colour value from red, green and blue (0..255 each).
constexpr int winRgb(int red, int green, int blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

} // namespace platform
