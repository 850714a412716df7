/*
 * Turns the letter window's values into body layouts: lists of paragraphs and borderless tables
 * that the editor lays out in order. Small helpers append empty paragraphs, text paragraphs and
 * table cells. Each of the three layouts begins with a run of empty paragraphs that keeps room for
 * the address block of page 1, then adds its content. The closing invoice adds named tables for
 * its figures, final sum, page-2 heading and progress payments, and pads the amounts with the
 * shared amount helper.
 */
#include "letter/lettertexts.h"

#include "shared/amounts.h"

namespace letter {

namespace {

// Point sizes of the invoice title, the letter's subject line and the running text; a size of 0
// elsewhere keeps the editor's default.
constexpr int kUeberschriftPunkt = 13;
constexpr int kBetreffPunkt = 12;
constexpr int kTextPunkt = 11;

// Empty paragraphs that leave room for the address block painted behind page 1.
constexpr int kAdressraumSchluss = 17;
constexpr int kAdressraumBrief = 19;

// Appends count empty, non-bold paragraphs. Their point size sets the height of each empty line,
// so runs with punkt 0 take the editor's default height.
void leer(TextAufbau& aufbau, int count, int punkt = 0)
{
    for (int i = 0; i < count; ++i)
        aufbau << TextAbsatz{QString(), punkt, false, false};
}

void absatz(TextAufbau& aufbau, const QString& text, int punkt, bool fett = false)
{
    aufbau << TextAbsatz{text, punkt, fett, false};
}

// The defaults make an empty, plain, left-aligned cell, as used for the spacer first column of
// every table.
TabellenZelle zelle(const QString& text = QString(), bool fett = false, bool rechts = false)
{
    return TabellenZelle{text, fett, rechts};
}

// The figures' tables: an empty first column, the label (bold), the amount and the currency
// (right-aligned, bold).
QList<TabellenZelle> betragsZeile(const QString& label, const QString& betrag, const QString& waehrung)
{
    return {zelle(), zelle(label, true), zelle(betrag, true, true), zelle(waehrung, true, true)};
}

// A blank row with the same bold and right-aligned cells as the filled rows, but without any text.
QList<TabellenZelle> leereBetragsZeile()
{
    return {zelle(), zelle(QString(), true), zelle(QString(), true, true), zelle(QString(), true, true)};
}

// The progress-payment tables: column 2 bold, columns 3 to 5 right-aligned and bold.
QList<TabellenZelle> abschlagsZeile(const QString& c2 = QString(), const QString& c3 = QString(),
                                    const QString& c4 = QString())
{
    // Five cells, one for each of the five widths of abschlagsBreiten; the fifth cell is always
    // empty.
    return {zelle(), zelle(c2, true), zelle(c3, true, true), zelle(c4, true, true), zelle(QString(), true, true)};
}

} // namespace

// Example: "7" becomes "-  7.AZ" and "12" becomes "- 12.AZ". rightJustified does not truncate, so
// "1234" gives "-1234.AZ".
QString abschlagNummer(const QString& nummer)
{
    return QStringLiteral("-") + nummer.rightJustified(3, QLatin1Char(' ')) + QStringLiteral(".AZ");
}

QString abschlagBetrag(const QString& betrag) { return shared::padAmount(betrag, 10); }

TextAufbau schlussrechnungAufbau(const SchlussrechnungWerte& w)
{
    TextAufbau a;
    leer(a, kAdressraumSchluss);
    absatz(a, w.ueberschrift, kUeberschriftPunkt, true);
    leer(a, 2, kTextPunkt);
    absatz(a, w.anrede + QLatin1Char(','), kTextPunkt);
    leer(a, 2, kTextPunkt);
    absatz(a, QStringLiteral("Hier Text eingeben ..."), kTextPunkt);
    leer(a, 2, kTextPunkt);
    absatz(a, QStringLiteral("Rechnungsdaten:"), kTextPunkt, true);
    leer(a, 2, kTextPunkt);

    // Four widths for the four cells of betragsZeile: spacer, label, amount and currency. NAME and
    // NAME1 share these widths, so their amounts line up in one column.
    const QList<double> betragsBreiten{7, 4, 5, 1.5};
    TextTabelle zahlen{QStringLiteral("NAME"), betragsBreiten, {}, false};
    // Seven rows. The sixth row holds the retention only while gewaehr is non-empty; otherwise a
    // blank row keeps the table at the same height. Its label joins "Einbehalt", the rate and "%:"
    // with no-break spaces, so a rate of "5" reads "Einbehalt 5 %:".
    zahlen.zeilen << betragsZeile(QStringLiteral("NettoSumme :"), w.netto, w.waehrung)
                  << betragsZeile(QStringLiteral("Mwst :"), w.mwst, w.waehrung)
                  << betragsZeile(QStringLiteral("Skonto :"), w.skonto, w.waehrung)
                  << leereBetragsZeile()
                  << betragsZeile(QStringLiteral("Bruttosumme :"), w.brutto, w.waehrung)
                  << (w.gewaehr.isEmpty()
                          ? leereBetragsZeile()
                          : betragsZeile(shared::noBreakJoin({QStringLiteral("Einbehalt"), w.gewaehrRate, QStringLiteral("%:")}),
                                         w.gewaehr, w.waehrung))
                  << betragsZeile(QStringLiteral("Restleistung und erhaltener AZ:"), w.az, w.waehrung);
    a << zahlen;

    leer(a, 3, kTextPunkt);
    TextTabelle summe{QStringLiteral("NAME1"), betragsBreiten, {}, false};
    summe.zeilen << betragsZeile(QStringLiteral("Rechnungsschluß-Summe :"), w.endsumme, w.waehrung);
    a << summe;

    leer(a, 3, kTextPunkt);
    absatz(a, w.gruss, kTextPunkt);
    leer(a, 3, kTextPunkt);
    absatz(a, w.verfasser, kTextPunkt);
    leer(a, 5, kTextPunkt);

    // The heading block of the second page stands where the text above ends: no page break, so
    // that a longer text of the user's never leaves an empty page before it.
    TextTabelle seite2{QStringLiteral("NAME2"), {13, 3, 2}, {}, false};
    seite2.zeilen << QList<TabellenZelle>{zelle(), zelle(QStringLiteral("Seite :")), zelle(QStringLiteral("2"))}
                  << QList<TabellenZelle>{zelle(), zelle(QStringLiteral("Rechnungs-Nr.:")), zelle(w.rechnr)}
                  << QList<TabellenZelle>{zelle(), zelle(QStringLiteral("Datum :")), zelle(w.datum)};
    a << seite2;

    leer(a, 2, kTextPunkt);
    absatz(a, QStringLiteral("Übersicht der bereits gestellten bzw gezahlten Abschlagszahlungen:"), kTextPunkt, true);
    leer(a, 3, kTextPunkt);

    // Five widths for the five cells of abschlagsZeile. NAME3 and NAME4 share these widths, so the
    // AZ sum stands under the payment amounts.
    const QList<double> abschlagsBreiten{5, 3, 3, 1.5, 3};
    TextTabelle liste{QStringLiteral("NAME3"), abschlagsBreiten, {}, false};
    // An empty row before and after the payments frames the list; with no payments, the table
    // holds only these two rows.
    liste.zeilen << abschlagsZeile();
    for (const auto& [nummer, betrag] : w.abschlaege)
        liste.zeilen << abschlagsZeile(abschlagNummer(nummer), abschlagBetrag(betrag), w.waehrung);
    liste.zeilen << abschlagsZeile();
    a << liste;

    TextTabelle azSumme{QStringLiteral("NAME4"), abschlagsBreiten, {}, false};
    azSumme.zeilen << abschlagsZeile(QStringLiteral("AZ-Summe :"), w.azSumme, w.waehrung);
    a << azSumme;
    return a;
}

QString betreffZeile(const QString& betreff, const QString& zusatz)
{
    if (zusatz.isEmpty())
        return betreff;
    return shared::noBreakJoin({betreff, QStringLiteral("-"), zusatz});
}

QString anredeZeile(const QString& anrede, const QString& ansprech)
{
    if (ansprech.isEmpty())
        return anrede;
    return anrede + QLatin1Char(',') + shared::kNoBreakSpace + ansprech;
}

TextAufbau briefAufbau(const BriefWerte& w)
{
    TextAufbau a;
    leer(a, kAdressraumBrief);
    absatz(a, betreffZeile(w.betreff, w.zusatz), kBetreffPunkt, true);
    leer(a, 1);
    leer(a, 1, kTextPunkt);
    absatz(a, anredeZeile(w.anrede, w.ansprech), kTextPunkt);
    leer(a, 2);
    // The quick text, the greeting and the author keep the editor's default size. An empty quick
    // text still yields its own empty paragraph.
    absatz(a, w.text, 0);
    leer(a, 6);
    absatz(a, w.gruss, 0);
    leer(a, 3);
    absatz(a, w.verfasser, 0);
    return a;
}

TextAufbau schnelltextAufbau(const QString& text)
{
    TextAufbau a;
    leer(a, kAdressraumBrief + 1);
    absatz(a, text, 0);
    return a;
}

} // namespace letter
