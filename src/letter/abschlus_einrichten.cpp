// The letter window's set-ups (letter head and fields of each mode), the hand-back of the closing
// switches, and the address block and merge fields read from the window's fields.
#include "letter/abschlus.h"

#include "letter/addressblock.h"
#include "letter/letterhead.h"
#include "platform/application.h"
#include "platform/floatedit.h"
#include "platform/richtext/richtexteditor.h"
#include "workbench/benutz.h"
#include "workbench/r_rech.h"

#include <QDate>

namespace {

// A non-breaking space; every line composed below joins its parts with it, so a wrap in the editor
// keeps those parts together.
const QChar kNbsp(0x00A0);

// Copies the user's bank, tax, register, owner, e-mail, web and VAT fields into the footer that
// buildLetterHead puts on both editors; benutzer is read without a check, so it must exist by
// then.
CompanyFooter companyFooter()
{
    CompanyFooter c;
    c.bank = benutzer->ben_bank->text();
    c.blz = benutzer->ben_blz->text();
    c.kto = benutzer->ben_kto->text();
    c.inhkto = benutzer->ben_inhkto->text();
    c.steuer = benutzer->ben_steuer->text();
    c.handel = benutzer->ben_handel->text();
    c.inh = benutzer->ben_inh->text();
    c.email = benutzer->ben_email->text();
    c.web = benutzer->ben_web->text();
    c.ust = benutzer->ben_ust->text();
    return c;
}

// The second company field comes first, e.g. "A" and "B" give "A B" with a non-breaking space
// between them.
QString recipientLine() { return kontavo->ed_firma2_rech->text() + kNbsp + kontavo->ed_firma1_rech->text(); }

// With chk_land checked, the country goes in front, e.g. "D", "12345" and "Town" give "D - 12345
// Town"; unchecked, the result is "12345 Town".
QString townLine()
{
    const QString town = kontavo->ed_plz_rech->text() + kNbsp + kontavo->ed_ort_rech->text();
    if (kontavo->chk_land->isChecked())
        return kontavo->cb_land_rech->text() + kNbsp + QLatin1Char('-') + kNbsp + town;
    return town;
}

// Starts a block with only the phone, fax and mobile numbers and the show switches; the callers
// fill in the block's own fields. A missing kontavo hides the customer number, and a missing
// benutzer leaves the numbers empty with their switches still on.
AddressBlock blockWithCompany()
{
    AddressBlock b;
    b.showCustomerNo = kontavo && kontavo->chk_knr->isChecked();
    if (benutzer) {
        b.phone = benutzer->ben_tel->text();
        b.fax = benutzer->ben_fax->text();
        b.mobile = benutzer->ben_mobil->text();
        b.showPhone = benutzer->chk_tel->isChecked();
        b.showFax = benutzer->chk_fax->isChecked();
        b.showMobile = benutzer->chk_mobil->isChecked();
    }
    return b;
}

} // namespace

// Sets up letter mode: it builds the letter head with the footer and logo, adds 16 paragraphs,
// then fills the fields from the invoice in the main window.
void Tabschl_brief::brief()
{
    buildLetterHead(*re_edit1, companyFooter(), false, platform::programFile(QStringLiteral("stlogo.bmp")));
    re_edit1->insertParagraphs(16);
    re_edit1->setFocus();
    // Today's date goes here; a loaded letter's stored date goes to lbl_br_datumalt and leaves
    // this field alone.
    ed_br_datum->setDate(QDate::currentDate());
    cb_br_betreff->setCurrentIndex(0);
    cb_br_anrede->setCurrentIndex(0);
    cb_br_gruss->setCurrentIndex(0);
    ed_br_rechnr->setText(kontavo->ed_rechnr->text());
    ed_br_rechdatum->setText(kontavo->ed_rechdatum->text());
    ed_br_summe->setText(kontavo->ed_endsumme->text());
    ed_br_knr->setText(kontavo->ed_knr_rech->text());
    ed_br_projekt->setText(kontavo->ed_projekt->text());
    ed_br_empfang->setText(recipientLine());
    ed_br_str->setText(kontavo->ed_adress_rech->text());
    ed_br_ort->setText(townLine());
    // The field is cleared when chk_adr2 is off, so a contact person left from an earlier letter
    // does not remain.
    ed_br_anspr->setText(kontavo->chk_adr2->isChecked() ? kontavo->ed_adress2_rech->text() : QString());
}

// Sets up the closing invoice the same way as brief, with 17 paragraphs, and fills the closing
// panel's address fields.
void Tabschl_brief::abschluss()
{
    buildLetterHead(*re_edit2, companyFooter(), true, platform::programFile(QStringLiteral("stlogo.bmp")));
    re_edit2->insertParagraphs(17);
    re_edit2->setFocus();
    ed_ab_projekt->setText(kontavo->ed_projekt->text());
    ed_ab_datum->setDate(QDate::currentDate());
    cb_ab_anrede->setCurrentIndex(0);
    cb_ab_gruss->setCurrentIndex(0);
    // The sender line has the form "Name, Street, Country-Postcode, Town", with no space around
    // the hyphen.
    ed_ab_absender->setText(benutzer->ben_name->text() + QLatin1Char(',') + kNbsp + benutzer->ben_adress->text()
                            + QLatin1Char(',') + kNbsp + benutzer->ben_cb_land->currentText() + QLatin1Char('-')
                            + benutzer->ben_plz->text() + QLatin1Char(',') + kNbsp + benutzer->ben_ort->text());
    ed_ab_empfang->setText(recipientLine());
    ed_ab_str->setText(kontavo->ed_adress_rech->text());
    ed_ab_ort->setText(townLine());
    ed_ab_knr->setText(kontavo->ed_knr_rech->text());
    ed_ab_zeitdatum->setText(QStringLiteral("Leistungszeitraum :") + kNbsp + kontavo->ed_leistungzeit1->text() + kNbsp
                             + QLatin1Char('-') + kNbsp + kontavo->ed_leistungzeit2->text());
    ed_ab_rechnr->setText(kontavo->ed_rechnr->text());
    // Copies the net sum, progress payments and switches from the main window and computes the
    // closing figures.
    abschluss_uebernahme();
}

// The MwSt and Skonto switches go back to the main window only when the closing panel was in use.
// Both panels are then disabled, so the next opening starts with neither mode active.
void Tabschl_brief::FormClose()
{
    if (pn_abschluss->isEnabled()) {
        kontavo->chk_mwst->setChecked(chk_ab_mwst->isChecked());
        kontavo->chk_skonto->setChecked(chk_ab_skonto->isChecked());
    }
    pn_abschluss->setEnabled(false);
    pn_abschluss->hide();
    pn_brief->setEnabled(false);
}

// Built from the fields as they are now on each call, so painting and merging always show the
// latest edits.
AddressBlock Tabschl_brief::letterAddressBlock() const
{
    AddressBlock b = blockWithCompany();
    b.sender = ed_br_absender->text();
    b.recipient = ed_br_empfang->text();
    b.street = ed_br_str->text();
    b.town = ed_br_ort->text();
    b.project = ed_br_projekt->text();
    b.customerNo = ed_br_knr->text();
    b.invoiceNo = ed_br_rechnr->text();
    b.date = ed_br_datum->text();
    return b;
}

AddressBlock Tabschl_brief::closingAddressBlock() const
{
    AddressBlock b = blockWithCompany();
    b.sender = ed_ab_absender->text();
    b.recipient = ed_ab_empfang->text();
    b.street = ed_ab_str->text();
    b.town = ed_ab_ort->text();
    b.project = ed_ab_projekt->text();
    b.customerNo = ed_ab_knr->text();
    b.invoiceNo = ed_ab_rechnr->text();
    b.date = ed_ab_datum->text();
    return b;
}

void Tabschl_brief::re_edit1PaintWatermark(QPainter& painter, const platform::WatermarkContext& context)
{
    paintAddressBlock(painter, letterAddressBlock(), context);
}

void Tabschl_brief::re_edit2PaintWatermark(QPainter& painter, const platform::WatermarkContext& context)
{
    paintAddressBlock(painter, closingAddressBlock(), context);
}

std::optional<QString> Tabschl_brief::re_edit1MailMergeGetText(const QString& inspname)
{
    return addressMergeText(letterAddressBlock(), inspname);
}

std::optional<QString> Tabschl_brief::re_edit2MailMergeGetText(const QString& inspname)
{
    return addressMergeText(closingAddressBlock(), inspname);
}

// mergeText refills the merge fields from the changed field, and repaint redraws at once, so the
// painted block and the merged text stay the same.
void Tabschl_brief::ed_br_addressChange()
{
    re_edit1->mergeText();
    re_edit1->viewport()->repaint();
}

void Tabschl_brief::ed_ab_addressChange()
{
    re_edit2->mergeText();
    re_edit2->viewport()->repaint();
}
