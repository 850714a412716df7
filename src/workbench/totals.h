#pragma once
// The totals of the page "Rechnungsdaten" and the progress-payment status message, as plain
// functions over the texts of the controls.
//
// Money is exact: the amounts are read from their texts as decimal numbers, every amount is
// rounded to the cent (half away from zero) as soon as it is computed, and every later step works
// with the amount as rounded, which is the amount the page shows and the invoice prints. Showing
// the page and "Neu Rechnen" run the same computation. A text that is no number stops the
// computation with platform::ConversionError before any control is written.
#include "shared/decimalnumber.h"

#include <QString>

namespace workbench {

// Which of cash discount and VAT apply.
enum class TaxCase { Neither, Both, SkontoOnly, MwstOnly };
TaxCase taxCase(bool skonto, bool mwst);

// The controls the totals read and write.
enum class TotalField {
    Netto,     // ed_netto: N
    SkPro,     // sk_pro: cash-discount rate s
    MwPro,     // mw_pro: VAT rate m
    Skonto,    // ed_skonto: S
    Mwst,      // ed_mwst: M
    Brutto,    // ed_brutto: B
    ZwSumme,   // ed_zwsumme: Z
    EndSumme,  // ed_endsumme: E
    EndSumme2, // ed_endsumme2: E2
    AzSumme,   // ed_azsumme (plain edit): A
    AzSumme2,  // ed_azsumme2: A2
    BenSkonto, // benutzer.ben_skonto: default cash-discount rate of the company data
    BenMwst,   // benutzer.ben_mwst: default VAT rate of the company data
};

// Access to the controls. setText() writes the way the control shows it (an amount edit shows the
// text as "%.2f"), text() gives what it shows.
class TotalFields {
public:
    virtual ~TotalFields() = default;
    virtual QString text(TotalField field) const = 0;
    virtual void setText(TotalField field, const QString& text) = 0;
};

// The amounts of an invoice from its net sum N, the rates that apply (s, m in percent) and the
// sums of the earlier progress payments (A, A2):
//   S = N x s / 100 (0 when cash discount does not apply)
//   M = (N - S) x m / 100 (0 when VAT does not apply)
//   B = N - S + M;  Z = N - S;  E = B - A;  E2 = N + M - A2
// each rounded to the cent. The final sum E is what the customer still owes: the gross sum less
// the progress payments already invoiced. The loaded progress payment (G, ed_azgesamt) is not
// among them until a save as the next progress payment enters it into the progress-payment grid.
struct InvoiceTotals {
    shared::DecimalNumber skonto, mwst, brutto, zwsumme, endsumme, endsumme2;
};
InvoiceTotals invoiceTotals(const shared::DecimalNumber& netto, TaxCase taxCase, const shared::DecimalNumber& skRate,
                            const shared::DecimalNumber& mwRate, const shared::DecimalNumber& azSumme,
                            const shared::DecimalNumber& azSumme2);

// Reads N, the rates that apply, A and A2 from the fields, computes the totals and writes S, M,
// B, Z, E and E2 as amounts with two decimals ("1234,56"). A reads as zero without a conversion
// when ed_azsumme shows "0,00" or nothing.
void computeTotals(TotalFields& fields, TaxCase taxCase);

// "Neu Rechnen": copies the rates that apply into the company data, then computeTotals().
void recompute(TotalFields& fields, TaxCase taxCase);

// The intermediate sum Z = N - S of amounts as shown (an opened invoice's net sum and cash
// discount), with two decimals; "0,00" when either text is no number. Invoice files do not hold
// Z, so opening one computes it from the two amounts they do hold.
QString intermediateSum(const QString& netto, const QString& skonto);

// The status message and the heading shown after an invoice file set has been opened.
struct AzMessage {
    QString meldung; // lbl_azmeldung
    QString heading; // rechnung_lbl
};
// sperre is the highest progress-payment number saved for the project (lbl_sperre), az the number
// of the opened invoice (ed_az); both are compared as whole numbers. A text that is no whole
// number raises platform::ConversionError.
AzMessage azMessage(const QString& sperre, const QString& az);


} // namespace workbench
