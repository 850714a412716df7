// Layout files ("mstand.ini" and further forms): any file loads onto a page or stops with the
// program's own errors.
#include "fuzzsupport.h"

#include "designer/formbuild.h"
#include "designer/pageitems.h"
#include "platform/errors.h"
#include "platform/page/pagedocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    const QString path = fuzz::writeScratch(QStringLiteral("mstand.ini"), fuzz::bytes(data, size));
    designer::FormValues values;
    values.netto = QStringLiteral("1234,50");
    values.endsumme = QStringLiteral("1469,06");
    values.firma1 = QStringLiteral("Bau GmbH");
    platform::PageDocument document;
    try {
        designer::loadStandardForm(document, path, values);
    } catch (const platform::KontavoError&) {
    }
    return 0;
}
