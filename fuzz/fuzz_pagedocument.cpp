// Page document files: any content loads or stops with the program's own error, leaving the
// document as it was; a document that loaded writes content that loads into the same content.
#include "fuzzsupport.h"

#include "platform/errors.h"
#include "platform/page/documentfile.h"
#include "platform/page/pagedocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    platform::PageDocument document;
    const QByteArray empty = platform::documentFileBytes(document);
    try {
        platform::readDocumentFileBytes(document, fuzz::bytes(data, size), QStringLiteral("f.dtp"));
    } catch (const platform::KontavoError&) {
        if (platform::documentFileBytes(document) != empty)
            fuzz::fail("a refused document file changed the document");
        return 0;
    }
    const QByteArray first = platform::documentFileBytes(document);
    platform::PageDocument again;
    try {
        platform::readDocumentFileBytes(again, first, QStringLiteral("g.dtp"));
    } catch (const platform::KontavoError&) {
        fuzz::fail("a written document file does not load");
    }
    if (platform::documentFileBytes(again) != first)
        fuzz::fail("a written document file does not load back the same");
    return 0;
}
