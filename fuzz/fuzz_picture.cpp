// Pictures (logos, "stlogo.bmp", pictures chosen in the designers): any file reads as a picture of
// bounded size or stops with the program's own errors, without decoding more pixels than allowed.
#include "fuzzsupport.h"

#include "platform/errors.h"
#include "platform/picturefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    const QString path = fuzz::writeScratch(QStringLiteral("stlogo.bmp"), fuzz::bytes(data, size));
    try {
        const QImage picture = platform::readPictureFile(path);
        if (qint64(picture.width()) * picture.height() > platform::kMaxPicturePixels)
            fuzz::fail("a picture of more pixels than allowed was decoded");
    } catch (const platform::KontavoError&) {
    }
    return 0;
}
