#pragma once
// Names the user types, or that a file holds, which become the name of a file in a folder.
#include <QString>

namespace platform {

// The longest name a file may have on Linux file systems, in bytes of its encoded form.
constexpr int kMaxFileNameBytes = 255;

// Why name followed by extension cannot be the name of a file in its folder, as a German text to
// follow the name ("darf kein \"/\" enthalten."), or an empty text when it can. A name must not
// lead into another folder ("/", ".", ".."), hold control characters such as a line feed, or be
// longer than a file name may be. With hiddenAllowed false, a name beginning with "." (a hidden
// file) is refused too.
QString fileNameProblem(const QString& name, const QString& extension, bool hiddenAllowed = false);

// The name as a message shows it: control characters as "?", at most 80 characters.
QString shownName(const QString& name);

} // namespace platform
