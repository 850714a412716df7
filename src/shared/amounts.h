#pragma once
// Amount texts of the pages: the amount condition, the page amount and the no-break joins. The
// number formats themselves (reading and writing) are in numbers.h, included here.
#include "shared/numbers.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace shared {

// The empty amount.
inline const QString kEmptyAmount = QStringLiteral("0,00");
// Character 160, which joins the parts of composed page and letter texts.
inline constexpr QChar kNoBreakSpace{0x00A0};

// The amount condition: whether the page item or export line of an amount is shown. The text is
// compared with "0,00" in plain character order (by UTF-16 code units), not as a number: true for
// a text that sorts after "0,00" ("0,01", "12,50", "9"); false for "0,00" itself and for texts
// that sort before it ("", "-5,00", "     25,00" with its leading blanks).
bool amountShown(const QString& text);

// The amount text padded on the left with blanks to width (a longer text stays whole).
QString padAmount(const QString& text, int width);
// An amount on a page: padAmount(text, width), two no-break spaces and the currency.
QString pageAmount(const QString& text, int width, const QString& currency);
// The parts joined with no-break spaces: noBreakJoin({"Skonto", "2", "%:"}).
QString noBreakJoin(const QStringList& parts);

} // namespace shared
