// The letter window's compositions: the closing invoice into re_edit2, the letter and the quick
// texts into re_edit1.
#include "letter/abschlus.h"

#include "letter/closingfigures.h"
#include "letter/letterbody.h"
#include "letter/lettertexts.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/richtext/richtexteditor.h"
#include "platform/stringgrid.h"
#include "shared/amounts.h"
#include "workbench/benutz.h"
#include "workbench/r_rech.h"

// Choosing an entry in cb_br_text puts its quick text into the letter.
void Tabschl_brief::connectCompositionHandlers()
{
    using platform::connectHandler;
    connectHandler(btn_zumbrief, &QPushButton::clicked, this, &Tabschl_brief::btn_zumbriefClick);
    connectHandler(btn_brief, &QPushButton::clicked, this, &Tabschl_brief::btn_briefClick);
    connectHandler(cb_br_text, &QComboBox::activated, this, &Tabschl_brief::cb_br_textClick);
}

// Collects the closing panel's texts and figures into the values that schlussrechnungAufbau lays
// out in re_edit2.
void Tabschl_brief::btn_zumbriefClick()
{
    letter::SchlussrechnungWerte w;
    w.ueberschrift = ed_ab_ueberschrift->text();
    w.anrede = cb_ab_anrede->text();
    w.gruss = cb_ab_gruss->text();
    w.verfasser = cb_ab_verfasser->text();
    w.netto = ed_ab_netto->text();
    w.mwst = ed_ab_mwst->text();
    w.skonto = ed_ab_skonto->text();
    w.brutto = ed_ab_brutto->text();
    w.az = ed_ab_az->text();
    w.endsumme = ed_ab_endsumme->text();
    // The retention rate and amount go in only when the retention is checked and the amount is not
    // the empty amount; otherwise both keep their defaults.
    if (chk_ab_einbehalt->isChecked() && ed_ab_gewaehr->text() != shared::kEmptyAmount) {
        w.gewaehrRate = shared::formatGeneral(sp_ab_gewaehr->value());
        w.gewaehr = ed_ab_gewaehr->text();
    }
    w.rechnr = ed_ab_rechnr->text();
    w.datum = ed_ab_datum->text();
    w.waehrung = benutzer->ben_cb_waehrung->currentText();
    // The progress payments the figures subtract, so that page 2 adds up to page 1.
    const letter::Abschlaege abschlaege = this->abschlaege();
    for (const letter::Abschlag& a : abschlaege.liste)
        w.abschlaege.append({a.nummer, a.betrag});
    w.azSumme = abschlaege.summe;

    // textSetzen replaces the editor's text with the layout, and mergeText then fills its address
    // merge fields from the closing block.
    letter::textSetzen(*re_edit2, letter::schlussrechnungAufbau(w));
    re_edit2->mergeText();
}

// Builds the letter body from the letter panel's fields, including the chosen quick text, and
// merges the address fields into it.
void Tabschl_brief::btn_briefClick()
{
    letter::BriefWerte w;
    w.betreff = cb_br_betreff->text();
    w.zusatz = ed_br_zusatz->text();
    w.anrede = cb_br_anrede->text();
    w.ansprech = ed_br_anspr->text();
    w.text = cb_br_text->text();
    w.gruss = cb_br_gruss->text();
    w.verfasser = ed_br_verfasser->text();
    letter::textSetzen(*re_edit1, letter::briefAufbau(w));
    re_edit1->mergeText();
}

// Replaces re_edit1's text with the chosen quick text alone; no mergeText follows here.
void Tabschl_brief::cb_br_textClick() { letter::textSetzen(*re_edit1, letter::schnelltextAufbau(cb_br_text->text())); }
