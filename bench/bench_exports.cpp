// Long exports through the real commands: the line-item PDF ("LV-Positonen") of 1,000 / 10,000 /
// 50,000 line items, beside its anchor (a plain QPdfWriter drawing the same boxes and wrapped texts
// on the same pages, run in turns with it), and the printed line-item pages exported as PDF. For each: the time, the
// longest pause in which the window could not paint (a timer that should fire every 10 ms), the
// memory taken above the start at its peak and the memory still held afterwards.
//
// With a print queue named in KONTAVO_BENCH_PRINTER, the line-item pages are printed on it too;
// KONTAVO_BENCH_ANCHOR_COPY names a file that keeps a copy of the anchor's PDF.
//
//   bench_exports [items [copy.pdf [pages.pdf]]]   runs one size only (for profiling), keeping a copy
//                                      of the line-item PDF and of the printed pages' PDF; with a copy of
//                                      the line-item PDF only, the printed pages are left out
#include "benchsupport.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/gridpages.h"
#include "platform/stringgrid.h"
#include "preview/druckauftrag.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <malloc.h>

namespace {

// Sets the peak resident size back to the current one.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Line items as they come: mostly one line, some descriptions over several lines or wider than
// their column, some cells empty.
const QStringList kDescriptions = {
    QStringLiteral("Mauerwerk KS 17,5 cm, Dünnbettmörtel"),
    QStringLiteral("Baustelleneinrichtung"),
    QStringLiteral("Außenputz zweilagig, Oberfläche gefilzt,\r\nGerüst bauseits"),
    QStringLiteral("Fensterbänke aus Naturstein liefern und einbauen, Breite bis 30 cm, "
                   "Stärke 3 cm, Kanten gefast, mit Tropfkante  "),
    QString(),
    QStringLiteral("Stundenlohn Facharbeiter"),
};

void fillLineItems(int items)
{
    kontavo->ed_projekt->setText(QStringLiteral("Neubau"));
    kontavo->ed_az->setText(QStringLiteral("1"));
    platform::StringGrid& lv = *kontavo->asg1_grid;
    lv.beginUpdate();
    lv.setRowCount(items + 2);
    for (int i = 1; i <= items; ++i)
        lv.setRowTexts(i, {QString::number(i), kDescriptions[i % kDescriptions.size()],
                           QStringLiteral("%1,50").arg(i % 97), i % 5 ? QStringLiteral("m²") : QStringLiteral("Std"),
                           QStringLiteral("48,90"), QStringLiteral("%1,25").arg(i % 1000, 10)});
    lv.setRowTexts(items + 1, {QString(), QStringLiteral("Netto-Summe:"), QString(), QStringLiteral("€"), QString(),
                               lv.formatFloat(lv.columnSum(5, 1, items))});
    lv.endUpdate();
}

// Processor time of this thread, ms: steadier than the clock on a busy machine.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Figures {
    double ms = 0;
    double cpuMs = 0;
    double longestPauseMs = 0;
    qint64 peakKb = 0;
    qint64 keptKb = 0;
};

// Runs a command that exports into file, watching the event loop and the memory.
Figures measure(const QString& file, const std::function<void()>& command)
{
    QFile::remove(file);
    malloc_trim(0);
    const qint64 before = bench::statusKilobytes("VmRSS:");
    resetPeak();
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    ticker.start();
    sinceTick.start();
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    command();
    Figures f;
    f.ms = double(timer.nsecsElapsed()) / 1e6;
    f.cpuMs = cpuMs() - cpuStart;
    f.longestPauseMs = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
    ticker.stop();
    f.peakKb = bench::statusKilobytes("VmHWM:") - before;
    f.keptKb = bench::statusKilobytes("VmRSS:") - before;
    return f;
}

// The anchor of the line-item PDF: a plain QPdfWriter drawing the same cell boxes and the same
// texts, wrapped by Qt in the same boxes, on the same pages (Arial 8 pt, 1200 dpi, a row that
// would reach below 20 mm above the page's foot starts a new page).
void plainPdf(const QString& file, const platform::StringGrid& grid)
{
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const double dotsPerMm = 1200 / 25.4;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 0.2 * dotsPerMm));
    double gridWidth = 0;
    for (int col = 0; col < grid.colCount(); ++col)
        gridWidth += grid.colWidth(col);
    const double k = (210.0 - 20) / gridWidth;
    double y = 10;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const double h = grid.rowHeight(row) * k;
        if (y + h > 297.0 - 20 && y > 10) {
            writer.newPage();
            y = 10;
        }
        painter.setBrush(row < grid.fixedRows() ? grid.fixedColor() : grid.cellBackground());
        double x = 10;
        for (int col = 0; col < grid.colCount(); ++col) {
            const double w = grid.colWidth(col) * k;
            const QRectF box(x * dotsPerMm, y * dotsPerMm, w * dotsPerMm, h * dotsPerMm);
            painter.drawRect(box);
            painter.drawText(box, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                             grid.displayCell(col, row) + QChar(0x00A0));
            x += w;
        }
        y += h;
    }
}

// The run of median time among three.
Figures median(const std::function<Figures()>& run)
{
    std::vector<Figures> runs = {run(), run(), run()};
    std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) { return a.ms < b.ms; });
    return runs[1];
}

void print(const char* what, const Figures& f, double target, const QString& file)
{
    bench::report(what, f.ms, target);
    std::printf("    processor time %.0f ms; window unanswered at most %.0f ms; memory at peak +%lld kB, afterwards "
                "+%lld kB; file %.1f MB\n",
                f.cpuMs, f.longestPauseMs, f.peakKb, f.keptKb, double(QFileInfo(file).size()) / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    platform::MessageBox::setScripted(true);
    workbench::createWindows();
    kontavo->resize(1280, 1024);
    kontavo->show();
    QCoreApplication::processEvents();

    std::vector<int> sizes = {1000, 10000, 50000};
    if (argc >= 2)
        sizes = {QByteArray(argv[1]).toInt()};
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("lv.pdf"));
    const auto exportCommand = [&](QAction* command, bool viaPrint) {
        return [&pdf, command, viaPrint] {
            if (viaPrint)
                platform::MessageBox::scriptConfirm(true); // no printer: "... stattdessen eine PDF-Datei speichern?"
            platform::FileDialog::scriptAnswer(pdf);
            command->trigger();
        };
    };
    // With a print queue named in KONTAVO_BENCH_PRINTER (scripts/check_printing.sh sets one up),
    // the line-item pages are printed on it too, as "LV Positioen drucken" prints them there.
    const QString printer = qEnvironmentVariable("KONTAVO_BENCH_PRINTER");
    for (const int size : sizes) {
        std::printf("== %d line items\n", size);
        fillLineItems(size);
        QCoreApplication::processEvents();
        const double target = size <= 10000 ? 1000 : 5000;
        const auto lineItemPdf = exportCommand(kontavo->m_pdf_lv, false);
        const auto anchor = [&] { plainPdf(pdf, *kontavo->asg1_grid); };
        measure(pdf, lineItemPdf); // fonts and caches warm
        measure(pdf, anchor);
        // The export and its anchor in turns, so that both meet the same load of the machine.
        std::vector<Figures> runs, anchors;
        for (int i = 0; i < 5; ++i) {
            anchors.push_back(measure(pdf, anchor));
            runs.push_back(measure(pdf, lineItemPdf));
        }
        const auto mid = [](std::vector<Figures> v) {
            std::sort(v.begin(), v.end(), [](const Figures& a, const Figures& b) { return a.ms < b.ms; });
            return v[v.size() / 2];
        };
        const Figures plain = mid(anchors), lv = mid(runs);
        std::printf("%-56s %9.3f ms   (processor time %.0f ms)\n", "anchor: plain QPdfWriter, same boxes and texts", plain.ms,
                    plain.cpuMs);
        print("\"LV-Positonen\" (line-item PDF), median of 5", lv, target, pdf);
        // The ratio of each pair of runs side by side, their median: steadier than the ratio of the
        // two medians when the load of the machine changes from run to run.
        std::vector<double> ratios, cpuRatios;
        for (size_t i = 0; i < runs.size(); ++i) {
            ratios.push_back(runs[i].ms / anchors[i].ms);
            cpuRatios.push_back(runs[i].cpuMs / anchors[i].cpuMs);
        }
        std::sort(ratios.begin(), ratios.end());
        std::sort(cpuRatios.begin(), cpuRatios.end());
        const double ratio = ratios[ratios.size() / 2];
        std::printf("    ratio to the anchor (median of the pairs): %.2f, processor time %.2f (target < 1.2)%s\n", ratio,
                    cpuRatios[cpuRatios.size() / 2], ratio < 1.2 ? "" : "   OVER TARGET");
        if (argc >= 3)
            bench::keepCopy(pdf, QString::fromLocal8Bit(argv[2]));
        if (!qEnvironmentVariableIsEmpty("KONTAVO_BENCH_ANCHOR_COPY")) {
            anchor();
            bench::keepCopy(pdf, qEnvironmentVariable("KONTAVO_BENCH_ANCHOR_COPY"));
        }
        if (argc == 3)
            continue;
        print("\"LV Positioen drucken\" into a PDF (no printer), median of 3",
              median([&] { return measure(pdf, exportCommand(kontavo->m_lv_drucken, true)); }), target, pdf);
        if (argc >= 4)
            bench::keepCopy(pdf, QString::fromLocal8Bit(argv[3]));
        if (printer.isEmpty())
            continue;
        kontavo->druck_titel_setzen();
        const platform::GridPages pages(*kontavo->asg1_grid);
        const auto printOnQueue = [&] {
            platform::MessageBox::setScripted(false);
            preview::printJob(kontavo->asg1_grid->printTitle(), {&pages}, printer, {});
            platform::MessageBox::setScripted(true);
        };
        const QByteArray what = QStringLiteral("the line-item pages printed on \"%1\", median of 3").arg(printer).toUtf8();
        print(what.constData(), median([&] { return measure(pdf, printOnQueue); }), target, pdf);
    }
    workbench::destroyWindows();
    return 0;
}
