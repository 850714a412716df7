#include "platform/pageoutput.h"

#include "platform/dialogs.h"
#include "platform/errors.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <algorithm>

namespace platform {

namespace {

constexpr int kPdfResolution = 1200;

struct PageRef {
    const PageSource* source;
    int index;
};

std::vector<PageRef> allPages(const PageSources& sources)
{
    std::vector<PageRef> pages;
    for (const PageSource* source : sources)
        if (source)
            for (int i = 0; i < source->pageCount(); ++i)
                pages.push_back({source, i});
    return pages;
}

// The paper of a page: its size upright, turned to landscape when the page is wider than high, so
// that A4 pages are named A4 whichever way they lie.
QPageLayout layoutFor(const QSizeF& size)
{
    const QSizeF upright(std::min(size.width(), size.height()), std::max(size.width(), size.height()));
    const auto orientation = size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter), orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QPageLayout firstLayout(const std::vector<PageRef>& pages)
{
    return layoutFor(pages.empty() ? QSizeF(210, 297) : pages.front().source->pageSize(pages.front().index));
}

} // namespace

int pageTotal(const PageSources& sources)
{
    int total = 0;
    for (const PageSource* source : sources)
        if (source)
            total += source->pageCount();
    return total;
}

bool paintPages(QPagedPaintDevice& device, QPainter& painter, double dotsPerMm, const PageSources& sources,
                const PageStep& step)
{
    const std::vector<PageRef> pages = allPages(sources);
    PaintContext context;
    context.dotsPerMm = dotsPerMm;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(layoutFor(pages[i].source->pageSize(pages[i].index)));
            device.newPage();
        }
        painter.save();
        pages[i].source->paintPage(pages[i].index, painter, context);
        painter.restore();
        if (step && !step(int(i) + 1))
            return false;
    }
    return true;
}

bool writePagesPdf(const QString& fileName, const QString& title, const PageSources& sources, const PageStep& step)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw FileOpenError(fileName);
    bool complete = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Kontavo"));
        writer.setTitle(title);
        writer.setPageLayout(firstLayout(allPages(sources)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw InOutError(fileName);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        complete = paintPages(writer, painter, kPdfResolution / 25.4, sources, step);
        if (!painter.end())
            throw InOutError(fileName);
    }
    if (!complete) {
        file.cancelWriting();
        return false;
    }
    if (file.error() != QFileDevice::NoError || !file.flush() || !file.commit())
        throw InOutError(fileName);
    return true;
}

bool printPages(const QString& printerName, const QString& outputFile, int copies, const QString& jobName,
                const PageSources& sources, const PageStep& step)
{
    // Printing into a file is a PDF export like any other.
    if (!outputFile.isEmpty())
        return writePagesPdf(outputFile, jobName, sources, step);
    QString target;
    if (MessageBox::scripted()) {
        // Tests: the job goes into the scripted file and is recorded.
        PrintDialog::recordJob({printerName, jobName, pageTotal(sources)});
        target = PrintDialog::scriptedOutputFile();
        if (target.isEmpty())
            return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (target.isEmpty()) {
        printer.setPrinterName(printerName);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
    }
    printer.setDocName(jobName);
    printer.setCreator(QStringLiteral("Kontavo"));
    printer.setCopyCount(std::max(1, copies));
    printer.setFullPage(true);
    printer.setPageLayout(firstLayout(allPages(sources)));
    if (!printer.isValid())
        throw KontavoError(QStringLiteral("Der Drucker \"%1\" kann nicht benutzt werden.").arg(printerName));
    QPainter painter;
    if (!painter.begin(&printer))
        throw KontavoError(target.isEmpty()
                               ? QStringLiteral("Der Drucker \"%1\" kann nicht benutzt werden.").arg(printerName)
                               : QStringLiteral("Die Datei %1 kann nicht erstellt werden.").arg(target));
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const bool complete = paintPages(printer, painter, printer.resolution() / 25.4, sources, step);
    if (!complete)
        printer.abort();
    painter.end();
    return complete;
}

} // namespace platform
