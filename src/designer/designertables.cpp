/*
 * Serves the form designer's fixed tables, each built once as a function-local static on its first
 * call. fieldSections, styleEntries and penWidths hand out the same object by reference, while
 * selectorColours returns its vector by value. selectorColour and rotationEntryAngle map a
 * control's entry index to a value and give a neutral result for any index outside their table.
 * entryDotsPerMm and toolEntryText build values from entry text.
 */
#include "designer/designertables.h"

#include "platform/page/wincolor.h"

#include <optional>

namespace designer {

using platform::FontStyle;
using platform::FontStyleFlag;

const QVector<FieldSection>& fieldSections()
{
    // Three background colours: one for every title section, one for every data section and one
    // for the pictures section.
    static const QColor title(255, 255, 128), data(253, 213, 138), pictures(181, 238, 130);
    // Eight sections; the third field of each entry is the marks flag the header describes.
    static const QVector<FieldSection> sections = {
        {"Titel Rechnungskopf", title,
         {{"Rechnung", "rechnung", false}, {"Projektname", "projekt", false}, {"Rechnungs-Nr", "rechnungsnr", false},
          {"Rechnungsdatum", "rdatum", false}, {"Rechnungszeitraum", "rzeitraum", false}, {"Kunden-Nr", "kdnr", false}}},
        {"Titel Absender", title,
         {{"Telefon", "tel", false}, {"Fax", "fax", false}, {"Mobil", "mobil", false}, {"Email", "email", false},
          {"Web", "web", false}, {"Steuer-Nr", "stnr", false}, {"Handelsregister", "hrg", false},
          {"Inhaber", "inh", false}, {"Kontoinhaber", "ktoinh", false}, {"Bankname", "bank", false},
          {"BLZ", "blz", false}, {"Konto-Nr", "ktonr", false}, {"Ust ID", "ust", false}}},
        {"Titel Rechnung", title,
         {{"Nettosumme", "netto", false}, {"Skonto", "skonto", false}, {"MwSt", "mwst", false},
          {"Bruttosumme", "bsumme", false}, {"AZ", "az", false}, {"Rechnungssumme", "rsumme", false},
          {"Rechnungssatz", "rsatz", false}}},
        {"Daten Rechnungskopf", data,
         {{"Projektname", "dprojekt", true}, {"Rechnungs-Nr", "drechnr", true}, {"Rechnungsdatum", "drdatum", true},
          {"Rechnungszeitraum", "drzeitraum", true}, {"Kunden-Nr", "dkdnr", true}}},
        {"Daten Absender", data,
         {{"Telefon", "dtel", true}, {"Fax", "dfax", true}, {"Mobil", "dmobil", true}, {"Email", "demail", true},
          {"Web", "dweb", true}, {"Steuer-Nr", "dstnr", false}, {"Handelsregister", "dhrg", true},
          {"Inhaber", "dinh", true}, {"Kontoinhaber", "dktoinh", true}, {"Bankname", "dbank", false},
          {"BLZ", "dblz", true}, {"Konto-Nr", "dktonr", true}, {"Adresse", "dadr", true}, {"Ust ID", "dust", true}}},
        {"Daten Empfänger", data,
         {{"Firma / Name", "dfirma1", true}, {"Ansprechpartner / Name", "dfirma2", true},
          {"Adresse", "dadresse", true}, {"Adresse 2 / Ansprechpartner", "dadresse2", true},
          {"Land_Plz_Ort", "dort", true}}},
        {"Daten Rechnung", data,
         {{"Nettosumme", "dnetto", true}, {"Skonto", "dskonto", true}, {"MwSt", "dmwst", false},
          {"Bruttosumme", "dbrutto", true}, {"AZ", "daz", true}, {"Rechnungssumme", "dendsumme", true},
          {"Zwischensumme", "dzw", true}}},
        {"Bild und Formen", pictures,
         {{"Logo", "bildstandard", false}, {"Logo text", "dbildtext", false}, {"Rahmen", "rahmen", false},
          {"Unterlinie", "unterlinie", false}, {"Linie", "linie", false}}},
    };
    return sections;
}

QVector<int> selectorColours()
{
    using platform::winRgb;
    // Index 0 holds 0 for "Automatic"; the 40 fixed colours follow at indices 1 to 40, four to a
    // row.
    static const QVector<int> colours = {
        0, // "Automatic"
        winRgb(0, 0, 0),       winRgb(153, 51, 0),    winRgb(51, 51, 0),     winRgb(0, 51, 0),
        winRgb(0, 51, 102),    winRgb(0, 0, 128),     winRgb(51, 51, 53),    winRgb(51, 51, 51),
        winRgb(128, 0, 0),     winRgb(255, 102, 0),   winRgb(128, 128, 0),   winRgb(0, 128, 0),
        winRgb(0, 128, 128),   winRgb(0, 0, 255),     winRgb(102, 102, 153), winRgb(128, 128, 128),
        winRgb(255, 0, 0),     winRgb(255, 153, 0),   winRgb(153, 204, 0),   winRgb(51, 153, 102),
        winRgb(51, 204, 204),  winRgb(51, 102, 255),  winRgb(128, 0, 128),   winRgb(153, 153, 153),
        winRgb(255, 0, 255),   winRgb(255, 204, 0),   winRgb(255, 255, 0),   winRgb(0, 255, 0),
        winRgb(0, 255, 255),   winRgb(0, 204, 255),   winRgb(153, 51, 102),  winRgb(192, 192, 192),
        winRgb(255, 153, 204), winRgb(255, 204, 153), winRgb(255, 255, 153), winRgb(204, 255, 204),
        winRgb(204, 255, 255), winRgb(153, 204, 255), winRgb(204, 153, 255), winRgb(255, 255, 255),
    };
    return colours;
}

// Out-of-range entries give 0, the same as "Automatic"; for example kMoreColours (41) or -1 yields
// 0.
int selectorColour(int entry) { return selectorColours().value(entry, 0); }

const QVector<StyleEntry>& styleEntries()
{
    // Eight entries; "Standard" carries the empty style, and the last two entries both combine
    // bold and italic, one of them with underline.
    static const QVector<StyleEntry> entries = {
        {"Standard", FontStyle()},
        {"Kursiv", FontStyleFlag::Italic},
        {"Fett", FontStyleFlag::Bold},
        {"Unterstrichen", FontStyleFlag::Underline},
        {"Fett  unterstrichen", FontStyleFlag::Bold | FontStyleFlag::Underline},
        {"Kuisiv unterstrichen", FontStyleFlag::Italic | FontStyleFlag::Underline},
        {"Fett kursiv unterstrichen", FontStyleFlag::Bold | FontStyleFlag::Italic | FontStyleFlag::Underline},
        {"Kursiv fett", FontStyleFlag::Bold | FontStyleFlag::Italic},
    };
    return entries;
}

const QVector<PenWidth>& penWidths()
{
    // Fifteen widths; the captions use a decimal comma, while the widths are the matching float
    // values in millimetres.
    static const QVector<PenWidth> widths = {
        {"0,1", 0.1f}, {"0,2", 0.2f}, {"0,5", 0.5f}, {"0,7", 0.7f}, {"1,0", 1.0f},
        {"1,5", 1.5f}, {"2,0", 2.0f}, {"2,5", 2.5f}, {"3,0", 3.0f}, {"3,5", 3.5f},
        {"4,0", 4.0f}, {"5,0", 5.0f}, {"10", 10.0f}, {"15", 15.0f}, {"20", 20.0f},
    };
    return widths;
}

// The text must parse as a plain number: "300" gives 300 / 25.4 ≈ 11.81, while a caption with a
// comma or no number gives 0.
float entryDotsPerMm(const QString& entry) { return float(entry.toDouble() / 25.4); }

std::optional<float> rotationEntryAngle(int entry)
{
    // Entries 0, 1 and 2 give 90, 180 and 270 degrees.
    if (entry >= 0 && entry <= 2)
        return float(90 * (entry + 1));
    // Entries 3, 4 and 5 give -90, -180 and -270 degrees.
    if (entry >= 3 && entry <= 5)
        return float(-90 * (entry - 2));
    return std::nullopt;
}

// No separator is added: ("Linie", 2) gives "Linie2".
QString toolEntryText(const QString& kindWord, int number) { return kindWord + QString::number(number); }

} // namespace designer
