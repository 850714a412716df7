#pragma once
// The page item list: the fixed 65 items of which every invoice page is built (field sections
// "AText0" to "AText64" of the layout files), with each item's kind, default name, fixed caption
// and place in the built-in default form, and the composition of the values the items show from
// the invoice, the customer, the company data and the payment-terms sentence.
#include <QString>

namespace designer {

constexpr int kPageItemCount = 65;

enum class ItemKind { Text, Picture, Frame, Line };

// How an item gets its text and which keys the layout readers read for it.
enum class ItemGroup {
    Caption,         // fixed caption; layout files store it under "ShapeText"
    ComposedCaption, // 19 and 20: the cash-discount or VAT rate inside the caption
    Value,           // composed from the controls whenever a page is built
    Amount,          // 47 to 52: a page amount in a fixed box, right-aligned
    Subtotal,        // 56: the subtotal in a fixed box, right-aligned, not padded
    Picture,         // 53: the standard logo
    Frame,           // 57
    Line,            // 58 and 59
};

struct PageItem {
    ItemKind kind;
    ItemGroup group;
    const char* name;    // default name
    const char* caption; // fixed caption of a caption item, else empty
    float left, top;     // millimetres
    float width, height; // box in millimetres; 0 x 0 for a text item that sizes itself
    float fontSize;      // points, text items only
    bool bold;
};

// The item at an index 0 to 64.
const PageItem& pageItem(int index);

// Items with a fixed box, right alignment and auto-size off in the default form (47 to 52, 56).
inline bool isBoxedText(const PageItem& item)
{
    return item.group == ItemGroup::Amount || item.group == ItemGroup::Subtotal;
}

// The values the page items show, as the controls of the main window `kontavo`, the company data
// `benutzer` and the sentence editor `edform` show them, and the print switches that decide which
// items the layout loaders show.
struct FormValues {
    // Invoice data.
    QString projekt, rechnr, rechdatum, leistungzeit1, leistungzeit2, az;
    QString skPro, mwPro, netto, skonto, mwst, brutto, azsumme, endsumme, zwsumme;
    // Customer block.
    QString knr, firma1, firma2, adresse, adresse2, land, plz, ort;
    bool chkZeitraum = true, chkFirma = true, chkFirma2 = true, chkAdr1 = true, chkAdr2 = true, chkOrt = true;
    // Company data.
    QString tel, fax, mobil, email, web, steuer, handel, inh, inhkto, bank, blz, kto, ust;
    QString waehrung, gruss, sachbearb;
    bool chkTel = true, chkFax = true, chkMobil = true, chkEmail = true, chkWeb = true, chkSteuer = true,
         chkHandel = true, chkInh = true, chkInhkto = true, chkBank = true, chkBlz = true, chkKto = true,
         chkUst = true;
    // Payment-terms sentence.
    QString rsatz, rsatz2;
    // The main window's invoice heading (shown by further forms as item 54).
    QString rechnungLbl;
    // Further values of the Excel export: the company name and the customer-block switches of
    // customer number, country and postcode.
    QString name;
    bool chkKnr = true, chkLand = true, chkPlz = true;

    // The values as the windows show them now.
    static FormValues fromWindows();
};

// Who builds the page: the built-in default form; the standard-form loader, which puts the
// customer's country in front of the town line (item 46); the further-form loader, which in
// addition shows the progress payments received without a minus (51) and the invoice heading as
// item 54.
enum class Composition { DefaultForm, Loader, FurtherForm };

// The text of a text item: the fixed caption of a caption item, the composed text of any other.
// Empty for items that are no text.
QString itemText(int index, const FormValues& values, Composition composition);

} // namespace designer
