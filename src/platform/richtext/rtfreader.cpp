#include "platform/richtext/rtfreader.h"

#include "platform/richtext/richtextdocument.h"

namespace platform {

RtfError::RtfError(const QString& message) : KontavoError(message) {}

bool looksLikeRtf(const QByteArray& bytes)
{
    int i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

void readRtf(const QByteArray&, RichTextDocument& into, const QString&) { into.clear(); }

} // namespace platform
