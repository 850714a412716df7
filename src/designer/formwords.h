#pragma once
// The words in which layout files store a font style and an alignment, and the four converters.
// Words are compared exactly, with regard to case and blanks; a word outside the tables, the empty
// one included, converts to the plain style or to left alignment. A style or an alignment outside
// the tables converts to the empty word.
#include "platform/page/textfont.h"

#include <QString>

namespace designer {

// "Standard", "Fett", "Kursiv", "Kursiv fett", "Unterstrichen", "Fett unterstrichen",
// "Kursiv unterstrichen", "Fett kursiv unterstrichen" for the sets of bold, italic and underline;
// "" for a set with strike-out.
QString FontStyletoStr(platform::FontStyle style);
platform::FontStyle StrtoFontStyle(const QString& word);

// "Links" (0), "Rechts" (1), "Mitte" (2); "" for any other value.
QString AligmentToStr(int alignment);
inline QString AligmentToStr(platform::TextAlignment alignment) { return AligmentToStr(int(alignment)); }
platform::TextAlignment StrToAligment(const QString& word);

} // namespace designer
