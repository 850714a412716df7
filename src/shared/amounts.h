#pragma once
// Amount texts: amounts live as text in edits and grid cells, with the decimal comma and without
// thousands separators. These functions write numbers the way the program's Delphi formats do,
// read them back the way StrToFloat does with German settings, and compose the amount texts of
// the pages (amount condition, page amount, no-break joins).
//
// Rounding: a double is rounded from the exact decimal value it stores, half away from zero.
// 0.125 is stored exactly and gives "0,13"; 2.675 is stored as 2.67499999999999982236431605997495...
// and gives "2,67", correct to the cent for the value the double holds. (Delphi formats through
// an 18-digit decimal of the value and rounds that half away from zero; for doubles this gives the
// same results.) A text is rounded from the digits it is written with, see formatFixedFromText.
// Delphi switches "%f" to a scientific form beyond 18 integer digits; amounts never get there, and
// formatFixed keeps writing all digits.
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace shared {

// The empty amount.
inline const QString kEmptyAmount = QStringLiteral("0,00");
// Character 160, which joins the parts of composed page and letter texts.
inline constexpr QChar kNoBreakSpace{0x00A0};

// Delphi's Format("%<width>.<decimals>f"): formatFixed(x, 10) is "%10f" (Delphi's default
// precision for %f is 2), formatFixed(x, 10, 2) is "%10.2f" (the same), formatFixed(x) is "%.2f".
// Right-aligned with blanks to width, decimal comma, no thousands separators, "-" in front of a
// negative number ("    -25,00"); a number that rounds to zero has no sign ("0,00"). Not-a-number
// gives "NAN", the infinities "INF" and "-INF".
QString formatFixed(double value, int width = 0, int decimals = 2);

// The same format for the number a text holds (read as parseNumber reads it), rounded from the
// digits the text is written with: "12,345" gives "12,35", "2,675" gives "2,68". nullopt when the
// text is no number.
std::optional<QString> formatFixedFromText(const QString& numberText, int width = 0, int decimals = 2);

// Delphi's FloatToStr: the shortest general format with up to 15 significant digits. Trailing
// zeros dropped and a comma only when needed ("1234,5", "100", 0.1 + 0.2 gives "0,3");
// scientific from 1E15 up and below 0.0001 ("1E20", "1E-5", "1,5E-5", "0,0001").
QString formatGeneral(double value);

// Delphi's StrToFloat with German settings: blanks before and after, an optional sign, digits with
// an optional decimal comma, an optional exponent ("1,5E3", "1e-2"). Thousands separators are not
// accepted. A text that is no number (the empty one too) or too large for a double raises
// shared::ConversionError ("'abc' ist kein gültiger Gleitkommawert").
double parseNumber(const QString& text);
// The same without raising: nullopt when the text is no number.
std::optional<double> tryParseNumber(const QString& text);

// A whole number as StrToInt reads it: leading blanks, an optional sign, decimal digits, within
// the range of int; anything else raises the conversion error for whole numbers.
int parseWholeNumber(const QString& text);

// The value a float edit holds after value was written into it with two decimals ("%.2f" or
// "%10f"), as a computation reads it back: the double nearest to value rounded to the cent
// (roundTo2(2.675) is 2.67, roundTo2(0.125) is 0.13). A value written in the general format is
// rounded from its 15-digit text instead; for that, read the edit itself.
double roundTo2(double value);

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
