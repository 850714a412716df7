#pragma once
// A finite number held as its decimal digits, the engine behind the amount formats of amounts.h.
// Working on decimal digits makes every rounding exact: a double is first expanded to the exact
// decimal value it stores, a typed text keeps the digits the user wrote, and only then is the
// number rounded, half away from zero, the way Delphi rounds its formats.
#include <QString>
#include <optional>
#include <string>

namespace shared {

// What a number text may hold beyond sign, digits and one decimal comma.
struct NumberSyntax {
    // Points between the integer digits in groups of three ("1.250,00", "12.345.678"); the first
    // group has one to three digits, every later one exactly three ("12.5" and "1.2500" are no
    // numbers).
    bool thousandsPoints = false;
    // An exponent "E" or "e" with optional sign and at least one digit ("1,5E3").
    bool exponent = true;
    // The most integer digits the number may have, leading zeros not counted; -1 for any.
    int maxIntegerDigits = -1;
};

// The number sign x 0.d1d2d3... x 10^exponent. digits has no leading and no trailing zeros; it is
// empty for zero (whatever the sign).
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    // The exact decimal value of a finite double (0.1 gives 0.1000000000000000055511151231257827...).
    static DecimalNumber fromDouble(double finiteValue);
    // Reads a number as Delphi's StrToFloat does with German settings: blanks before and after, an
    // optional sign, digits with one optional decimal comma (at least one digit), an optional
    // exponent "E" or "e" with optional sign and at least one digit. No thousands separators.
    // syntax widens or narrows that (see NumberSyntax).
    static std::optional<DecimalNumber> fromText(const QString& text, const NumberSyntax& syntax = {});
    // A whole number.
    static DecimalNumber fromInteger(long long value);

    bool isZero() const { return digits.empty(); }

    // Exact arithmetic: no rounding anywhere.
    DecimalNumber operator+(const DecimalNumber& other) const;
    DecimalNumber operator-(const DecimalNumber& other) const;
    DecimalNumber operator*(const DecimalNumber& other) const;
    DecimalNumber operator-() const;
    // The number times 10^power (exact; scaledByPowerOfTen(-2) divides by 100).
    DecimalNumber scaledByPowerOfTen(int power) const;
    // -1, 0 or 1 as this number is below, equal to or above other.
    int compare(const DecimalNumber& other) const;
    bool operator==(const DecimalNumber& other) const { return compare(other) == 0; }
    bool operator!=(const DecimalNumber& other) const { return compare(other) != 0; }

    // The double nearest to the number; nullopt when it is too large for a double. Numbers too
    // small for a double read as zero.
    std::optional<double> toDouble() const;

    // Rounded half away from zero to count significant digits / to decimals places after the comma.
    DecimalNumber roundedToDigits(int count) const;
    DecimalNumber roundedToDecimals(int decimals) const;

    // Delphi's fixed format: all integer digits, exactly decimals places after the decimal comma
    // (none and no comma for 0), "-" in front of a negative number. Rounds first; a number that
    // rounds to zero gets no sign ("0,00", never "-0,00").
    QString fixedText(int decimals) const;
    // Delphi's general format (ffGeneral, digits 0) with precision significant digits: trailing
    // zeros dropped, a decimal comma only when needed ("1234,5", "100"); scientific ("1E20",
    // "1,5E-5") when the number needs more than precision integer digits or is below 0.0001.
    QString generalText(int precision) const;
};

} // namespace shared
