/*
 * Describes the fixed items of the invoice page as a table indexed by position, and builds the
 * text each item shows from values read out of the open windows. FormValues::fromWindows copies
 * entry texts and check states once, from the window globals kontavo, benutzer and edform.
 * itemText then maps an item index to its fixed caption, to one of those values, or to a text
 * composed from several of them, with amounts formatted through pageAmount. The case numbers in
 * itemText depend on the order of kItems, so the two must change together.
 */
#include "designer/pageitems.h"

#include "designer/dlg2.h"
#include "platform/controls.h"
#include "platform/floatedit.h"
#include "shared/amounts.h"
#include "workbench/benutz.h"
#include "workbench/r_rech.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <array>

namespace designer {

namespace {

using K = ItemKind;
using G = ItemGroup;

// Captions carry their fixed text, with zero width and height; value items built below have an
// empty text that itemText fills in.
constexpr PageItem caption(const char* name, const char* text, float left, float top, float size, bool bold)
{
    return {K::Text, G::Caption, name, text, left, top, 0, 0, size, bold};
}
constexpr PageItem value(const char* name, float left, float top, float size, bool bold)
{
    return {K::Text, G::Value, name, "", left, top, 0, 0, size, bold};
}
// Every amount item shares one column (left 150, width 45, height 7); only the top, the size and
// the weight differ.
constexpr PageItem amount(const char* name, float top, float size, bool bold)
{
    return {K::Text, G::Amount, name, "", 150, top, 45, 7, size, bold};
}

constexpr bool kBold = true;
constexpr bool kRegular = false;

// The footer holds three columns of captions and values (bank, tax and register, contact); each
// value begins clear of the widest caption of its column at 7 points bold.
const std::array<PageItem, kPageItemCount> kItems = {{
    caption("rechnung", "Rechnung:", 120, 62, 12, kBold),                 // 0
    caption("projekt", "Projekt:", 120, 71, 9, kBold),
    caption("rechnungsnr", "Rechnungs-Nr.:", 120, 76, 9, kBold),
    caption("rdatum", "Rechnungsdatum:", 120, 81, 9, kBold),
    caption("rzeitraum", "Rechnungszeitraum:", 120, 86, 9, kBold),
    caption("kdnr", "Kunden-Nr:", 120, 91, 9, kBold),                     // 5
    caption("tel", "Telefon:", 120, 101, 9, kBold),
    caption("fax", "Fax:", 120, 106, 9, kBold),
    caption("mobil", "Mobil:", 120, 111, 9, kBold),
    caption("email", "EMail:", 142, 278, 7, kBold),
    caption("web", "Web:", 142, 281, 7, kBold),                           // 10
    caption("stnr", "Steuer-Nr:", 76, 278, 7, kBold),
    caption("hrg", "Handelsregister:", 76, 281, 7, kBold),
    caption("inh", "Inhaber:", 76, 284, 7, kBold),
    caption("ktoinh", "Kontoinhaber:", 12, 278, 7, kBold),
    caption("bank", "Bank:", 12, 281, 7, kBold),                          // 15
    caption("blz", "BLZ:", 12, 284, 7, kBold),
    caption("ktonr", "Konto-Nr:", 12, 287, 7, kBold),
    caption("netto", "Nettosumme:", 100, 138, 11, kRegular),
    {K::Text, G::ComposedCaption, "skonto", "", 100, 146, 0, 0, 11, kRegular},
    {K::Text, G::ComposedCaption, "mwst", "", 100, 162, 0, 0, 11, kRegular}, // 20
    caption("bsumme", "Bruttosumme:", 100, 174, 11, kRegular),
    caption("az", "Erhaltene AZ:", 100, 182, 11, kRegular),
    caption("rsumme", "Rechnungssumme:", 100, 225, 11, kBold),
    value("rsatz", 20, 238, 11, kRegular),
    value("dprojekt", 157, 71, 9, kBold),                                 // 25
    value("drechnr", 157, 76, 10, kBold),
    value("drdatum", 157, 81, 10, kBold),
    value("drzeitraum", 157, 86, 10, kBold),
    value("dtel", 157, 101, 10, kBold),
    value("dfax", 157, 106, 10, kBold),                                   // 30
    value("dmobil", 157, 111, 10, kBold),
    value("demail", 157, 278, 7, kBold),
    value("dweb", 157, 281, 7, kBold),
    value("dstnr", 99, 278, 7, kBold),
    value("dhrg", 99, 281, 7, kBold),                                     // 35
    value("dinh", 99, 284, 7, kBold),
    value("dktoinh", 32, 278, 7, kBold),
    value("dbank", 32, 281, 7, kBold),
    value("dblz", 32, 284, 7, kBold),
    value("dktonr", 32, 287, 7, kBold),                                   // 40
    caption("dadr", "Absender", 20, 60, 6, kBold),
    value("dfirma1", 20, 70, 12, kBold),
    value("dfirma2", 20, 75, 12, kBold),
    value("dadresse", 20, 80, 12, kBold),
    value("dadresse2", 20, 85, 12, kBold),                                // 45
    value("dort", 20, 93, 12, kBold),
    amount("dnetto", 138, 11, kRegular),
    amount("dskonto", 146, 11, kRegular),
    amount("dmwst", 162, 11, kRegular),
    amount("dbrutto", 174, 11, kRegular),                                 // 50
    amount("daz", 182, 11, kRegular),
    amount("dendsumme", 225, 10.5f, kBold),
    {K::Picture, G::Picture, "bildstandard", "", 10, 10, 191, 30, 0, kRegular},
    value("dbildtext", 157, 62, 10, kRegular),
    value("dkdnr", 157, 91, 10, kBold),                                   // 55
    {K::Text, G::Subtotal, "dzw", "", 150, 154, 45, 7, 10, kRegular},
    {K::Frame, G::Frame, "rahmen", "", 148, 223, 49, 9, 0, kRegular},
    {K::Line, G::Line, "unterlinie", "", 150, 152, 49, 0, 0, kRegular},
    {K::Line, G::Line, "linie", "", 10, 276, 190, 0, 0, kRegular},
    value("rsatz2", 20, 242, 11, kRegular),                               // 60
    value("rsatz2", 20, 250, 11, kRegular),
    value("rsatz2", 20, 265, 11, kRegular),
    caption("ust", "Ust.IdNr.:", 142, 284, 7, kBold),
    value("dust", 157, 284, 7, kBold),
}};

// Passes the fixed argument 12 and the currency from FormValues::waehrung, so every amount item
// shows the same currency.
QString pageAmount(const QString& amount, const FormValues& v)
{
    return shared::pageAmount(amount, 12, v.waehrung);
}

// Composed texts use no-break spaces, which keep a line break from splitting their parts.
const QString kNbsp(shared::kNoBreakSpace);

} // namespace

// std::array::at checks the index: an index outside the table throws std::out_of_range. A negative
// index turns into a huge size_t, so it throws as well.
const PageItem& pageItem(int index) { return kItems.at(size_t(index)); }

// Returns a snapshot: the values are copied at this call, and later edits in the windows do not
// reach them. If a window's global pointer is null, its fields keep the values of a
// default-constructed FormValues.
FormValues FormValues::fromWindows()
{
    FormValues v;
    if (kontavo) {
        const Tkontavo& k = *kontavo;
        v.projekt = k.ed_projekt->text();
        v.rechnr = k.ed_rechnr->text();
        v.rechdatum = k.ed_rechdatum->text();
        v.leistungzeit1 = k.ed_leistungzeit1->text();
        v.leistungzeit2 = k.ed_leistungzeit2->text();
        v.az = k.ed_az->text();
        // This is the only control of the window that is read only when it exists; the others are
        // read whenever the window exists.
        if (k.rechnung_lbl)
            v.rechnungLbl = k.rechnung_lbl->text();
        v.skPro = k.sk_pro->text();
        v.mwPro = k.mw_pro->text();
        v.netto = k.ed_netto->text();
        v.skonto = k.ed_skonto->text();
        v.mwst = k.ed_mwst->text();
        v.brutto = k.ed_brutto->text();
        v.azsumme = k.ed_azsumme->text();
        v.endsumme = k.ed_endsumme->text();
        v.zwsumme = k.ed_zwsumme->text();
        v.knr = k.ed_knr_rech->text();
        v.firma1 = k.ed_firma1_rech->text();
        v.firma2 = k.ed_firma2_rech->text();
        v.adresse = k.ed_adress_rech->text();
        v.adresse2 = k.ed_adress2_rech->text();
        v.land = k.cb_land_rech->text();
        v.plz = k.ed_plz_rech->text();
        v.ort = k.ed_ort_rech->text();
        v.chkZeitraum = k.chk_zeitraum->isChecked();
        v.chkFirma = k.chk_firma->isChecked();
        v.chkFirma2 = k.chk_firma2->isChecked();
        v.chkAdr1 = k.chk_adr1->isChecked();
        v.chkAdr2 = k.chk_adr2->isChecked();
        v.chkOrt = k.chk_ort->isChecked();
        v.chkKnr = k.chk_knr->isChecked();
        v.chkLand = k.chk_land->isChecked();
        v.chkPlz = k.chk_plz->isChecked();
    }
    if (benutzer) {
        const Tbenutzer& b = *benutzer;
        v.name = b.ben_name->text();
        v.tel = b.ben_tel->text();
        v.fax = b.ben_fax->text();
        v.mobil = b.ben_mobil->text();
        v.email = b.ben_email->text();
        v.web = b.ben_web->text();
        v.steuer = b.ben_steuer->text();
        v.handel = b.ben_handel->text();
        v.inh = b.ben_inh->text();
        v.inhkto = b.ben_inhkto->text();
        v.bank = b.ben_bank->text();
        v.blz = b.ben_blz->text();
        v.kto = b.ben_kto->text();
        v.ust = b.ben_ust->text();
        v.waehrung = b.ben_cb_waehrung->currentText();
        v.gruss = b.ben_cb_gruss->currentText();
        v.sachbearb = b.ben_cb_sachbearb->currentText();
        v.chkTel = b.chk_tel->isChecked();
        v.chkFax = b.chk_fax->isChecked();
        v.chkMobil = b.chk_mobil->isChecked();
        v.chkEmail = b.chk_email->isChecked();
        v.chkWeb = b.chk_web->isChecked();
        v.chkSteuer = b.chk_steuer->isChecked();
        v.chkHandel = b.chk_handel->isChecked();
        v.chkInh = b.chk_inh->isChecked();
        v.chkInhkto = b.chk_inhkto->isChecked();
        v.chkBank = b.chk_bank->isChecked();
        v.chkBlz = b.chk_blz->isChecked();
        v.chkKto = b.chk_kto->isChecked();
        v.chkUst = b.chk_ust->isChecked();
    }
    if (edform) {
        v.rsatz = edform->lbl_rsatz->text();
        v.rsatz2 = edform->lbl_rsatz2->text();
    }
    return v;
}

// Any item in the caption group returns its fixed text, whatever its index; every other item is
// resolved by its index. Among the listed items, only the picture, the frame and the two lines
// match no case, and they give an empty string. The composition affects only the town line, the
// down-payment amount and item 54.
QString itemText(int index, const FormValues& v, Composition composition)
{
    const PageItem& item = pageItem(index);
    if (item.group == ItemGroup::Caption)
        return QString::fromLatin1(item.caption);
    switch (index) {
    // The word, the percentage and the sign are joined with no-break spaces: skPro "2" gives
    // "Skonto 2 %:", with a no-break space in place of each space.
    case 19: return QStringLiteral("Skonto") + kNbsp + v.skPro + kNbsp + QStringLiteral("%:");
    case 20: return QStringLiteral("MwSt") + kNbsp + v.mwPro + kNbsp + QStringLiteral("%:");
    case 24: return v.rsatz;
    case 25: return v.projekt;
    case 26: return v.rechnr;
    case 27: return v.rechdatum;
    // Joined by a plain hyphen without spaces, so "x" and "y" give "x-y". An empty end still
    // leaves the hyphen.
    case 28: return v.leistungzeit1 + QLatin1Char('-') + v.leistungzeit2;
    case 29: return v.tel;
    case 30: return v.fax;
    case 31: return v.mobil;
    case 32: return v.email;
    case 33: return v.web;
    case 34: return v.steuer;
    case 35: return v.handel;
    case 36: return v.inh;
    case 37: return v.inhkto;
    case 38: return v.bank;
    case 39: return v.blz;
    case 40: return v.kto;
    case 42: return v.firma1;
    case 43: return v.firma2;
    case 44: return v.adresse;
    case 45: return v.adresse2;
    case 46: {
        // Postcode and town are separated by two no-break spaces. Outside the default form, the
        // country goes in front: plz "12345", ort "Stadt" and land "D" give "D - 12345  Stadt",
        // with each space a no-break space.
        const QString town = v.plz + kNbsp + kNbsp + v.ort;
        if (composition != Composition::DefaultForm)
            return v.land + kNbsp + QLatin1Char('-') + kNbsp + town;
        return town;
    }
    case 47: return pageAmount(v.netto, v);
    case 48: return pageAmount(v.skonto, v);
    case 49: return pageAmount(v.mwst, v);
    case 50: return pageAmount(v.brutto, v);
    case 51:
        if (composition == Composition::FurtherForm)
            return pageAmount(v.azsumme, v);
        // Outside the further form, a minus sign is put in front of the formatted amount.
        return QLatin1Char('-') + pageAmount(v.azsumme, v);
    case 52: return pageAmount(v.endsumme, v);
    case 54:
        // In a further form, item 54 shows the invoice label; otherwise it shows the down-payment
        // text followed by ".AZ".
        if (composition == Composition::FurtherForm)
            return v.rechnungLbl;
        return v.az + QStringLiteral(".AZ");
    case 55: return v.knr;
    // The subtotal does not go through pageAmount: its raw text is followed by two no-break spaces
    // and the currency.
    case 56: return v.zwsumme + kNbsp + kNbsp + v.waehrung;
    case 60: return v.rsatz2;
    // Items 61 and 62 share the table name rsatz2 with item 60, but they show gruss and sachbearb,
    // which come from the combo boxes of the benutzer window.
    case 61: return v.gruss;
    case 62: return v.sachbearb;
    case 64: return v.ust;
    default: return QString();
    }
}

} // namespace designer
