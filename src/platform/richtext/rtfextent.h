#pragma once
// What the flows of an RTF document as read ask of the text layout, counted before any layout
// and generously: a line holds as few characters as fit at twice the font size each, a line is
// one and a half times the font size high, every picture stands on a line of its own. So a read
// document whose counts stay within the limits of readlimits.h is laid out within seconds.
#include "platform/richtext/rtfmodel.h"

namespace platform::rtf {

struct Extent {
    double lines = 0;
    double height = 0; // twips
};

// A flow laid out without pages (a header or a footer) in a text width of width twips.
Extent flowExtent(const std::vector<Item>& items, int width);

// The height in twips a flow takes laid out on pages of pageHeight twips whose text may fill
// usable twips each (lines and pictures do not break over pages).
double pagedHeight(const std::vector<Item>& items, int width, int usable, int pageHeight);

} // namespace platform::rtf
