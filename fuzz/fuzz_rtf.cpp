// The RTF reader of the letter editors: any bytes are read or refused with RtfError; what it reads
// is laid out and painted in every part (header, body and footer on the first and the last page),
// and written again it reads back without an error.
#include "fuzzsupport.h"

#include "platform/richtext/pagepainter.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    platform::RichTextDocument document;
    try {
        platform::readRtf(fuzz::bytes(data, size), document);
    } catch (const platform::RtfError&) {
        return 0;
    }
    const int pages = document.pageCount();
    (void)document.headerRect();
    (void)document.footerRect();
    // A page at a third of the screen's resolution: every glyph and picture is still drawn.
    constexpr double kDotsPerInch = 32;
    const platform::PageSetup setup = document.pageSetup();
    QImage image(int(setup.pageWidth * kDotsPerInch / 1440) + 1, int(setup.pageHeight * kDotsPerInch / 1440) + 1,
                 QImage::Format_RGB32);
    for (int page : {0, pages - 1}) {
        QPainter painter(&image);
        platform::paintPage(painter, document, page, image.rect(), kDotsPerInch, kDotsPerInch, {});
    }

    platform::RichTextDocument again;
    try {
        platform::readRtf(platform::writeRtf(document), again);
    } catch (const platform::RtfError&) {
        fuzz::fail("an RTF text of our own writer does not read");
    }
    return 0;
}
