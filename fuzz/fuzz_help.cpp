// The help file ("kontavo.hlp"): any file parses, and every topic it holds makes a page.
#include "fuzzsupport.h"

#include "platform/cp1252.h"
#include "platform/help.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const platform::HelpFile file = platform::parseHelpFile(platform::fromCp1252(fuzz::bytes(data, size)));
    platform::helpPageHtml(file, 0);
    for (const platform::HelpTopic& topic : file.topics)
        platform::helpPageHtml(file, topic.number);
    return 0;
}
