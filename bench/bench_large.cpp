// Large invoices through the real commands: 1,000 / 10,000 / 50,000 line items with as many
// measurement rows and 100 progress payments. For each size: one more line item appended in the
// shown window by Tab out of its price field (with its repaint), "Datei überschreiben" and "Öffnen" against plain-file anchors
// (the same bytes written with a sync and a rename; the same files read; beside it the least work
// a reader that fills the grids does, as a floor), and the line-item PDF export (its function, no
// dialog). At the end the peak memory with the 50,000-item invoice loaded.
#include "benchinvoice.h"
#include "benchsupport.h"

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/stringgrid.h"
#include "platform/cp1252.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QStringList kExtensions = {".srd", ".sdd", ".spd", ".sad", ".szd", ".shd", ".sld"};

void fillInvoice(int items)
{
    Tkontavo& w = *kontavo;
    w.ed_projekt->setText(QStringLiteral("Neubau"));
    w.ed_az->setText(QStringLiteral("1"));
    bench::fillLineItems(*w.asg1_grid, items);
    platform::StringGrid& am = *w.aufmass_grid;
    am.beginUpdate();
    am.setRowCount(items + 2);
    for (int i = 1; i <= items; ++i)
        am.setRowTexts(i, {QString::number(i), QStringLiteral("Außenwand"), QStringLiteral("EG"), QStringLiteral("4,50"),
                           QStringLiteral("2,75"), QString(), QStringLiteral("m²"), QStringLiteral("1,00"),
                           QStringLiteral("1,00"), QString(), QStringLiteral("     12,38"), QStringLiteral("m²")});
    am.endUpdate();
    for (platform::StringGrid* az : {w.az_grid, w.az_grid2}) {
        az->setRowCount(102);
        for (int i = 1; i <= 100; ++i)
            az->setRowTexts(i, {QString::number(i), QStringLiteral("1000,00")});
        az->setRowTexts(101, {QString(), az->formatFloat(az->columnSum(1, 1, 100))});
    }
}

// One line item in the shown window: the fields filled, then Tab out of the price field (a key
// event) appends it; the time of that append and of the repaint that follows, in milliseconds.
std::pair<double, double> typeLineItem(int n)
{
    kontavo->ed_pos->setText(QString::number(n));
    kontavo->ed_artikel->setText(QStringLiteral("Mauerwerk KS 17,5 cm"));
    kontavo->ed_anzahl->setText(QStringLiteral("12,5"));
    kontavo->cb_einh->setText(QStringLiteral("m²"));
    kontavo->ed_epreis->setText(QStringLiteral("48,90"));
    bench::focusField(kontavo->ed_epreis);
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    bench::pressKey(Qt::Key_Tab); // leaving the price field appends the line
    const double append = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    QCoreApplication::processEvents(); // the repaint of grid, footer and entry fields
    return {append, double(timer.nsecsElapsed()) / 1e6};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The same bytes as the invoice set, written plainly with a sync and a rename per file.
double plainWriteMs(const QString& base)
{
    std::vector<QByteArray> contents;
    for (const QString& ext : kExtensions) {
        QFile f(base + ext);
        contents.push_back(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return bench::medianMs(5, [] {}, [&] {
        for (size_t i = 0; i < contents.size(); ++i) {
            const QByteArray temp = QFile::encodeName(base + kExtensions[int(i)] + QStringLiteral(".plain"));
            const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (::write(fd, contents[i].constData(), size_t(contents[i].size())) != contents[i].size())
                std::perror("write");
            ::fsync(fd);
            ::close(fd);
            ::rename(temp.constData(), QFile::encodeName(base + kExtensions[int(i)] + QStringLiteral(".copy")).constData());
        }
    });
}

// The same files read whole and decoded from cp1252.
double plainReadMs(const QString& base)
{
    return bench::medianMs(5, [] {}, [&] {
        for (const QString& ext : kExtensions) {
            QFile f(base + ext);
            if (f.open(QIODevice::ReadOnly))
                (void)platform::fromCp1252(f.readAll());
        }
    });
}

// The least any reader that fills the grids during the command must do beyond the anchor: the
// grid files read and decoded as there, then every line found and its column and row read, the
// cell's text left where it is (no grid, no copy, no allocation per cell).
double readFloorMs(const QString& base)
{
    static const QStringList gridFiles = {".srd", ".sdd", ".sad", ".szd"};
    std::vector<quint32> cells;
    return bench::medianMs(5, [] {}, [&] {
        for (const QString& ext : gridFiles) {
            QFile f(base + ext);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = platform::fromCp1252(f.readAll());
            const char16_t* const begin = reinterpret_cast<const char16_t*>(text.utf16());
            const char16_t* p = begin;
            const char16_t* const end = p + text.size();
            cells.clear();
            while (p < end) {
                const char16_t* line = p;
                while (p < end && *p != u'\n')
                    ++p;
                quint32 col = 0, row = 0;
                while (line < p && unsigned(*line - u'0') < 10)
                    col = col * 10 + (*line++ - u'0');
                line += line < p;
                while (line < p && unsigned(*line - u'0') < 10)
                    row = row * 10 + (*line++ - u'0');
                cells.push_back(col);
                cells.push_back(row);
                cells.push_back(quint32(p - begin));
                ++p;
            }
        }
    });
}

qint64 setBytes(const QString& base)
{
    qint64 total = 0;
    for (const QString& ext : kExtensions)
        total += QFileInfo(base + ext).size();
    return total;
}

void reportRatio(const char* what, double figure, double anchor, double target)
{
    const bool over = figure > anchor * target;
    std::printf("%-56s %9.3f ms   anchor %8.3f ms   ratio %5.2f (target < %g)%s\n", what, figure, anchor,
                figure / anchor, target, over ? "   OVER TARGET" : "");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0) {
        // Child: the program's windows, then the invoice opened; prints resident and peak kB.
        QTemporaryDir programFolder;
        platform::setProgramFolder(programFolder.path());
        platform::MessageBox::setScripted(true);
        workbench::createWindows();
        kontavo->show();
        QCoreApplication::processEvents();
        const qint64 empty = bench::statusKilobytes("VmRSS:");
        platform::FileDialog::scriptAnswer(QString::fromLocal8Bit(argv[2]));
        kontavo->m_oeffnen->trigger();
        QCoreApplication::processEvents();
        std::printf("%lld %lld\n", empty, bench::statusKilobytes("VmHWM:"));
        std::fflush(stdout);
        ::_exit(0);
    }
    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    platform::MessageBox::setScripted(true);
    workbench::createWindows();
    kontavo->resize(1280, 1024);
    kontavo->show();
    QCoreApplication::processEvents();

    // "bench_large 10000" runs one size only (for profiling).
    std::vector<int> sizes = {1000, 10000, 50000};
    if (argc == 2 && std::atoi(argv[1]) > 0)
        sizes = {std::atoi(argv[1])};
    for (const int size : sizes) {
        std::printf("== %d line items, %d measurement rows, 100 progress payments\n", size, size);
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2);
        fillInvoice(size);
        // A progress window of the size before may have taken the activation: keys go to the
        // active window only.
        if (!bench::activate(kontavo))
            std::printf("    the main window did not become active: keys go nowhere\n");
        std::vector<double> appends, repaints;
        for (int i = 0; i < 30; ++i) {
            const auto [append, repaint] = typeLineItem(size + i + 1);
            appends.push_back(append);
            repaints.push_back(repaint);
        }
        bench::report("Tab out of the price field appends, shown window (median)", median(appends), 16);
        bench::report("repaint after the append (median)", median(repaints), 16);

        const QString base = QDir(folder.path()).filePath(QStringLiteral("1.AZ_Neubau"));
        // Saved once as a user does ("Speichern" writes the project's file too), then overwritten.
        kontavo->dateien_schreiben(folder.path(), QStringLiteral("1.AZ_Neubau"));
        kontavo->lbl_dname->setText(base);
        platform::MessageBox::clear();
        kontavo->Dateiberschreiben1Click();
        const double save = bench::medianMs(5, [] {}, [] { kontavo->Dateiberschreiben1Click(); });
        reportRatio("\"Datei überschreiben\"", save, plainWriteMs(base), 3);
        std::printf("    files: %.1f MB\n", double(setBytes(base)) / 1e6);

        const double open = bench::medianMs(5, [] {}, [&] {
            platform::FileDialog::scriptAnswer(base + QStringLiteral(".srd"));
            kontavo->m_oeffnen->trigger();
        });
        const double readAnchor = plainReadMs(base);
        reportRatio("\"Öffnen\"", open, readAnchor, 3);
        reportRatio("    least any filling reader does (lines, numbers)", readFloorMs(base), readAnchor, 3);
        if (!platform::MessageBox::asked().empty())
            std::printf("    message: %s\n", qPrintable(platform::MessageBox::lastText()));
        std::printf("    line items after open: %d\n", kontavo->asg1_grid->rowCount() - 2);

        const QString pdf = QDir(folder.path()).filePath(QStringLiteral("lv.pdf"));
        const double pdfMs = bench::medianMs(3, [] {}, [&] { kontavo->SaveStringGridToPDF(pdf, kontavo->asg1_grid); });
        bench::report("SaveStringGridToPDF of the line items (no dialog)", pdfMs, size <= 10000 ? 1000 : 5000);
        std::printf("    pdf: %.1f MB\n", double(QFileInfo(pdf).size()) / 1e6);

        if (size == 50000) {
            // A fresh process that starts the program and opens the invoice.
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), base + QStringLiteral(".srd")});
            child.waitForFinished(120000);
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            const qint64 empty = figures.value(0).toLongLong(), peak = figures.value(1).toLongLong();
            const qint64 target = 2 * empty + setBytes(base) / 1024;
            std::printf("%-56s %9lld kB   empty program %lld kB, target < %lld kB%s\n",
                        "peak memory, program started and the invoice opened", peak, empty, target,
                        peak < target ? "" : "   OVER TARGET");
        }
    }
    workbench::destroyWindows();
    return 0;
}
