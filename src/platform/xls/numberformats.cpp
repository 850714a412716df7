/*
 * Maps Excel's built-in number-format indices to their format codes and back. builtinFormatCode
 * answers through one switch, with paired indices such as 5 and 6 sharing a code.
 * builtinFormatIndex goes the other way by asking builtinFormatCode about a short fixed list of
 * indices only, so a code held by any other index still reports -1.
 */
#include "platform/xls/numberformats.h"

namespace platform::xls {

QString builtinFormatCode(int index)
{
    switch (index) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 5:
    case 6: return QStringLiteral("#,##0_);(#,##0)");
    case 7:
    case 8: return QStringLiteral("#,##0.00_);(#,##0.00)");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?" "?/?" "?");
    case 14: return QStringLiteral("dd.mm.yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("dd.mm.yyyy h:mm");
    case 37:
    case 38: return QStringLiteral("#,##0 ;(#,##0)");
    case 39:
    case 40: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 41:
    case 42: return QStringLiteral("#,##0");
    case 43:
    case 44: return QStringLiteral("#,##0.00");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    // Index 0 ("General"), the gap 23 .. 36 and anything above 49 all land here.
    default: return QString();
    }
}

int builtinFormatIndex(const QString& code)
{
    // An empty code and "General" both mean index 0, matching the empty numberFormat a CellFormat
    // uses for "General".
    if (code.isEmpty() || code == QLatin1String("General"))
        return 0;
    // The indices a writer may rely on everywhere; dates and currencies differ between locales.
    for (int index : {1, 2, 3, 4, 9, 10, 49})
        if (builtinFormatCode(index) == code)
            return index;
    // -1 also covers codes that other built-in indices hold: "mm:ss" gives -1 although index 45
    // has it, while "0.00%" gives 10.
    return -1;
}

} // namespace platform::xls
