#include "workbench/totals.h"

#include "platform/errors.h"
#include "shared/amounts.h"

#include <limits>

namespace workbench {

namespace {

using F = TotalField;

double number(const TotalFields& fields, TotalField field) { return shared::parseNumber(fields.text(field)); }

void writeGeneral(TotalFields& fields, TotalField field, double value)
{
    fields.setText(field, shared::formatGeneral(value));
}

void writeFixed(TotalFields& fields, TotalField field, double value)
{
    fields.setText(field, shared::formatFixed(value, 10, 2));
}

// A: the footer sum of the earlier progress payments. ed_azsumme is a plain edit; "0,00" (no
// progress payments) counts as zero without being read, and so does an edit into which no sum has
// been written yet.
double progressPayments(const TotalFields& fields)
{
    const QString text = fields.text(F::AzSumme);
    if (text == shared::kEmptyAmount || text.trimmed().isEmpty())
        return 0.0;
    return shared::parseNumber(text);
}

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

void computeGross(TotalFields& fields, TaxCase c)
{
    const double n = number(fields, F::Netto);
    switch (c) {
    case TaxCase::Neither:
        writeGeneral(fields, F::Brutto, n);
        break;
    case TaxCase::Both: {
        const double s = n * number(fields, F::SkPro) / 100;
        writeGeneral(fields, F::Skonto, s);
        // The VAT is taken from the unrounded cash discount.
        writeGeneral(fields, F::Mwst, (n - s) * number(fields, F::MwPro) / 100);
        writeGeneral(fields, F::Brutto, n + number(fields, F::Mwst) - number(fields, F::Skonto));
        break;
    }
    case TaxCase::SkontoOnly:
        writeGeneral(fields, F::Skonto, n * number(fields, F::SkPro) / 100);
        writeGeneral(fields, F::Brutto, n - number(fields, F::Skonto));
        break;
    case TaxCase::MwstOnly:
        writeGeneral(fields, F::Mwst, n * number(fields, F::MwPro) / 100);
        writeGeneral(fields, F::Brutto, n + number(fields, F::Mwst));
        break;
    }
}

void computeFinalSums(TotalFields& fields)
{
    const double n = number(fields, F::Netto);
    writeGeneral(fields, F::ZwSumme, n - number(fields, F::Skonto));
    const double b = number(fields, F::Brutto);
    const double a = progressPayments(fields);
    writeGeneral(fields, F::EndSumme, b - a - number(fields, F::AzGesamt));
    const double m = number(fields, F::Mwst);
    writeGeneral(fields, F::EndSumme2, n + m - number(fields, F::AzGesamt2) - number(fields, F::AzSumme2));
}

void recompute(TotalFields& fields, TaxCase c)
{
    if (skontoApplies(c))
        fields.setText(F::BenSkonto, fields.text(F::SkPro));
    if (mwstApplies(c))
        fields.setText(F::BenMwst, fields.text(F::MwPro));

    const double n = number(fields, F::Netto);
    switch (c) {
    case TaxCase::Neither:
        writeFixed(fields, F::Brutto, n);
        break;
    case TaxCase::Both:
        writeFixed(fields, F::Skonto, n * number(fields, F::SkPro) / 100);
        writeFixed(fields, F::Mwst, (n - number(fields, F::Skonto)) * number(fields, F::MwPro) / 100);
        writeFixed(fields, F::Brutto, n + number(fields, F::Mwst) - number(fields, F::Skonto));
        break;
    case TaxCase::SkontoOnly:
        writeFixed(fields, F::Skonto, n * number(fields, F::SkPro) / 100);
        writeFixed(fields, F::Brutto, n - number(fields, F::Skonto));
        break;
    case TaxCase::MwstOnly:
        writeFixed(fields, F::Mwst, n * number(fields, F::MwPro) / 100);
        writeFixed(fields, F::Brutto, n + number(fields, F::Mwst));
        break;
    }

    const double b = number(fields, F::Brutto);
    const double a = progressPayments(fields);
    writeGeneral(fields, F::EndSumme, b - a - number(fields, F::AzGesamt));
    // Without cash discount: the VAT counts only where it applies.
    const double m = mwstApplies(c) ? number(fields, F::Mwst) : 0.0;
    writeGeneral(fields, F::EndSumme2, n + m - number(fields, F::AzSumme2) - number(fields, F::AzGesamt2));
}


AzMessage azMessage(const QString& sperre, const QString& az)
{
    const QChar nbsp = shared::kNoBreakSpace;
    const int lock = shared::parseWholeNumber(sperre);
    const int n = shared::parseWholeNumber(az);
    const QString head = QStringLiteral("Diese AZ (") + az + QStringLiteral(".AZ)") + nbsp;
    AzMessage result;
    if (lock > n) {
        result.meldung = head + QStringLiteral("kann nicht gespeichert werden,") + nbsp + QLatin1Char('\r')
            + QStringLiteral("da bereits höhere AZ vorhanden sind! ");
        result.heading = az == QLatin1String("0") ? QString() : az + QStringLiteral(".AZ");
    } else {
        const QString next = QString::number(qint64(n) + 1);
        result.meldung = head + QStringLiteral("kann nun als") + nbsp + next + QLatin1Char('.') + nbsp
            + QStringLiteral("AZ gespeichert werden ! ");
        result.heading = next + QStringLiteral(".AZ");
    }
    return result;
}

} // namespace workbench
