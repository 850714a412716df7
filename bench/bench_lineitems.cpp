// Line items typed into the shown main window on a grid of 1,000, 5,000 and 10,000 items (filled at
// once up to 50 below the size, then 50 typed): each field typed with key events, then Tab out of
// the price field appends the line (what the user waits for: the append and the repaint of the
// window); and the totals computed when "Rechnungsdaten" is shown on that grid (the tab page
// switched in the shown window, repainted).
#include "benchsupport.h"

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/stringgrid.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// One line item as the user enters it: position, text, quantity, unit and price typed into their
// fields; then Tab out of the price field appends it. Returns the time from the Tab to the window
// repainted, in milliseconds.
double enterLineItem(int n)
{
    Tkontavo& k = *kontavo;
    bench::focusField(k.ed_pos);
    bench::typeText(QString::number(n));
    bench::focusField(k.ed_artikel);
    bench::typeText(QStringLiteral("Mauerwerk KS 17,5 cm"));
    bench::focusField(k.ed_anzahl);
    bench::typeText(QStringLiteral("12,5"));
    bench::focusField(k.cb_einh);
    bench::typeText(QStringLiteral("m²"));
    bench::focusField(k.ed_epreis);
    bench::typeText(QStringLiteral("48,90"));
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    bench::pressKey(Qt::Key_Tab);
    k.repaint(); // the grid, its footer and the emptied fields drawn
    return double(timer.nsecsElapsed()) / 1e6;
}

// The grid filled up to items line items at once (not measured), with its footer.
void fillTo(int items)
{
    platform::StringGrid& lv = *kontavo->asg1_grid;
    lv.beginUpdate();
    lv.setRowCount(items + 2);
    for (int i = 1; i <= items; ++i)
        lv.setRowTexts(i, {QString::number(i), QStringLiteral("Mauerwerk KS 17,5 cm"), QStringLiteral("12,5"),
                           QStringLiteral("m²"), QStringLiteral("48,90"), QStringLiteral("    611,25")});
    lv.setRowTexts(items + 1, {QString(), QStringLiteral("Netto-Summe:"), QString(), QStringLiteral("Euro"), QString(),
                               lv.formatFloat(lv.columnSum(5, 1, items))});
    lv.endUpdate();
    QCoreApplication::processEvents();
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
    if (!bench::activate(kontavo))
        std::printf("the main window did not become active: keys go nowhere\n");
    kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2);
    QCoreApplication::processEvents();

    bool ok = true;
    int items = 0;
    for (const int size : {1000, 5000, 10000}) {
        items = size - 50;
        fillTo(items);
        std::vector<double> times;
        while (items < size)
            times.push_back(enterLineItem(++items));
        std::sort(times.begin(), times.end());
        const QByteArray label = QStringLiteral("typed line item at %1: Tab out of the price, repaint").arg(size).toUtf8();
        ok &= bench::report(label.constData(), times[times.size() / 2], 16);
    }
    std::printf("    items: %d, net sum: %s\n", kontavo->asg1_grid->rowCount() - 2,
                qPrintable(kontavo->asg1_grid->cell(5, kontavo->asg1_grid->rowCount() - 1)));

    // Switching to "Rechnungsdaten" in the shown window computes the totals and draws the page.
    const double show = bench::medianMs(
        21, [] { kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2); QCoreApplication::processEvents(); },
        [] {
            kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet3);
            kontavo->repaint();
        });
    ok &= bench::report("switch to \"Rechnungsdaten\" (10,000 items), repaint", show, 16);
    std::printf("    gross sum: %s\n", qPrintable(kontavo->ed_brutto->text()));
    workbench::destroyWindows();
    return ok ? 0 : 1;
}
