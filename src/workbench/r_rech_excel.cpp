// The main window's Excel commands: "Rechnung" and "Excel-Datei öffnen" prepare the Excel window
// for its mode; "LV-Position", "Aufmass" and "Komplett" write the grids (and the invoice) into a
// workbook of their own. Cells of the amount columns go in as numbers.
#include "workbench/r_rech.h"

#include "platform/gridexcel.h"
#include "platform/progress.h"
#include "platform/stringgrid.h"
#include "platform/workbookview.h"
#include "platform/xls/xlsfile.h"
#include "preview/help_1.h"
#include "workbench/aufmass_rules.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Quantity, unit price and total price of the line items.
platform::GridExcelIO lineItemExport(platform::StringGrid* grid)
{
    platform::GridExcelIO io(grid);
    io.numberColumns = {2, 4, 5};
    return io;
}

// Length, width, height, the two factors and the total of the measurement sheet; the row kinds
// keep their bold text from the grid.
platform::GridExcelIO measurementExport(platform::StringGrid* grid)
{
    using namespace workbench::aufmass;
    platform::GridExcelIO io(grid);
    io.numberColumns = {kColLang, kColBreit, kColHohe, kColFak1, kColFak2, kColGesamt};
    return io;
}

// The save dialog of an export; false when cancelled.
bool askFileName(const QString& title, const QString& baseName, QString* fileName)
{
    platform::SaveDialog dialog;
    dialog.Title = title;
    dialog.Filter = QStringLiteral("XLS (*.xls)|*.xls|");
    dialog.DefaultExt = QStringLiteral(".xls");
    dialog.FileName = baseName;
    dialog.InitialDir = kontavo->lbl_pfad->text(); // the invoice's folder, or the one last used
    if (!dialog.execute())
        return false;
    *fileName = dialog.FileName;
    return true;
}

} // namespace

void Tkontavo::m_excel_rechnungClick()
{
    help_info->rech_grid->show();
    help_info->excel_wbook->hide();
    help_info->pn_excel->hide();
    help_info->setTimer_prnEnabled(true);
    help_info->showModal();
}

void Tkontavo::m_excel_oeffnenClick()
{
    help_info->rech_grid->hide();
    help_info->excel_wbook->show();
    help_info->pn_excel->show();
    help_info->setTimer_prnEnabled(false);
    help_info->showModal();
}

void Tkontavo::m_excel_lvClick()
{
    QString fileName;
    if (!askFileName(QStringLiteral("LV-Positionen als *.xls speichern"),
                     ed_az->text() + QLatin1Char('_') + ed_projekt->text() + QStringLiteral("_LV"), &fileName))
        return;
    lineItemExport(asg1_grid).xlsExport(fileName, QStringLiteral("LV-Positionen"));
}

void Tkontavo::m_excel_aufmassClick()
{
    QString fileName;
    if (!askFileName(QStringLiteral("Aufmass als *.xls speichern"),
                     ed_az->text() + QLatin1Char('_') + ed_projekt->text() + QStringLiteral("_Aufmass"), &fileName))
        return;
    measurementExport(aufmass_grid).xlsExport(fileName, QStringLiteral("Aufmass"));
}

void Tkontavo::m_excel_komplettClick()
{
    // The invoice sheet needs the standard logo: a missing one stops the command before the dialog.
    // The Excel window holds the logo only while this command runs.
    struct ReleaseLogo {
        ~ReleaseLogo() { help_info->FormClose(); }
    } releaseLogo;
    help_info->rechnung_fuellen();
    QString fileName;
    if (!askFileName(QStringLiteral("Rechnung komplett als *.xls speichern"),
                     ed_az->text() + QLatin1Char('_') + ed_projekt->text() + QStringLiteral("_Komplett"), &fileName))
        return;
    platform::xls::Workbook workbook;
    const int invoiceRows = help_info->rech_grid->rowCount();
    const int itemRows = asg1_grid->rowCount();
    platform::ProgressTask task(QStringLiteral("Excel-Datei wird erstellt …"),
                                invoiceRows + itemRows + aufmass_grid->rowCount());
    if (!help_info->rechnungExcelIO1.addSheet(workbook, QStringLiteral("Rechnung"), &task)
        || !lineItemExport(asg1_grid).addSheet(workbook, QStringLiteral("LV-Positionen"), &task, invoiceRows)
        || !measurementExport(aufmass_grid).addSheet(workbook, QStringLiteral("Aufmass"), &task, invoiceRows + itemRows))
        return; // cancelled: nothing written
    platform::xls::writeWorkbookFile(fileName, workbook);
}
