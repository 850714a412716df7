/*
 * Draws the overview page of down payments onto a preview canvas. fromWindows copies what the page
 * needs from the kontavo and benutzer windows into an OverviewValues, leaving the fields of a
 * missing window empty or false. drawOverview then clears the canvas and holds its updates through
 * an UpdateScope. It draws the logo, the footer rule and the footer fields that are switched on,
 * the payment list with its total, and the invoice number and date at the top right. Font and
 * style are set step by step, so each block depends on the settings made before it.
 */
#include "preview/azdruck.h"

#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/picturefile.h"
#include "platform/previewcanvas.h"
#include "platform/stringgrid.h"
#include "shared/amounts.h"
#include "workbench/benutz.h"
#include "workbench/r_rech.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace preview {

namespace {

using platform::FontStyle;
using platform::FontStyleFlag;

const QString kArial = QStringLiteral("Arial");
const QString kNbsp(shared::kNoBreakSpace);

// Ends the update however the drawing ends, so that the canvas never stays frozen.
class UpdateScope {
public:
    // beginUpdate here and endUpdate in the destructor pair up even when drawing leaves through an
    // exception.
    explicit UpdateScope(platform::PreviewCanvas& canvas) : m_canvas(canvas) { m_canvas.beginUpdate(); }
    ~UpdateScope() { m_canvas.endUpdate(); }
    // Copying is forbidden because each copy would call endUpdate again.
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    platform::PreviewCanvas& m_canvas;
};

// Each group appears only when its checkbox value is set. Labels stand at x 16 or 80 and values at
// x 35 or 105; the right-hand entries are right-aligned so that they end at x 200.
void drawFooter(platform::PreviewCanvas& c, const OverviewValues& v)
{
    if (v.chkBank) {
        c.textOut(16, 278, QStringLiteral("Bank:"));
        c.textOut(16, 281, QStringLiteral("BLZ:"));
        c.textOut(16, 284, QStringLiteral("Kto.-Nr.:"));
        c.textOut(16, 287, QStringLiteral("Kontoinhaber:"));
        c.textOut(35, 278, v.bank);
        c.textOut(35, 281, v.blz);
        c.textOut(35, 284, v.kto);
        c.textOut(35, 287, v.inhkto);
    }
    if (v.chkInh) {
        c.textOut(80, 284, QStringLiteral("Inhaber /"));
        c.textOut(80, 287, QStringLiteral("Geschäftsführer:"));
        c.textOut(105, 284, v.inh);
    }
    if (v.chkSteuer) {
        c.textOut(80, 281, QStringLiteral("Steuer-Nr.:") + kNbsp);
        c.textOut(105, 281, v.steuer);
    }
    if (v.chkHandel) {
        c.textOut(80, 278, QStringLiteral("Handelsregister:") + kNbsp);
        c.textOut(105, 278, v.handel);
    }
    // Label and value form one string, joined by a no-break space, so the whole entry ends at x
    // 200.
    if (v.chkEmail)
        c.textOutRight(200, 278, QStringLiteral("EMail:") + kNbsp + v.email);
    if (v.chkWeb)
        c.textOutRight(200, 281, QStringLiteral("Web:") + kNbsp + v.web);
    if (v.chkUst)
        c.textOutRight(200, 284, QStringLiteral("Ust.IdNr.:") + kNbsp + v.ust);
}

} // namespace

OverviewValues OverviewValues::fromWindows()
{
    OverviewValues v;
    // Without the kontavo window, payments, total, number and date stay empty.
    if (kontavo) {
        const platform::StringGrid& grid = *kontavo->az_grid;
        // The grid's first and last rows are skipped: with 5 rows, payments come from rows 1 to 3.
        // Column 0 holds the number and column 1 the amount.
        for (int row = 1; row < grid.rowCount() - 1; ++row)
            v.payments.push_back({grid.cell(0, row), grid.cell(1, row)});
        v.azsumme = kontavo->ed_azsumme->text();
        v.rechnr = kontavo->ed_rechnr->text();
        v.rechdatum = kontavo->ed_rechdatum->text();
    }
    if (benutzer) {
        const Tbenutzer& b = *benutzer;
        v.bank = b.ben_bank->text();
        v.blz = b.ben_blz->text();
        v.kto = b.ben_kto->text();
        v.inhkto = b.ben_inhkto->text();
        v.inh = b.ben_inh->text();
        v.steuer = b.ben_steuer->text();
        v.handel = b.ben_handel->text();
        v.email = b.ben_email->text();
        v.web = b.ben_web->text();
        v.ust = b.ben_ust->text();
        v.waehrung = b.ben_cb_waehrung->currentText();
        v.chkBank = b.chk_bank->isChecked();
        v.chkInh = b.chk_inh->isChecked();
        v.chkSteuer = b.chk_steuer->isChecked();
        v.chkHandel = b.chk_handel->isChecked();
        v.chkEmail = b.chk_email->isChecked();
        v.chkWeb = b.chk_web->isChecked();
        v.chkUst = b.chk_ust->isChecked();
    }
    return v;
}

void drawOverview(platform::PreviewCanvas& c, const OverviewValues& v, const QString& logoFile)
{
    c.clear();
    UpdateScope update(c);
    // The logo is stretched to fill the box from (7, 7) to (208, 35).
    c.stretchDraw(QRectF(QPointF(7, 7), QPointF(208, 35)), platform::readPictureFile(logoFile));

    // The footer is drawn in bold Arial 7 below a rule at y 276.
    c.setFont(kArial, FontStyleFlag::Bold, 7);
    c.setPenWidth(1);
    c.line(10, 276, 206, 276);
    drawFooter(c, v);

    // The style is reset to plain and the size raised to 11 for the body.
    c.setFontStyle(FontStyle());
    c.setFontSize(11);
    c.textOut(20, 80, QStringLiteral("Übersicht der bisher gestellten bzw. gezahlten") + kNbsp
                          + QStringLiteral("Abschlagszahlungen :"));
    // Payment rows are 6 apart from y 100, and the total follows after one empty row: three
    // payments sit at 100, 106 and 112, and the total at 124.
    double y = 100;
    for (const OverviewValues::Payment& payment : v.payments) {
        c.textOutRight(120, y, QLatin1Char('-') + shared::padAmount(payment.number, 3) + QStringLiteral(".AZ"));
        c.textOutRight(160, y, shared::pageAmount(payment.amount, 10, v.waehrung));
        y += 6;
    }
    y += 6;
    c.setFontStyle(FontStyleFlag::Bold);
    c.textOutRight(120, y, QStringLiteral("AZ-Gesamt:"));
    // Only the total amount is underlined; its label stays bold.
    c.setFontStyle(FontStyleFlag::Bold | FontStyleFlag::Underline);
    c.textOutRight(160, y, shared::pageAmount(v.azsumme, 10, v.waehrung));

    // Invoice number and date are drawn last, in plain style, at the top right.
    c.setFontStyle(FontStyle());
    c.textOut(130, 50, QStringLiteral("Rechnungs-Nr.:"));
    c.textOut(170, 50, v.rechnr);
    c.textOut(130, 56, QStringLiteral("Rechnungsdatum.:"));
    c.textOut(170, 56, v.rechdatum);
}

} // namespace preview
