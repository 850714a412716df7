// The invoice page forms: building the default form (65 items), writing the page as the standard
// form "mstand.ini" (with "img.ini"; about 900 keys, each written to the file at once) and loading
// it back with the standard form loader. Prints the times; targets: each < 50 ms.
#include "benchsupport.h"
#include "designer/dtpfrm.h"
#include "designer/formbuild.h"
#include "designer/infoeig1.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/floatedit.h"
#include "platform/page/pagedocument.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

designer::FormValues invoice()
{
    designer::FormValues v;
    v.projekt = QStringLiteral("Neubau Lindenstraße");
    v.rechnr = QStringLiteral("2024-017");
    v.skPro = QStringLiteral("2");
    v.mwPro = QStringLiteral("19");
    v.netto = QStringLiteral("12345,60");
    v.skonto = QStringLiteral("246,91");
    v.zwsumme = QStringLiteral("12098,69");
    v.mwst = QStringLiteral("2298,75");
    v.brutto = QStringLiteral("14397,44");
    v.azsumme = QStringLiteral("5000,00");
    v.endsumme = QStringLiteral("9397,44");
    v.firma1 = QStringLiteral("Bau GmbH");
    v.ort = QStringLiteral("Berlin");
    v.waehrung = QStringLiteral("Euro");
    v.rsatz = QStringLiteral("Bitte überweisen Sie die Rechnungssumme auf unser Konto.");
    return v;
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
    // The standard logo at its real size: 191 x 30 mm at 5 pixels per millimetre.
    QImage logo(955, 150, QImage::Format_RGB32);
    logo.fill(Qt::white);
    logo.save(platform::programFile(QStringLiteral("stlogo.bmp")), "BMP");

    workbench::createWindows();
    // An invoice whose amounts are all above "0,00", so that the loader creates all 65 items.
    kontavo->ed_netto->setText(QStringLiteral("12345,60"));
    kontavo->ed_skonto->setText(QStringLiteral("246,91"));
    kontavo->ed_mwst->setText(QStringLiteral("2298,75"));
    kontavo->ed_brutto->setText(QStringLiteral("14397,44"));
    kontavo->ed_azsumme->setText(QStringLiteral("5000,00"));
    kontavo->ed_endsumme->setText(QStringLiteral("9397,44"));
    benutzer->chk_blz->setChecked(true); // the footer line
    const designer::FormValues values = invoice();
    constexpr int kRuns = 15;
    bool ok = true;

    const auto clear = [] {
        frmdtp->dtp_1->clearPage();
        frmdtp->pageItems().clear();
    };
    const double build = bench::medianMs(kRuns, clear, [&] {
        designer::buildDefaultForm(*frmdtp->dtp_1, values, &frmdtp->pageItems());
    });
    ok &= bench::report("default form: build 65 items", build, 50);

    const QString standard = platform::programFile(QStringLiteral("mstand.ini"));
    const double write = bench::medianMs(
        kRuns,
        [&] {
            QFile::remove(standard);
            QFile::remove(platform::programFile(QStringLiteral("img.ini")));
        },
        [] { frmdtp->m_saveStandardClick(); });
    ok &= bench::report("standard form: write \"mstand.ini\" (new file)", write, 50);
    const double rewrite = bench::medianMs(kRuns, [] {}, [] { frmdtp->m_saveStandardClick(); });
    ok &= bench::report("standard form: write \"mstand.ini\" (over the last one)", rewrite, 50);

    const double load = bench::medianMs(kRuns, clear, [] { frmdtp->dtp_standard(); });
    ok &= bench::report("standard form: load with dtp_standard", load, 50);
    std::printf("items on the page after loading: %d, file size: %lld bytes\n", frmdtp->dtp_1->shapeCount(),
                QFile(standard).size());

    workbench::destroyWindows();
    return ok ? 0 : 1;
}
