#include "letter/closingfigures.h"

#include "platform/errors.h"
#include "shared/decimalnumber.h"

#include <algorithm>
#include <cmath>

namespace letter {

namespace {

// Amounts in whole cents. 10^15 cents are far beyond any invoice and leave room for the
// products of the retention step.
using Cents = long long;
constexpr Cents kMaxCents = 1000000000000000LL;

// An amount text as the float edits show it, rounded to the cent half away from zero.
Cents readCents(const QString& text)
{
    QString withoutThousands = text;
    withoutThousands.remove(QLatin1Char('.'));
    const auto number = shared::DecimalNumber::fromText(withoutThousands);
    if (!number || number->exponent > 16)
        throw platform::ConversionError(text);
    QString fixed = number->fixedText(2);
    fixed.remove(QLatin1Char(','));
    bool ok = false;
    const Cents cents = fixed.toLongLong(&ok);
    if (!ok || cents > kMaxCents || cents < -kMaxCents)
        throw platform::ConversionError(text);
    return cents;
}

QString centsText(Cents cents)
{
    const Cents whole = std::llabs(cents) / 100;
    const Cents rest = std::llabs(cents) % 100;
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(rest, 2, 10, QLatin1Char('0'));
}

// amount x rate / 100 with the rate in hundredths of a per cent, rounded half away from zero.
Cents percentOf(Cents amount, Cents rateHundredths)
{
    const Cents product = amount * rateHundredths; // at most 10^15 x 10^4
    const Cents quotient = product / 10000;
    const Cents remainder = product % 10000;
    if (std::llabs(remainder) * 2 >= 10000)
        return quotient + (product < 0 ? -1 : 1);
    return quotient;
}

} // namespace

ClosingFigures abschluss_rechnen(const ClosingInput& in)
{
    const Cents netto = readCents(in.netto);
    const Cents az = readCents(in.az);
    const Cents mwst = in.mwst ? readCents(in.hauptMwst) : 0;
    const Cents skonto = in.skonto ? readCents(in.hauptSkonto) : 0;
    const Cents brutto = netto + mwst - skonto;

    Cents gewaehr = 0;
    if (in.einbehalt) {
        const double rate = std::isfinite(in.gewaehrRate)
                                ? std::clamp(in.gewaehrRate, kMinGewaehrRate, kMaxGewaehrRate)
                                : kMinGewaehrRate;
        // The spin edit holds two decimals; its value is taken as it shows it.
        gewaehr = percentOf(brutto, std::llround(rate * 100));
    }

    ClosingFigures out;
    out.mwst = centsText(mwst);
    out.skonto = centsText(skonto);
    out.brutto = centsText(brutto);
    out.gewaehr = centsText(gewaehr);
    out.endsumme = centsText(brutto - az - gewaehr);
    return out;
}

} // namespace letter
