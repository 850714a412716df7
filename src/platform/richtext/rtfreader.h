#pragma once
// Reads RTF into a RichTextDocument: page set-up, header and footer, fonts, colours, character and
// paragraph formats, bullet lists, tables, pictures and merge fields, characters of code page 1252
// and Unicode. Control words and groups it does not know are skipped.
#include "platform/errors.h"
#include "platform/readlimits.h"

#include <QByteArray>

namespace platform {

class RichTextDocument;

// An RTF text that cannot be read (not RTF, broken off, nested too deep, beyond a limit of
// readlimits.h).
class RtfError : public KontavoError {
public:
    explicit RtfError(const QString& message);
};

// True when bytes start like an RTF file ("{\rtf", leading blanks allowed).
bool looksLikeRtf(const QByteArray& bytes);

// Replaces the content of into with the document read from rtf. Throws RtfError (into is then
// left empty but usable); fileName only names the file in the message. Pictures are decoded at the
// size they are drawn (see embeddedpicture.h); font sizes above kLargestFontPoints read as that.
void readRtf(const QByteArray& rtf, RichTextDocument& into, const QString& fileName = QString());

} // namespace platform
