#pragma once
// The progress-payment overview page: the progress payments of the project listed with their total,
// the invoice number and date, the standard logo and a footer of company data, every position,
// font and text fixed. Drawn from a snapshot of the windows onto a preview canvas.
#include <QString>
#include <QVector>

namespace platform {
class PreviewCanvas;
}

namespace preview {

struct OverviewValues {
    struct Payment {
        QString number; // column 0 of the progress-payment grid
        QString amount; // column 1
    };
    // The rows between the header and the footer row of the progress-payment grid.
    QVector<Payment> payments;
    QString azsumme, rechnr, rechdatum;
    // Company data and its print switches.
    QString bank, blz, kto, inhkto, inh, steuer, handel, email, web, ust, waehrung;
    bool chkBank = true, chkInh = true, chkSteuer = true, chkHandel = true, chkEmail = true, chkWeb = true,
         chkUst = true;

    // The values as the main window and the company data show them now; the grid is only read.
    static OverviewValues fromWindows();
};

// Clears the canvas to one page and draws the overview on it. The standard logo is read from
// logoFile first: a file that is missing or no picture raises FileOpenError and nothing further is
// drawn (the canvas shows the empty page).
void drawOverview(platform::PreviewCanvas& canvas, const OverviewValues& values, const QString& logoFile);

} // namespace preview
