#include "platform/pageoutput.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/safefile.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace platform {

namespace {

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
QPageLayout layoutFor(const PageRef& page)
{
    const QSizeF size = page.source->pageSize(page.index);
    const QSizeF upright(std::min(size.width(), size.height()), std::max(size.width(), size.height()));
    const auto orientation = size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter), orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Takes whatever is written and keeps nothing: the pages of a rehearsal are made, not stored.
class DiscardingDevice : public QIODevice {
protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override { return length; }
};

} // namespace

int pageTotal(const PageSources& sources)
{
    int total = 0;
    for (const PageSource* source : sources)
        if (source)
            total += source->pageCount();
    return total;
}

bool paintPages(QPagedPaintDevice& device, const PageSources& sources, const PageStep& step,
                const std::function<void()>& stopped)
{
    const std::vector<PageRef> pages = allPages(sources);
    if (!pages.empty())
        device.setPageLayout(layoutFor(pages.front()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    PaintContext context;
    context.dotsPerMm = device.logicalDpiX() / 25.4;
    bool whole = true;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(layoutFor(pages[i]));
            if (!device.newPage()) {
                whole = false;
                break;
            }
        }
        painter.save();
        pages[i].source->paintPage(pages[i].index, painter, context);
        painter.restore();
        if (step && !step(int(i) + 1)) {
            if (stopped)
                stopped();
            whole = false;
            break;
        }
    }
    return painter.end() && whole;
}

bool writePagesPdf(const QString& fileName, const QString& title, const PageSources& sources, const PageStep& step)
{
    SafeFile file(fileName);
    bool whole = false;
    {
        QPdfWriter writer(file.device());
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Kontavo"));
        writer.setTitle(title);
        bool stopped = false;
        whole = paintPages(writer, sources, step, [&] { stopped = true; });
        if (stopped) {
            file.discard();
            return false;
        }
    }
    if (!whole)
        throw InOutError(fileName);
    file.commit();
    return true;
}

bool printPages(QPrinter& printer, const QString& printerName, const PageSources& sources, const PageStep& step)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printing into a file is a PDF export like any other.
        const QString file = printer.outputFileName();
        return writePagesPdf(file, printer.docName(), sources, step);
    }
    if (step) {
        // A print job cannot be taken back once its first page is painted (the print system takes
        // what was painted when the painter ends). So the pages are made once beforehand, where the
        // progress shows and a cancel stops everything, and go to the printer only when all are made.
        DiscardingDevice rehearsal;
        rehearsal.open(QIODevice::WriteOnly);
        QPdfWriter writer(&rehearsal);
        writer.setResolution(std::max(printer.resolution(), 300));
        bool stopped = false;
        paintPages(writer, sources, step, [&] { stopped = true; });
        if (stopped)
            return false;
    }
    if (MessageBox::scripted()) {
        PrintDialog::recordJob({printerName, printer.docName(), pageTotal(sources)});
        return true;
    }
    printer.setPrinterName(printerName);
    printer.setFullPage(true);
    const bool whole = paintPages(printer, sources);
    if (!whole)
        throw KontavoError(QStringLiteral("Der Drucker \"%1\" kann nicht benutzt werden.").arg(printerName));
    return true;
}

} // namespace platform
