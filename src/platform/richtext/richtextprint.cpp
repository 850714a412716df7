/*
 * Prints a RichTextDocument page by page onto a QPagedPaintDevice, which is a QPrinter or a PDF
 * writer. First the device is set to the document's paper size with no margins, and only a
 * QPrinter also gets full-page mode. Each page is then drawn by paintPage into a rectangle of the
 * paper's size in device pixels. A ProgressTask steps once per page, and a cancel aborts a
 * QPrinter and returns false.
 */
#include "platform/richtext/richtextprint.h"

#include "platform/progress.h"
#include "platform/richtext/richtextdocument.h"
#include "platform/richtext/units.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace platform {

bool printDocument(const RichTextDocument& document, QPagedPaintDevice& printer, const WatermarkPainter& watermark)
{
    const PageSetup setup = document.pageSetup();
    // Twips to points (20 twips per point): 11906 × 16838 twips gives about 595.3 × 841.9 pt.
    const QSizeF paperPoints(setup.pageWidth / 20.0, setup.pageHeight / 20.0);
    QPrinter* const onPrinter = dynamic_cast<QPrinter*>(&printer);
    if (onPrinter)
        onPrinter->setFullPage(true);
    // FuzzyMatch lets a size close to a standard paper be taken as that paper. The orientation
    // follows whichever side is longer.
    printer.setPageLayout(QPageLayout(QPageSize(paperPoints, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                                      paperPoints.width() > paperPoints.height() ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    // The page count is taken once, before painting starts, and drives both the loop and the
    // progress total.
    const int pages = document.pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double xRes = printer.logicalDpiX();
    const double yRes = printer.logicalDpiY();
    // The page rectangle is in device pixels, from the page's twips at the device's logical
    // resolution, rounded to whole pixels.
    const QRect pageRect(0, 0, int(std::lround(setup.pageWidth * xRes / kTwipsPerInch)),
                         int(std::lround(setup.pageHeight * yRes / kTwipsPerInch)));
    ProgressTask task(QStringLiteral("Seiten werden gedruckt …"), pages);
    for (int page = 0; page < pages; ++page) {
        // A false step means the user cancelled. The painter is still ended so the device is
        // released.
        if (!task.step(page)) {
            if (onPrinter)
                onPrinter->abort();
            painter.end();
            return false;
        }
        // A new page comes only between pages, since the first page is already open after begin().
        if (page > 0)
            printer.newPage();
        paintPage(painter, document, page, pageRect, xRes, yRes, watermark);
    }
    // The final step reports all pages done before the painter is ended.
    task.step(pages);
    return painter.end();
}

} // namespace platform
