// "E&xport / Import" > "Als &PDF-Format" > "LV-Positonen": the line-item grid as a PDF table.
#include "workbench/r_rech.h"

#include "platform/pdfdocument.h"
#include "platform/progress.h"
#include "platform/stringgrid.h"
#include "shared/amounts.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The page size of the next export, set by the command before each export.
QString g_pageSize = QStringLiteral("A4");

constexpr double kMargin = 10;       // left and top edge of the table, mm
constexpr double kBottomMargin = 20; // a row that would reach below page height - 20 mm starts a page

void setFill(platform::PdfDocument& pdf, const QColor& color)
{
    pdf.setFillColor(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0);
}

void setPen(platform::PdfDocument& pdf)
{
    pdf.setLineColor(0, 0, 0);
    pdf.setLineWidth(0.2);
}

} // namespace

void Tkontavo::m_pdf_lvClick()
{
    g_pageSize = QStringLiteral("A4");
    SaveDialog2.Title = QStringLiteral("LV-Position als *.Pdf speichern");
    SaveDialog2.Filter = QStringLiteral("PDF (*.pdf)|*.pdf|");
    SaveDialog2.DefaultExt = QStringLiteral(".pdf");
    SaveDialog2.InitialDir = lbl_pfad->text(); // the invoice's folder, or the one last used
    SaveDialog2.FileName = ed_az->text() + QLatin1Char('_') + ed_projekt->text() + QStringLiteral("_Lv");
    if (SaveDialog2.execute())
        SaveStringGridToPDF(SaveDialog2.FileName, asg1_grid);
}

void Tkontavo::SaveStringGridToPDF(const QString& fileName, platform::StringGrid* grid)
{
    platform::PdfDocument pdf;
    pdf.beginFile(fileName); // pages go into the file as they are laid out
    platform::ProgressTask task(QStringLiteral("PDF wird erstellt …"), grid->rowCount());
    pdf.setPageSize(g_pageSize);
    pdf.setTextSize(8);

    double gridWidth = 0;
    for (int col = 0; col < grid->colCount(); ++col)
        gridWidth += grid->colWidth(col);
    // Millimetres per pixel: the table is 20 mm narrower than the page.
    const double k = gridWidth > 0 ? (pdf.pageWidth() - 2 * kMargin) / gridWidth : 0;

    pdf.setTextAlign(platform::PdfDocument::Align::Right);
    setPen(pdf);
    const QColor headerFill = grid->fixedColor();
    const QColor bodyFill = grid->cellBackground();

    double y = kMargin;
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (!task.step(row))
            return; // cancelled: the file beside the target is dropped, an older file stays
        const double h = grid->rowHeight(row) * k;
        // A row never splits; a page that has no row yet takes even a row taller than itself.
        if (y + h > pdf.pageHeight() - kBottomMargin && y > kMargin) {
            pdf.newPage();
            y = kMargin;
            setPen(pdf);
        }
        // The row's boxes first, then its texts: the cells do not overlap, and the page does not
        // switch between line and text drawing at every cell.
        setFill(pdf, row < grid->fixedRows() ? headerFill : bodyFill);
        double x = kMargin;
        for (int col = 0; col < grid->colCount(); ++col) {
            const double w = grid->colWidth(col) * k;
            pdf.drawBox(x, y, w, h, platform::PdfDocument::Box::FilledOutlined);
            x += w;
        }
        x = kMargin;
        for (int col = 0; col < grid->colCount(); ++col) {
            const double w = grid->colWidth(col) * k;
            pdf.drawTextBox(x, y, w, h, grid->displayCell(col, row) + shared::kNoBreakSpace,
                            platform::PdfDocument::VAlign::Top);
            x += w;
        }
        y += h;
    }
    pdf.finishFile();
}
