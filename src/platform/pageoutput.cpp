#include "platform/pageoutput.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/safefile.h"

#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <climits>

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

// Draws nothing: the pages of a rehearsal are laid out, not stored.
class DiscardingEngine : public QPaintEngine {
public:
    DiscardingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    Type type() const override { return QPaintEngine::User; }
};

// Paper of the printer's resolution on which the pages of a print job are rehearsed.
class RehearsalDevice : public QPaintDevice {
public:
    explicit RehearsalDevice(int resolution) : m_resolution(resolution) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    bool setPageLayout(const QPageLayout& layout)
    {
        m_layout = layout;
        return true;
    }
    bool newPage() { return true; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        const QRect paper = m_layout.fullRectPixels(m_resolution);
        const QRectF mm = m_layout.fullRect(QPageLayout::Millimeter);
        switch (metric) {
        case PdmWidth:
            return paper.width();
        case PdmHeight:
            return paper.height();
        case PdmWidthMM:
            return qRound(mm.width());
        case PdmHeightMM:
            return qRound(mm.height());
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_resolution;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    int m_resolution;
    QPageLayout m_layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    mutable DiscardingEngine m_engine;
};

// Paints the pages one after another onto a device with paper (setPageLayout(), newPage()).
template <class Device>
bool paintPagesOn(Device& device, const PageSources& sources, const PageStep& step, const std::function<void()>& stopped)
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
    return paintPagesOn(device, sources, step, stopped);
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
    if (!whole) {
        file.finish(); // a write that failed says why (a full disk)
        throw InOutError(fileName);
    }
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
    const int total = pageTotal(sources);
    if (step) {
        // A print job cannot be taken back once its first page is painted (the print system takes
        // what was painted when the painter ends). So the pages are laid out once beforehand, on
        // paper that keeps nothing, where a cancel stops everything; they go to the printer only
        // when all are made.
        // The progress: the first half while the pages are laid out, the second while they are
        // painted onto the printer.
        RehearsalDevice rehearsal(printer.resolution());
        bool stopped = false;
        paintPagesOn(rehearsal, sources, [&](int done) { return step((done + 1) / 2); }, [&] { stopped = true; });
        if (stopped)
            return false;
    }
    if (MessageBox::scripted()) {
        PrintDialog::recordJob({printerName, printer.docName(), total});
        return true;
    }
    printer.setPrinterName(printerName);
    printer.setFullPage(true);
    // A cancel no longer stops the job here.
    const bool whole = paintPages(printer, sources, step ? PageStep([&](int done) {
        step((total + done + 1) / 2);
        return true;
    }) : PageStep());
    if (!whole)
        throw KontavoError(QStringLiteral("Der Drucker \"%1\" kann nicht benutzt werden.").arg(printerName));
    return true;
}

} // namespace platform
