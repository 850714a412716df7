// The payment-terms sentence files ("cbx.dat", "lbl.dat"): any file reads as lines or is refused
// with the program's own errors; every line splits into the sentence's two parts.
#include "fuzzsupport.h"

#include "designer/dlg2.h"
#include "platform/errors.h"
#include "platform/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList lines;
    try {
        lines = platform::textLinesFromBytes(fuzz::bytes(data, size), QStringLiteral("cbx.dat"));
    } catch (const platform::KontavoError&) {
        return 0;
    }
    for (const QString& line : lines) {
        const auto [first, rest] = designer::splitSentence(line);
        if (first.size() + rest.size() > line.size() + 1)
            fuzz::fail("a sentence split into more than it holds");
    }
    return 0;
}
