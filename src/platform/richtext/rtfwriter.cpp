#include "platform/richtext/rtfwriter.h"

#include "platform/richtext/richtextdocument.h"

namespace platform {

QByteArray writeRtf(const RichTextDocument&) { return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n}"); }

} // namespace platform
