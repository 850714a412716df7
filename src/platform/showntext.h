#pragma once
// How much of a text a cell or list entry shows. Measuring and laying out a text of millions of
// characters (a damaged or foreign file) would stop the window at every paint; no cell is wide
// enough to show more than this. The text itself is always kept whole.
#include <QtGlobal>

namespace platform {

constexpr qsizetype kMostShownCharacters = 4096;

} // namespace platform
