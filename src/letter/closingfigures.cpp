#include "letter/closingfigures.h"

#include "shared/amounts.h"
#include "shared/errors.h"

#include <algorithm>
#include <cmath>

namespace letter {

namespace {

using shared::DecimalNumber;

// An amount text as the float edits show it, rounded to the cent as the main window's totals do.
DecimalNumber amount(const QString& text)
{
    if (auto n = shared::readWrittenNumber(text))
        return shared::roundToCents(*n);
    throw shared::ConversionError(text);
}

// The rate as the spin edit shows it (two decimals), held between 0 and 100.
DecimalNumber rate(double value)
{
    const double bounded = std::isfinite(value) ? std::clamp(value, kMinGewaehrRate, kMaxGewaehrRate) : kMinGewaehrRate;
    return DecimalNumber::fromDouble(bounded).roundedToDecimals(2);
}

} // namespace

ClosingFigures abschluss_rechnen(const ClosingInput& in)
{
    // Everything is read before anything is computed: a text that is no amount changes nothing.
    const DecimalNumber netto = amount(in.netto);
    const DecimalNumber az = amount(in.az);
    const DecimalNumber mwst = in.mwst ? amount(in.hauptMwst) : DecimalNumber();
    const DecimalNumber skonto = in.skonto ? amount(in.hauptSkonto) : DecimalNumber();
    const DecimalNumber brutto = netto + mwst - skonto;
    const DecimalNumber gewaehr = in.einbehalt ? shared::percentOf(brutto, rate(in.gewaehrRate)) : DecimalNumber();

    ClosingFigures out;
    out.mwst = shared::formatFixed(mwst);
    out.skonto = shared::formatFixed(skonto);
    out.brutto = shared::formatFixed(brutto);
    out.gewaehr = shared::formatFixed(gewaehr);
    out.endsumme = shared::formatFixed(brutto - az - gewaehr);
    return out;
}

Abschlaege abschlaegeVorSchluss(const QList<Abschlag>& liste, const QString& listenSumme,
                                const QString& geladenNummer, const QString& geladenBetrag)
{
    Abschlaege out;
    out.liste = liste;
    DecimalNumber summe = amount(listenSumme);
    bool whole = false;
    const int geladen = geladenNummer.trimmed().toInt(&whole);
    if (whole && geladen > 0) {
        const bool schonDa = std::any_of(liste.begin(), liste.end(), [&](const Abschlag& a) {
            bool ok = false;
            return a.nummer.trimmed().toInt(&ok) == geladen && ok;
        });
        if (!schonDa) {
            out.liste.append({geladenNummer.trimmed(), geladenBetrag});
            summe = summe + amount(geladenBetrag);
        }
    }
    out.summe = shared::formatFixed(summe);
    return out;
}

} // namespace letter
