#pragma once
// The figures of the closing invoice: net sum, VAT, cash discount, gross sum, the progress
// payments received, the retention for warranty and the final sum, as a plain function of the
// panel's texts and switches.
//
// Every amount is exact to the cent, computed with the shared money rules of the main window's
// totals (shared/numbers.h): the texts are read as decimal numbers, VAT and cash discount are the
// main window's amounts as shown, and the retention is the gross sum times the rate, rounded to
// the cent half away from zero (commercial rounding). No binary floating point is involved, so
// 3 % of 0,50 is 0,02 and never 0,01.
#include <QList>
#include <QString>

namespace letter {

// What the closing computation reads.
struct ClosingInput {
    QString netto;            // ed_ab_netto, taken over from the main window's net sum
    QString hauptMwst;        // kontavo.ed_mwst: the VAT amount the main window computed
    QString hauptSkonto;      // kontavo.ed_skonto: the cash-discount amount of the main window
    QString az;               // ed_ab_az: progress payments received (without cash discount)
    bool mwst = false;        // chk_ab_mwst
    bool skonto = false;      // chk_ab_skonto
    bool einbehalt = false;   // chk_ab_einbehalt
    double gewaehrRate = 0;   // sp_ab_gewaehr: retention rate in per cent
};

// What it writes, each as an amount text with two decimals ("1140,00", "-360,00").
struct ClosingFigures {
    QString mwst;     // ed_ab_mwst: the main window's VAT while VAT applies, else "0,00"
    QString skonto;   // ed_ab_skonto: likewise the cash discount
    QString brutto;   // ed_ab_brutto = netto + mwst - skonto
    QString gewaehr;  // ed_ab_gewaehr = brutto x rate / 100 while the retention applies, else "0,00"
    QString endsumme; // ed_ab_endsumme = brutto - az - gewaehr
};

// The retention rate is a share of the gross sum: between 0 and 100 per cent.
inline constexpr double kMinGewaehrRate = 0.0;
inline constexpr double kMaxGewaehrRate = 100.0;

// The closing computation. A text that is no amount raises platform::ConversionError before
// anything is computed, so the panel keeps its figures. Texts are read as the program writes amounts;
// thousands points in groups of three are allowed ("1.160,00"). A rate outside 0 to 100 counts as
// its bound.
ClosingFigures abschluss_rechnen(const ClosingInput& input);

// A progress payment as the closing invoice subtracts and lists it: its number and its final sum
// without cash discount (the amount that the figures subtract).
struct Abschlag {
    QString nummer;
    QString betrag;
    bool operator==(const Abschlag& o) const { return nummer == o.nummer && betrag == o.betrag; }
};

struct Abschlaege {
    QList<Abschlag> liste; // in the order they were invoiced
    QString summe;         // their sum, two decimals
};

// Every progress payment invoiced before the closing invoice: those of the project's list, whose
// amounts add up to listenSumme (the main window's sum of them), and the one loaded in the main
// window, when it is a progress payment (its number a whole number above 0) that the list does not
// hold yet; it comes last and is added to the sum. A sum that does not read as a number raises
// platform::ConversionError.
Abschlaege abschlaegeVorSchluss(const QList<Abschlag>& liste, const QString& listenSumme,
                                const QString& geladenNummer, const QString& geladenBetrag);

} // namespace letter
