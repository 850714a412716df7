// The RTF reader of the letter editors: any bytes are read or refused with RtfError, and what it
// reads is written again and read back without an error.
#include "fuzzsupport.h"

#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    platform::RichTextDocument document;
    try {
        platform::readRtf(fuzz::bytes(data, size), document);
    } catch (const platform::RtfError&) {
        return 0;
    }
    (void)document.pageCount();
    platform::RichTextDocument again;
    try {
        platform::readRtf(platform::writeRtf(document), again);
    } catch (const platform::RtfError&) {
        fuzz::fail("an RTF text of our own writer does not read");
    }
    return 0;
}
