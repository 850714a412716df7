#pragma once
// Excel's built-in number formats: the formats a cell format may name by index alone.
#include <QString>

namespace platform::xls {

// The format code of a built-in index; empty for "General" and unknown indices.
QString builtinFormatCode(int index);
// The built-in index of a format code, or -1 when the code needs a FORMAT record of its own.
int builtinFormatIndex(const QString& code);

} // namespace platform::xls
