// Excel exports and the workbook view: the invoice export (through the command, the window's
// flash included, and the export alone), 10,000 line items exported as "LV-Position", and that
// file read back into the workbook view.
#include "benchinvoice.h"
#include "benchsupport.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/stringgrid.h"
#include "platform/workbookview.h"
#include "platform/xls/xlsfile.h"
#include "preview/help_1.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::initApplication(app);
    QTemporaryDir dir;
    platform::setProgramFolder(dir.path());
    platform::MessageBox::setScripted(true);
    // A standard logo of the logo designer's size: 210 x 40 mm at 5 pixels per millimetre, 32 bits.
    QImage logo(1050, 200, QImage::Format_ARGB32);
    logo.fill(Qt::white);
    // A stripe 700 pixels wide across rows 150 to 169, so the logo is not a plain white picture.
    for (int x = 0; x < 700; ++x)
        for (int y = 150; y < 170; ++y)
            logo.setPixel(x, y, qRgb(20, 80, 160));
    // Written into the program folder set above, where the exports look for "stlogo.bmp".
    logo.save(dir.filePath(QStringLiteral("stlogo.bmp")), "BMP");

    workbench::createWindows();
    // The invoice's header and totals as the user types them, with decimal commas.
    kontavo->ed_projekt->setText(QStringLiteral("Neubau"));
    kontavo->ed_az->setText(QStringLiteral("1"));
    kontavo->ed_netto->setText(QStringLiteral("12345,67"));
    kontavo->ed_skonto->setText(QStringLiteral("12,50"));
    kontavo->ed_brutto->setText(QStringLiteral("14691,35"));
    kontavo->ed_endsumme->setText(QStringLiteral("14691,35"));

    const QString invoice = dir.filePath(QStringLiteral("rechnung.xls"));
    bool ok = true;
    std::printf("Excel exports and the workbook view\n");
    // Before each of the 9 runs the file dialog is scripted to answer with the invoice path, and
    // then the menu command is triggered.
    const double command = bench::medianMs(
        9, [&] { platform::FileDialog::scriptAnswer(invoice); }, [&] { kontavo->m_excel_rechnung->trigger(); });
    ok &= bench::report("invoice export, command with its window", command, 50);
    // The same export without the command: the grid is filled and the file is written directly.
    // Set beside the figure above, this shows what the command's window adds.
    const double alone = bench::medianMs(
        9, [] {}, [&] {
            help_info->rechnung_fuellen();
            help_info->rechnungExcelIO1.xlsExport(invoice);
        });
    ok &= bench::report("invoice export, grid filled and file written", alone, 50);

    // Filled into the line-item grid that the "LV-Position" export writes.
    bench::fillLineItems(*kontavo->asg1_grid, 10000);
    const QString items = dir.filePath(QStringLiteral("lv.xls"));
    const double lv = bench::medianMs(
        5, [&] { platform::FileDialog::scriptAnswer(items); }, [&] { kontavo->m_excel_lv->trigger(); });
    // The size after the last of the 5 runs, which all write the same path.
    std::printf("  (file of %lld bytes)\n", QFileInfo(items).size());
    ok &= bench::report("10,000 line items as \"LV-Position\"", lv, 300);

    // Shown at 800 × 600 so that repaint really paints. Each run reads the file anew and repaints.
    platform::WorkbookView view;
    view.resize(800, 600);
    view.show();
    const double read = bench::medianMs(
        5, [] {}, [&] {
            view.setWorkbook(platform::xls::readWorkbookFile(items));
            view.repaint();
        });
    ok &= bench::report("that file read back into the workbook view", read, 300);

    workbench::destroyWindows();
    // The exit code is 1 if any report returned false.
    return ok ? 0 : 1;
}
