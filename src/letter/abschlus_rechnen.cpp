// The closing panel's figures: take-over from the main window and the closing computation.
#include "letter/abschlus.h"

#include "letter/closingfigures.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/stringgrid.h"
#include "workbench/r_rech.h"

void Tabschl_brief::connectClosingHandlers()
{
    // A retention is a share of the gross sum.
    sp_ab_gewaehr->setRange(letter::kMinGewaehrRate, letter::kMaxGewaehrRate);
    chk_ab_mwst->onClick([this] { chk_ab_mwstClick(); });
    chk_ab_skonto->onClick([this] { chk_ab_skontoClick(); });
    chk_ab_einbehalt->onClick([this] { chk_ab_einbehaltClick(); });
    platform::connectHandler(sp_ab_gewaehr, &QDoubleSpinBox::valueChanged, this, &Tabschl_brief::sp_ab_gewaehrChange);
}

void Tabschl_brief::abschluss_uebernahme()
{
    ed_ab_netto->setText(kontavo->ed_netto->text());
    // Every progress payment invoiced so far, also the one loaded in the main window.
    ed_ab_az->setText(abschlaege().summe);
    chk_ab_mwst->setChecked(kontavo->chk_mwst->isChecked());
    chk_ab_skonto->setChecked(kontavo->chk_skonto->isChecked());
    abschluss_rechnen();
}

letter::Abschlaege Tabschl_brief::abschlaege() const
{
    // Rows 1 to R-2 of the progress-payment grids; the second one holds the amounts without cash
    // discount, which the figures subtract.
    const platform::StringGrid* grid = kontavo->az_grid;
    const platform::StringGrid* grid2 = kontavo->az_grid2;
    const bool sameRows = grid2->rowCount() == grid->rowCount();
    QList<letter::Abschlag> liste;
    for (int row = 1; row < grid->rowCount() - 1; ++row)
        liste.append({grid->cell(0, row), sameRows ? grid2->cell(1, row) : grid->cell(1, row)});
    return letter::abschlaegeVorSchluss(liste, kontavo->ed_azsumme2->text(), kontavo->ed_aznr->text(),
                                        kontavo->ed_azgesamt2->text());
}

void Tabschl_brief::abschluss_rechnen()
{
    letter::ClosingInput in;
    in.netto = ed_ab_netto->text();
    in.az = ed_ab_az->text();
    in.hauptMwst = kontavo->ed_mwst->text();
    in.hauptSkonto = kontavo->ed_skonto->text();
    in.mwst = chk_ab_mwst->isChecked();
    in.skonto = chk_ab_skonto->isChecked();
    in.einbehalt = chk_ab_einbehalt->isChecked();
    in.gewaehrRate = sp_ab_gewaehr->value();
    const letter::ClosingFigures out = letter::abschluss_rechnen(in);
    ed_ab_mwst->setText(out.mwst);
    ed_ab_skonto->setText(out.skonto);
    ed_ab_brutto->setText(out.brutto);
    ed_ab_gewaehr->setText(out.gewaehr);
    ed_ab_endsumme->setText(out.endsumme);
}

void Tabschl_brief::chk_ab_mwstClick() { abschluss_rechnen(); }

// Cash discount and retention exclude each other: checking one unchecks the other.
void Tabschl_brief::chk_ab_skontoClick()
{
    if (chk_ab_skonto->isChecked() && chk_ab_einbehalt->isChecked())
        chk_ab_einbehalt->setChecked(false);
    abschluss_rechnen();
}

// The retention counts from the moment it is checked, at the rate shown, and no longer once it
// is unchecked.
void Tabschl_brief::chk_ab_einbehaltClick()
{
    if (chk_ab_einbehalt->isChecked() && chk_ab_skonto->isChecked())
        chk_ab_skonto->setChecked(false);
    abschluss_rechnen();
}

void Tabschl_brief::sp_ab_gewaehrChange()
{
    if (!chk_ab_einbehalt->isChecked())
        return;
    chk_ab_skonto->setChecked(false);
    abschluss_rechnen();
}
