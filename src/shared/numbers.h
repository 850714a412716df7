#pragma once
// Every number text of the program, read and written in one place: the amounts the user types
// (German thousands points in groups of three), what a float edit shows, the fixed and the
// general formats, the numbers of INI files, and money: exact decimal amounts rounded to the cent
// half away from zero.
//
// The three ways a text is read:
//   StrToFloat   sign, digits, one decimal comma, an exponent; no thousands points ("1,5E3").
//                parseNumber, tryParseNumber, the INI files.
//   typed amount sign, digits with thousands points in groups of three, one decimal comma; no
//                exponent; at most 12 digits before the comma ("1.250,00", "-3,5").
//                Every amount field the user types into.
//   written      the union of both: what the program writes into float edits and grid cells and
//                reads back ("1234,5", "1.234,50", "1E20").
//
// Rounding: a double is rounded from the exact decimal value it stores, half away from zero.
// 0.125 is stored exactly and gives "0,13"; 2.675 is stored as 2.67499999999999982236431605997495...
// and gives "2,67", correct to the cent for the value the double holds. A text is rounded from the
// digits it is written with ("2,675" gives "2,68").
#include "shared/decimalnumber.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace shared {

// The most digits an amount the user types may have before the decimal comma.
inline constexpr int kMaxAmountIntegerDigits = 12;

inline constexpr NumberSyntax kStrToFloatSyntax{false, true, -1};
inline constexpr NumberSyntax kTypedAmountSyntax{true, false, kMaxAmountIntegerDigits};
inline constexpr NumberSyntax kWrittenNumberSyntax{true, true, -1};

// --- reading ---

// Delphi's StrToFloat with German settings: blanks before and after, an optional sign, digits with
// an optional decimal comma, an optional exponent ("1,5E3", "1e-2"). Thousands points are not
// accepted. A text that is no number (the empty one too) or too large for a double raises
// shared::ConversionError ("'abc' ist kein gültiger Gleitkommawert").
double parseNumber(const QString& text);
// The same without raising: nullopt when the text is no number.
std::optional<double> tryParseNumber(const QString& text);

// An amount as the user types it: "1.250,00", "1250", "-0,5". nullopt for everything else:
// incomplete texts ("1.", "-", ","), points outside groups of three ("12.5"), exponents ("1e3"),
// more than 12 digits before the comma.
std::optional<DecimalNumber> readTypedAmount(const QString& text);
// The same as a double, raising shared::ConversionError for a text that is no typed amount.
double parseTypedAmount(const QString& text);

// A number text the program wrote (or a typed amount): nullopt when it is none.
std::optional<DecimalNumber> readWrittenNumber(const QString& text);
// The same as a double, fast for plain amount texts; nullopt for no number and for numbers too
// large for a double. Grid cells are read this way.
std::optional<double> readWrittenNumberAsDouble(const QString& text);

// The fast reading of the plain amount texts of grid cells ("     25,00", "-1.234,5"): blanks
// around, an optional sign, at most 18 integer digits (thousands points in groups of three) and
// at most 22 decimals after one decimal comma. units is the number's magnitude times
// 10^decimals, significant the count of its significant digits. NoDigits: a text without any
// digit and nothing but blanks, sign, points and comma; No: anything else, which the general
// reader (readWrittenNumber) decides.
struct PlainNumber {
    bool negative = false;
    __int128 units = 0;
    int decimals = 0;
    int significant = 0;
};
enum class PlainRead { No, Yes, NoDigits };
PlainRead readPlainNumber(QStringView text, PlainNumber* out);

// A whole number as StrToInt reads it: leading blanks, an optional sign, decimal digits, within
// the range of int; anything else raises the conversion error for whole numbers.
int parseWholeNumber(const QString& text);

// --- writing ---

// Delphi's Format("%<width>.<decimals>f"): formatFixed(x, 10) is "%10f" (Delphi's default
// precision for %f is 2), formatFixed(x, 10, 2) is "%10.2f" (the same), formatFixed(x) is "%.2f".
// Right-aligned with blanks to width, decimal comma, no thousands separators, "-" in front of a
// negative number ("    -25,00"); a number that rounds to zero has no sign ("0,00"). Not-a-number
// gives "NAN", the infinities "INF" and "-INF". Delphi switches "%f" to a scientific form beyond
// 18 integer digits; amounts never get there, and formatFixed keeps writing all digits.
QString formatFixed(double value, int width = 0, int decimals = 2);
// The same format for a decimal number.
QString formatFixed(const DecimalNumber& value, int width = 0, int decimals = 2);

// The same format for the number a written text holds, rounded from the digits the text is
// written with: "12,345" gives "12,35", "2,675" gives "2,68", "1.234,5" gives "1234,50". nullopt
// when the text is no number.
std::optional<QString> formatFixedFromText(const QString& numberText, int width = 0, int decimals = 2);

// Delphi's FloatToStr: the shortest general format with up to 15 significant digits. Trailing
// zeros dropped and a comma only when needed ("1234,5", "100", 0.1 + 0.2 gives "0,3");
// scientific from 1E15 up and below 0.0001 ("1E20", "1E-5", "1,5E-5", "0,0001"). This is also the
// form in which INI files store numbers.
QString formatGeneral(double value);

// What a float edit with two decimals shows for a text written into it: "%.2f" of the written
// number ("1.234,5" gives "1234,50"); a text that is no number, the empty one too, shows "0,00".
QString floatEditText(const QString& text);

// The value a float edit holds after value was written into it with two decimals ("%.2f" or
// "%10f"), as a computation reads it back: the double nearest to value rounded to the cent
// (roundTo2(2.675) is 2.67, roundTo2(0.125) is 0.13).
double roundTo2(double value);

// --- money ---

// Rounded to the cent, half away from zero: 30,825 gives 30,83, -0,005 gives -0,01.
DecimalNumber roundToCents(const DecimalNumber& amount);
// rate percent of amount, rounded to the cent: percentOf(1235,26, 2) is 24,71.
DecimalNumber percentOf(const DecimalNumber& amount, const DecimalNumber& rate);
// quantity x unit price, rounded to the cent: 2,5 x 12,33 is 30,83.
DecimalNumber lineAmount(const DecimalNumber& quantity, const DecimalNumber& unitPrice);

// The exact sum of amount texts; a text that is no written number counts as nothing. Fast for
// the plain amount texts of grid cells.
class AmountSum {
public:
    void add(const QString& text);
    DecimalNumber value() const;

private:
    DecimalNumber m_rest;   // numbers outside the fast path
    __int128 m_units = 0;   // the plain ones, in units of 10^-m_decimals
    int m_decimals = 0;
};

} // namespace shared
