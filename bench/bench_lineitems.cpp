// Line items typed one by one through the entry fields until the grid holds 10,000 items, and the
// totals computed when "Rechnungsdaten" is shown on that grid.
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
#include <QTemporaryDir>

namespace {

// One line item as the user enters it: position, text, quantity, unit, price, then leaving the
// price field appends it. Returns the time of the whole entry in milliseconds.
double enterLineItem(int n)
{
    QElapsedTimer timer;
    timer.start();
    kontavo->ed_pos->setText(QString::number(n));
    kontavo->ed_artikel->setText(QStringLiteral("Mauerwerk KS 17,5 cm"));
    kontavo->ed_anzahl->setText(QStringLiteral("12,5"));
    kontavo->cb_einh->setText(QStringLiteral("m²"));
    kontavo->ed_epreis->setText(QStringLiteral("48,90"));
    kontavo->ed_epreisExit();
    return double(timer.nsecsElapsed()) / 1e6;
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
    kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet2);

    bool ok = true;
    int items = 0;
    for (const int size : {1000, 5000, 10000}) {
        while (items < size - 100)
            enterLineItem(++items);
        std::vector<double> times;
        while (items < size)
            times.push_back(enterLineItem(++items));
        std::sort(times.begin(), times.end());
        const QByteArray label = QStringLiteral("append a line item at %1 items (median)").arg(size).toUtf8();
        ok &= bench::report(label.constData(), times[times.size() / 2], 2);
    }
    std::printf("    items: %d, net sum: %s\n", kontavo->asg1_grid->rowCount() - 2,
                qPrintable(kontavo->asg1_grid->cell(5, kontavo->asg1_grid->rowCount() - 1)));

    ok &= bench::report("totals when \"Rechnungsdaten\" is shown (10,000 items)",
                        bench::medianMs(21, [] {}, [] { kontavo->TabSheet3Show(); }), 5);
    std::printf("    gross sum: %s\n", qPrintable(kontavo->ed_brutto->text()));
    workbench::destroyWindows();
    return ok ? 0 : 1;
}
