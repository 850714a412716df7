// Comma text (".shd", ".sld", "kdndat.dat"): a line splits into texts that join into a line which
// splits into the same texts.
#include "fuzzsupport.h"

#include "platform/cp1252.h"
#include "shared/commatext.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = platform::fromCp1252(fuzz::bytes(data, size));
    const QStringList texts = shared::splitCommaText(line);
    if (shared::splitCommaText(shared::joinCommaText(texts)) != texts)
        fuzz::fail("joined comma text does not split into the same texts");
    return 0;
}
