#pragma once
// Writes a RichTextDocument as RTF: page set-up, header, footer and body with fonts, colours,
// character and paragraph formats, bullet lists, tables, pictures (PNG) and merge fields. Characters
// of code page 1252 are written as \'hh, all others as \uN\'3f.
#include <QByteArray>

namespace platform {

class RichTextDocument;

QByteArray writeRtf(const RichTextDocument& document);

} // namespace platform
