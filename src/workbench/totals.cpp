/*
 * Computes the totals by reading control texts through the TotalFields interface, converting them
 * to exact decimal numbers, passing them through the pure invoiceTotals and writing the results
 * back as fixed two-decimal texts. recompute copies the applicable rates into the company-data
 * fields before running the same path. intermediateSum and azMessage are standalone helpers for
 * opening an invoice file set.
 */
#include "workbench/totals.h"

#include "platform/errors.h"
#include "shared/amounts.h"


namespace workbench {

namespace {

using F = TotalField;
using shared::DecimalNumber;

// readWrittenNumber yields an empty optional for unreadable text, and the error then carries that
// text.
DecimalNumber number(const TotalFields& fields, TotalField field)
{
    const QString text = fields.text(field);
    if (auto n = shared::readWrittenNumber(text))
        return *n;
    throw platform::ConversionError(text);
}

// A: the footer sum of the earlier progress payments. ed_azsumme is a plain edit; "0,00" (no
// progress payments) counts as zero without being read, and so does an edit into which no sum has
// been written yet.
DecimalNumber progressPayments(const TotalFields& fields)
{
    const QString text = fields.text(F::AzSumme);
    // Whitespace-only text also counts as zero, so ed_azsumme never raises for being blank.
    if (text == shared::kEmptyAmount || text.trimmed().isEmpty())
        return DecimalNumber();
    return number(fields, F::AzSumme);
}

// Neither matches neither predicate, so no rate is read or applied in that case.
bool skontoApplies(TaxCase c) { return c == TaxCase::Both || c == TaxCase::SkontoOnly; }
bool mwstApplies(TaxCase c) { return c == TaxCase::Both || c == TaxCase::MwstOnly; }

} // namespace

TaxCase taxCase(bool skonto, bool mwst)
{
    if (skonto && mwst)
        return TaxCase::Both;
    if (skonto)
        return TaxCase::SkontoOnly;
    if (mwst)
        return TaxCase::MwstOnly;
    return TaxCase::Neither;
}

InvoiceTotals invoiceTotals(const DecimalNumber& netto, TaxCase c, const DecimalNumber& skRate,
                            const DecimalNumber& mwRate, const DecimalNumber& azSumme, const DecimalNumber& azSumme2)
{
    // The net sum is rounded once here, and S and Z are built from that rounded value. Example: N
    // 100,00, s 2, m 19, A 50,00 give S 2,00, Z 98,00, M 18,62, B 116,62, E 66,62.
    const DecimalNumber n = shared::roundToCents(netto);
    InvoiceTotals t;
    if (skontoApplies(c))
        t.skonto = shared::percentOf(n, skRate);
    t.zwsumme = n - t.skonto;
    if (mwstApplies(c))
        t.mwst = shared::percentOf(t.zwsumme, mwRate);
    t.brutto = t.zwsumme + t.mwst;
    t.endsumme = t.brutto - shared::roundToCents(azSumme);
    // E2 starts from N rather than Z, so the cash discount is not deducted from it.
    t.endsumme2 = n + t.mwst - shared::roundToCents(azSumme2);
    return t;
}

void computeTotals(TotalFields& fields, TaxCase c)
{
    // Everything is read before anything is written: a text that is no number changes nothing.
    const DecimalNumber n = number(fields, F::Netto);
    // A rate is read only when it applies, so an unreadable rate field in a case that does not use
    // it raises nothing.
    const DecimalNumber s = skontoApplies(c) ? number(fields, F::SkPro) : DecimalNumber();
    const DecimalNumber m = mwstApplies(c) ? number(fields, F::MwPro) : DecimalNumber();
    const DecimalNumber a = progressPayments(fields);
    // Unlike A, A2 has no zero shortcut, so blank or "0,00"-style text must still parse.
    const DecimalNumber a2 = number(fields, F::AzSumme2);
    const InvoiceTotals t = invoiceTotals(n, c, s, m, a, a2);
    const auto write = [&](TotalField field, const DecimalNumber& value) {
        fields.setText(field, shared::formatFixed(value));
    };
    write(F::Skonto, t.skonto);
    write(F::Mwst, t.mwst);
    write(F::Brutto, t.brutto);
    write(F::ZwSumme, t.zwsumme);
    write(F::EndSumme, t.endsumme);
    write(F::EndSumme2, t.endsumme2);
}

void recompute(TotalFields& fields, TaxCase c)
{
    // The rate copy happens before computeTotals, so it remains even when computeTotals then
    // throws.
    if (skontoApplies(c))
        fields.setText(F::BenSkonto, fields.text(F::SkPro));
    if (mwstApplies(c))
        fields.setText(F::BenMwst, fields.text(F::MwPro));
    computeTotals(fields, c);
}

QString intermediateSum(const QString& netto, const QString& skonto)
{
    const auto n = shared::readWrittenNumber(netto);
    const auto s = shared::readWrittenNumber(skonto);
    // Either unreadable text yields the empty amount rather than an error.
    if (!n || !s)
        return shared::kEmptyAmount;
    return shared::formatFixed(shared::roundToCents(*n) - shared::roundToCents(*s));
}

AzMessage azMessage(const QString& sperre, const QString& az)
{
    const QChar nbsp = shared::kNoBreakSpace;
    const int lock = shared::parseWholeNumber(sperre);
    const int n = shared::parseWholeNumber(az);
    const QString head = QStringLiteral("Diese AZ (") + az + QStringLiteral(".AZ)") + nbsp;
    AzMessage result;
    // Example: sperre "3" and az "2" give the refusal with heading "2.AZ", and az "0" gives an
    // empty heading. Sperre "2" and az "2" give "kann nun als 3. AZ" with heading "3.AZ".
    if (lock > n) {
        result.meldung = head + QStringLiteral("kann nicht gespeichert werden,") + nbsp + QLatin1Char('\r')
            + QStringLiteral("da bereits höhere AZ vorhanden sind! ");
        result.heading = az == QLatin1String("0") ? QString() : az + QStringLiteral(".AZ");
    } else {
        // Widening to qint64 keeps n + 1 from overflowing when n is the largest int.
        const QString next = QString::number(qint64(n) + 1);
        result.meldung = head + QStringLiteral("kann nun als") + nbsp + next + QLatin1Char('.') + nbsp
            + QStringLiteral("AZ gespeichert werden ! ");
        result.heading = next + QStringLiteral(".AZ");
    }
    return result;
}

} // namespace workbench
