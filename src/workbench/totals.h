#pragma once
// The totals of the page "Rechnungsdaten" and the progress-payment status message, as plain
// functions over the texts of the controls.
//
// Every amount lives as the text of its control. A computation reads its inputs from those texts
// (decimal comma) and writes each result back into its control, one after the other; an amount
// that a later step uses "as shown" is read back from its edit, which shows everything written
// into it with two decimals. So the order of the reads and writes is part of the result, and a
// text that is no number stops the computation at that step with platform::ConversionError,
// leaving the amounts written before it with their new texts and the others with their old ones.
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
    AzGesamt,  // ed_azgesamt: G
    AzGesamt2, // ed_azgesamt2: G2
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

// Cash discount, VAT and gross sum computed when the page is shown, by the switches:
//   Neither:    B = N
//   Both:       S = N x s / 100; M = (N - S) x m / 100 with S unrounded; B = N + M - S as shown
//   SkontoOnly: S = N x s / 100; B = N - S as shown
//   MwstOnly:   M = N x m / 100; B = N + M as shown
// An amount that does not apply keeps its text. Written in the shortest general format.
void computeGross(TotalFields& fields, TaxCase taxCase);

// The sums after the progress-payment footers have been updated, in this order:
//   Z = N - S as shown; E = B as shown - A - G; E2 = N + M as shown - G2 - A2,
// whatever the switches (an amount that does not apply counts with the text it has). A reads as
// zero without a conversion when ed_azsumme shows "0,00" or nothing. Written in the shortest
// general format.
void computeFinalSums(TotalFields& fields);

// "Neu Rechnen": copies the rates that apply into the company data, writes the amounts that apply
// as "%10.2f" (S, M and B from the amounts as shown) and the final sums in the shortest general
// format:
//   Neither:    B = N;                          E = B - A - G; E2 = N - A2 - G2
//   Both:       S, M = (N - S) x m / 100, B = N + M - S;   E = B - A - G; E2 = N + M - A2 - G2
//   SkontoOnly: S, B = N - S;                   E = B - A - G; E2 = N - A2 - G2
//   MwstOnly:   M = N x m / 100, B = N + M;     E = B - A - G; E2 = N + M - A2 - G2
// Z and the footers of the progress-payment grids are not touched.
void recompute(TotalFields& fields, TaxCase taxCase);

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
