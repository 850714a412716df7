// The previews and the page PDF: composing the invoice page from the standard form (the preview
// window not shown) and the command "Rechnungsdaten Vorschau" through the shown main window until
// the preview has painted; drawing the progress-payment overview with 100 progress payments onto a
// canvas; paginating the grid's printed pages of 10,000 line items (the row heights the grid
// already knows) and the command that shows them ("LV-Vorschau": window opened, first page
// painted); and the PDF export "Rechnung mit LV" of 10,000 line items. Smaller sizes are printed
// beside the large ones to show how the times grow.
// Targets: composition and overview < 30 ms each, grid layout < 200 ms, the PDF < 3 s.
//
//   bench_preview [copy.pdf [all.pdf]]   keeps a copy of the PDF of 10,000 line items and of all
//                                        pages ("Alles Drucken" without a printer)
#include "benchsupport.h"
#include "designer/dtpfrm.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/gridpages.h"
#include "platform/page/pagedocument.h"
#include "platform/pageoutput.h"
#include "platform/previewcanvas.h"
#include "platform/stringgrid.h"
#include "preview/azdruck.h"
#include "preview/dd1.h"
#include "preview/vorschau.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void fillLineItems(int n)
{
    platform::StringGrid* grid = kontavo->asg1_grid;
    grid->beginUpdate();
    grid->setRowCount(n + 2);
    for (int i = 1; i <= n; ++i) {
        grid->setCell(0, i, QString::number(i));
        grid->setCell(1, i, QStringLiteral("Trockenbauwand Typ %1\r\nbeidseitig beplankt").arg(i));
        grid->setCell(2, i, QStringLiteral("12,50"));
        grid->setCell(3, i, QStringLiteral("m²"));
        grid->setCell(4, i, QStringLiteral("38,20"));
        grid->setCell(5, i, QStringLiteral("    477,50"));
    }
    grid->setCell(1, n + 1, QStringLiteral("Netto-Summe:"));
    grid->setCell(5, n + 1, QStringLiteral("%1,00").arg(n * 477.5, 0, 'f', 0));
    grid->endUpdate();
}

// Measurement rows, every fifth a main position (bold and coloured, as the entry writes it).
void fillMeasurements(int n)
{
    platform::StringGrid* grid = kontavo->aufmass_grid;
    grid->beginUpdate();
    grid->setRowCount(n + 2);
    for (int i = 1; i <= n; ++i) {
        if (i % 5 == 1) {
            grid->setRowTexts(i, {QString::number(i / 5 + 1), QStringLiteral("Trockenbauwand Typ %1").arg(i),
                                  QStringLiteral("EG")});
            for (int col = 0; col <= 2; ++col) {
                grid->setFontColor(col, i, QColor(0, 0, 160));
                grid->setFontStyle(col, i, platform::StringGrid::Bold);
            }
            continue;
        }
        grid->setRowTexts(i, {QString(), QStringLiteral("Wand Achse %1").arg(i % 7), QStringLiteral("Raum %1").arg(i % 13),
                              QStringLiteral("4,25"), QString(), QStringLiteral("2,75"), QStringLiteral("m²"),
                              QStringLiteral("1"), QString(), QString(), QStringLiteral("11,69"), QStringLiteral("m²")});
    }
    grid->endUpdate();
}

// Runs a menu command that shows window modally, until the window is on the screen and has
// painted; then closes it.
void showPaintedAndClose(QWidget* window, QAction* command)
{
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, window, [window, &poll] {
        if (!window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        poll.stop();
        window->repaint();
        window->close();
    });
    poll.start();
    command->trigger();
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
    QImage logo(955, 150, QImage::Format_RGB32);
    logo.fill(Qt::white);
    logo.save(platform::programFile(QStringLiteral("stlogo.bmp")), "BMP");

    workbench::createWindows();
    frmdtp->dtp_standard_alle();
    frmdtp->m_saveStandardClick(); // "mstand.ini" from the default form
    kontavo->ed_netto->setText(QStringLiteral("12345,60"));
    kontavo->ed_skonto->setText(QStringLiteral("246,91"));
    kontavo->ed_mwst->setText(QStringLiteral("2298,75"));
    kontavo->ed_brutto->setText(QStringLiteral("14397,44"));
    kontavo->ed_azsumme->setText(QStringLiteral("5000,00"));
    kontavo->ed_endsumme->setText(QStringLiteral("9397,44"));
    benutzer->chk_blz->setChecked(true);
    constexpr int kRuns = 15;
    bool ok = true;

    const double compose = bench::medianMs(kRuns, [] {}, [] { printvorschau->FormShow(); });
    ok &= bench::report("invoice page: compose 65 items (window not shown)", compose, 30);
    kontavo->resize(1280, 1024);
    kontavo->show();
    fillLineItems(100); // the command takes its net sum from the line items
    QCoreApplication::processEvents();
    const double shown = bench::medianMs(kRuns, [] {}, [] { showPaintedAndClose(printvorschau, kontavo->m_rechnung_vorschau); });
    ok &= bench::report("\"Rechnungsdaten Vorschau\": window open and painted", shown, 100);

    preview::OverviewValues values = preview::OverviewValues::fromWindows();
    for (int n = 1; n <= 100; ++n)
        values.payments.push_back({QString::number(n), QStringLiteral("1250,00")});
    const QString logoFile = platform::programFile(QStringLiteral("stlogo.bmp"));
    platform::PreviewCanvas canvas;
    const double overview = bench::medianMs(kRuns, [] {}, [&] { preview::drawOverview(canvas, values, logoFile); });
    ok &= bench::report("overview: draw 100 progress payments on a canvas", overview, 30);

    for (const int n : {2500, 5000, 10000}) {
        fillLineItems(n);
        int pages = 0;
        const double layout = bench::medianMs(5, [] {}, [&] { pages = platform::GridPages(*kontavo->asg1_grid).pageCount(); });
        const QByteArray what =
            QStringLiteral("grid pages: paginate %1 items, known heights (%2 p.)").arg(n).arg(pages).toUtf8();
        if (n == 10000)
            ok &= bench::report(what.constData(), layout, 200);
        else
            bench::report(what.constData(), layout, 200);
        const double command = bench::medianMs(5, [] {}, [] { showPaintedAndClose(PagePreview, kontavo->m_lv_vorschau); });
        const QByteArray named = QStringLiteral("\"LV-Vorschau\" of %1 items: opened, page painted").arg(n).toUtf8();
        bench::report(named.constData(), command, 200);
    }
    for (const int n : {2500, 10000}) {
        fillLineItems(n);
        const QString pdf = QDir(folder.path()).filePath(QStringLiteral("rechnung_lv.pdf"));
        const double ms = bench::medianMs(
            3, [&] { QFile::remove(pdf); },
            [&] {
                platform::FileDialog::scriptAnswer(pdf);
                kontavo->m_pdf_rechnung_lvClick();
            });
        const QByteArray what = QStringLiteral("PDF \"Rechnung mit LV\", %1 line items (%2 KB)")
                                    .arg(n)
                                    .arg(QFile(pdf).size() / 1024)
                                    .toUtf8();
        if (n == 10000)
            ok &= bench::report(what.constData(), ms, 3000);
        else
            bench::report(what.constData(), ms, 3000);
        if (n == 10000 && argc >= 2)
            bench::keepCopy(pdf, QString::fromLocal8Bit(argv[1]));
    }
    {
        fillLineItems(10000);
        fillMeasurements(2000);
        const QString pdf = QDir(folder.path()).filePath(QStringLiteral("alles.pdf"));
        const double ms = bench::medianMs(
            3, [&] { QFile::remove(pdf); },
            [&] {
                platform::MessageBox::scriptConfirm(true); // no printer: "... stattdessen eine PDF-Datei speichern?"
                platform::FileDialog::scriptAnswer(pdf);
                kontavo->m_alles_druckenClick();
            });
        const QByteArray what = QStringLiteral("\"Alles Drucken\" into a PDF, 10000 items, 2000 rows (%1 KB)")
                                    .arg(QFile(pdf).size() / 1024)
                                    .toUtf8();
        bench::report(what.constData(), ms, 3000);
        if (argc >= 3)
            bench::keepCopy(pdf, QString::fromLocal8Bit(argv[2]));
        platform::MessageBox::clear(); // the question answered above
    }
    if (!platform::MessageBox::asked().empty())
        std::printf("message: %s\n", qPrintable(platform::MessageBox::lastText()));

    workbench::destroyWindows();
    return ok ? 0 : 1;
}
