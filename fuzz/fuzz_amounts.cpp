// Typed amounts: any text converts or is refused; an amount shown in the two-decimal format reads
// back as a number.
#include "fuzzsupport.h"

#include "platform/errors.h"
#include "platform/floatedit.h"
#include "shared/amounts.h"
#include "shared/decimalnumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    shared::tryParseNumber(text);
    shared::DecimalNumber::fromText(text);
    try {
        shared::parseWholeNumber(text);
    } catch (const platform::KontavoError&) {
    }
    if (const auto shown = shared::formatFixedFromText(text)) {
        if (!shared::tryParseNumber(*shown))
            fuzz::fail("an amount shown does not read back");
    }
    if (!shared::tryParseNumber(platform::FloatEdit::displayText(text).remove(QLatin1Char('.'))))
        fuzz::fail("a float edit shows what does not read back");
    return 0;
}
