#pragma once
// The line items of a large invoice, written straight into the line-item grid: items rows of one
// line each and the footer with the net sum.
#include "platform/stringgrid.h"

namespace bench {

inline void fillLineItems(platform::StringGrid& lv, int items)
{
    lv.beginUpdate();
    lv.setRowCount(items + 2);
    for (int i = 1; i <= items; ++i)
        lv.setRowTexts(i, {QString::number(i), QStringLiteral("Mauerwerk KS 17,5 cm, Dünnbettmörtel"),
                           QStringLiteral("12,50"), QStringLiteral("m²"), QStringLiteral("48,90"),
                           QStringLiteral("    611,25")});
    lv.setRowTexts(items + 1, {QString(), QStringLiteral("Netto-Summe:"), QString(), QStringLiteral("€"), QString(),
                               lv.formatFloat(lv.columnSum(5, 1, items))});
    lv.endUpdate();
}

} // namespace bench
