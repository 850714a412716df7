// The print commands of the "D&rucken" menu and the PDF exports of pages: the invoice page as the
// preview composes it, and the printed pages of the line items and of the measurement sheet as the
// grid page preview shows them.
#include "workbench/r_rech.h"

#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/gridpages.h"
#include "platform/page/pagedocument.h"
#include "platform/pagesource.h"
#include "platform/stringgrid.h"
#include "preview/druckauftrag.h"
#include "preview/vorschau.h"
#include "shared/amounts.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Used as the job title and PDF title of every export that starts with the invoice page, and as
// the dialog text of the invoice-only PDF.
const QString kRechnung = QStringLiteral("Rechnung");

// The dialog title reads "<what> als *.Pdf speichern". Callers build proposedName as reference
// number, underscore, project name, underscore and a suffix per export.
void preparePdfDialog(platform::SaveDialog& dialog, const QString& what, const QString& proposedName)
{
    // In the folder of the invoice loaded; without one in the folder last used.
    dialog.InitialDir = kontavo->lbl_pfad->text();
    dialog.Title = what + QStringLiteral(" als *.Pdf speichern");
    dialog.Filter = QStringLiteral("PDF (*.pdf)|*.pdf|");
    dialog.DefaultExt = QStringLiteral(".pdf");
    dialog.FileName = proposedName;
}

} // namespace

// Called before each print or export of a grid, so the page titles carry the project name as it
// stands in the field at that moment.
void Tkontavo::druck_titel_setzen()
{
    aufmass_grid->setPrintTitle(preview::gridPrintTitle(QStringLiteral("Aufmass"), ed_projekt->text()));
    asg1_grid->setPrintTitle(preview::gridPrintTitle(QStringLiteral("LV-Positionen"), ed_projekt->text()));
}

// Returns false, after a message, when the invoice has no positions; every caller then stops
// before building any page source.
bool Tkontavo::rechnungsseite_erstellen()
{
    // The totals as the line items and rates stand now, also when the page was shown already
    // and a rate was changed on it since.
    rechnungsdaten_zeigen();
    // An empty net total is taken to mean that there are no positions.
    if (ed_netto->text() == shared::kEmptyAmount) {
        platform::MessageBox::show(QStringLiteral("Die Rechnung hat noch keine Positionen."));
        return false;
    }
    // Composes the invoice in dtp_2, which the callers then wrap in a DocumentPageSource; the page
    // source must be built after this call.
    printvorschau->FormShow();
    return true;
}

void Tkontavo::m_aufmass_druckenClick()
{
    druck_titel_setzen();
    const platform::GridPages pages(*aufmass_grid);
    // The last argument is the PDF action of the print job; m_pdf_aufmassClick rebuilds the titles
    // and pages itself.
    preview::printJob(aufmass_grid->printTitle(), {&pages}, QString(), [this] { m_pdf_aufmassClick(); });
}

void Tkontavo::m_lv_druckenClick()
{
    druck_titel_setzen();
    const platform::GridPages pages(*asg1_grid);
    // The PDF action exports the same pages object that the print job shows, with the suffix
    // "_Lv".
    preview::printJob(asg1_grid->printTitle(), {&pages}, QString(), [&] {
        preparePdfDialog(SaveDialog2, QStringLiteral("LV-Positionen"),
                         ed_az->text() + QLatin1Char('_') + ed_projekt->text() + QStringLiteral("_Lv"));
        preview::exportPdf(SaveDialog2, asg1_grid->printTitle(), {&pages});
    });
}

void Tkontavo::m_rechnung_druckenClick()
{
    if (!rechnungsseite_erstellen())
        return;
    const platform::DocumentPageSource page(*printvorschau->dtp_2);
    // The PDF action calls m_pdf_rechnungClick, which composes the invoice page again before
    // exporting it.
    preview::printJob(kRechnung, {&page}, QString(), [this] { m_pdf_rechnungClick(); });
}

void Tkontavo::m_alles_druckenClick()
{
    if (!rechnungsseite_erstellen())
        return;
    druck_titel_setzen();
    const platform::DocumentPageSource page(*printvorschau->dtp_2);
    const platform::GridPages lineItems(*asg1_grid);
    const platform::GridPages measurements(*aufmass_grid);
    // Pages go out in this order: the invoice, then the line items, then the measurement sheet;
    // the PDF keeps the same order. With reference "A12" and project "Halle", the proposed name is
    // "A12_Halle_Alles".
    preview::printJob(kRechnung, {&page, &lineItems, &measurements}, QString(), [&] {
        preparePdfDialog(SaveDialog2, QStringLiteral("Rechnung mit LV und Aufmass"),
                         ed_az->text() + QLatin1Char('_') + ed_projekt->text() + QStringLiteral("_Alles"));
        preview::exportPdf(SaveDialog2, kRechnung, {&page, &lineItems, &measurements});
    });
}

void Tkontavo::m_pdf_rechnungClick()
{
    if (!rechnungsseite_erstellen())
        return;
    const platform::DocumentPageSource page(*printvorschau->dtp_2);
    preparePdfDialog(SaveDialog2, kRechnung, ed_az->text() + QLatin1Char('_') + ed_projekt->text() + QStringLiteral("_R"));
    preview::exportPdf(SaveDialog2, kRechnung, {&page});
}

void Tkontavo::m_pdf_rechnung_lvClick()
{
    if (!rechnungsseite_erstellen())
        return;
    druck_titel_setzen();
    const platform::DocumentPageSource page(*printvorschau->dtp_2);
    const platform::GridPages lineItems(*asg1_grid);
    preparePdfDialog(SaveDialog2, QStringLiteral("Rechnung mit LV"),
                     ed_az->text() + QLatin1Char('_') + ed_projekt->text() + QStringLiteral("_R_Lv"));
    preview::exportPdf(SaveDialog2, kRechnung, {&page, &lineItems});
}

void Tkontavo::m_pdf_aufmassClick()
{
    druck_titel_setzen();
    const platform::GridPages pages(*aufmass_grid);
    preparePdfDialog(SaveDialog2, QStringLiteral("Aufmass"),
                     ed_az->text() + QLatin1Char('_') + ed_projekt->text() + QStringLiteral("_Aufmass"));
    // This export is titled after the measurement grid, while exports that start with the invoice
    // page use kRechnung.
    preview::exportPdf(SaveDialog2, aufmass_grid->printTitle(), {&pages});
}
