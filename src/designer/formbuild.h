#pragma once
// Building the invoice page items on the current page of a page document: the built-in default
// form from constants, and the standard form from a layout file ("mstand.ini"). Both append the
// 65 items in index order behind the shapes already on the page, reading the standard logo
// "stlogo.bmp" from the program folder for item 53. At an error the items made so far stay; the
// picture item is added only once its picture has been read, so no item is left half-made.
#include "designer/pageitems.h"

#include <QHash>
#include <QStringList>

namespace platform {
class PageDocument;
class PageShape;
}

namespace designer {

// Which page item each built shape is, by shape id: the layout writers place an item's values in
// the item's own field section by it.
using PageItemMap = QHash<quint64, int>;

// Appends the items of the default form with the values given. It evaluates no print switch and
// no amount condition. A missing standard logo raises the page component's error at item 53;
// items 0 to 53 stay on the page.
void buildDefaultForm(platform::PageDocument& document, const FormValues& values, PageItemMap* items = nullptr);

// What sets the layout loaders apart; everything else they do alike. The designer reads the
// standard form, the preview's invoice page reads the same file, and a further form ("*.for") is
// read with its own few differences.
struct LoaderRules {
    Composition composition = Composition::Loader;
    bool amountWidths = true;     // the amounts 47 to 52 read "Width"
    bool logoFromSection = false; // item 53's picture is the file under "Logo", not the standard logo
    // The footer line (item 59) exists only while the bank-code switch is on; otherwise while any
    // of bank code, tax number, commercial register and e-mail is printed.
    bool footerLineOnBankCode = false;
    // The footer line reads "Linecolor" a second time, into its outline colour.
    bool footerLineOutline = false;

    static LoaderRules designer() { return {}; }
    static LoaderRules invoicePage()
    {
        LoaderRules rules;
        rules.footerLineOnBankCode = rules.footerLineOutline = true;
        return rules;
    }
    static LoaderRules furtherForm()
    {
        LoaderRules rules;
        rules.composition = Composition::FurtherForm;
        rules.amountWidths = false;
        rules.logoFromSection = true;
        return rules;
    }
};

// Whether a layout loader creates an item and how it shows it.
enum class Presence {
    Absent,   // not created; its field section is not read
    Hidden,   // created and hidden, whatever the file says
    Shown,    // created and shown, whatever the file says
    AsStored, // created; the file's "Visible" decides
};
// The show condition of an item: print switches of the company data and of the customer block,
// the amount condition on the amounts, the footer line's four switches.
Presence itemPresence(int index, const FormValues& values, const LoaderRules& rules = LoaderRules::designer());

// The most shapes of their own a layout file brings besides the page items (a crafted shape count
// does not make a loader run for ever).
constexpr int kMaxDrawnShapes = 10000;

// Reads the layout file iniPath (read through the INI object's rules: names in any letter case, a
// missing file, section or key gives the key's default) and appends the items that the show
// conditions create, each with the position, font and name stored in its field section "AText" +
// index. A missing "Fontstyle" or "Aligment" repeats the word of the latest earlier section that
// had one. A layout file that is there but is no regular file of a sane size (a pipe, a device, a
// folder) raises FileOpenError naming it before anything is placed. A missing standard logo raises the page component's error at item 53, which ends the
// load; the items created so far stay on the page.
// Behind the items it appends the shapes the user drew (rectangles, ellipses, lines, texts,
// pictures), the sections "AText65" up to the stored "ShapeCount", each with the keys its kind
// writes. Returns what the user is to be told: pictures of drawn shapes that could not be read
// (those shapes stay without a picture).
QStringList loadStandardForm(platform::PageDocument& document, const QString& iniPath, const FormValues& values,
                             PageItemMap* items = nullptr, const LoaderRules& rules = LoaderRules::designer());

// Reads a further form (a "*.for" file) by the same rules, with its differences: the logo picture
// is the file named under "Logo" of item 53, the amounts 47 to 52 read no "Width" and keep the
// width they have when auto-size goes off, item 51 has no minus sign and item 54 shows the invoice
// heading. An empty "Logo" leaves item 53 without a picture; a logo that cannot be read does the
// same and is named in the messages returned. Every other item and drawn shape loads either way.
QStringList loadFurtherForm(platform::PageDocument& document, const QString& path, const FormValues& values,
                            PageItemMap* items = nullptr);

} // namespace designer
