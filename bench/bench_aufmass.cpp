// Measurement sheet of 10,000 rows: appending a position, summing a block over all rows, and
// restyling the whole sheet as after opening it. Prints the times; targets: append < 2 ms,
// block sum < 20 ms, restyle < 200 ms.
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The sheet's size; setRowCount below gives kRows + 2 rows: row 0 above the data, rows 1 to kRows,
// and one spare row after them.
constexpr int kRows = 10000;

// Rows 1 .. kRows: a main position every 20 rows, a block-total row every 20 rows, positions
// in between; then the spare row.
void fillSheet(platform::StringGrid& grid)
{
    // Paired with endUpdate at the end; every row of the sheet is set between the two calls.
    grid.beginUpdate();
    grid.setRowCount(kRows + 2);
    for (int row = 1; row <= kRows; ++row) {
        const QString number = QString::number(row);
        // The row number picks the kind: rows 1, 21, …, 9981 are main positions, rows 20, 40, …,
        // 10000 are block-total rows, and every other row is a position with its measures and
        // 24,00 m².
        if (row % 20 == 1)
            grid.setRowTexts(row, {number, QStringLiteral("Mauerwerk"), QStringLiteral("EG")});
        else if (row % 20 == 0)
            grid.setRowTexts(row, {QString(), QStringLiteral("Gesamt:"), QString(), QString(), QString(), QString(),
                                   QString(), QString(), QString(), QStringLiteral("x"), QStringLiteral("  1.234,50"),
                                   QStringLiteral("m²")});
        else
            grid.setRowTexts(row, {number, QStringLiteral("Wand"), QStringLiteral("Küche"), QStringLiteral("2,00"),
                                   QStringLiteral("3,00"), QStringLiteral("4,00"), QStringLiteral("m²"),
                                   QStringLiteral("1,00"), QStringLiteral("1,00"), QString(),
                                   QStringLiteral("     24,00"), QStringLiteral("m²")});
    }
    grid.endUpdate();
}


} // namespace

int main(int argc, char** argv)
{
    // Runs without a display unless the caller has chosen a Qt platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    platform::MessageBox::setScripted(true);
    workbench::createWindows();
    platform::StringGrid& grid = *kontavo->aufmass_grid;
    fillSheet(grid);
    // Styled once before the runs, so the appends below work on a sheet that is already formatted.
    kontavo->aufmass_format();

    // The first lambda fills the entry fields, and the second, the click that appends the
    // position, is the timed part. The median of 200 runs is reported.
    const double append = bench::medianMs(
        200,
        [] {
            kontavo->ed_posLv->setText(QStringLiteral("01.1"));
            kontavo->ed_bauteil->setText(QStringLiteral("Wand"));
            kontavo->ed_lang->setText(QStringLiteral("2"));
            kontavo->ed_breit->setText(QStringLiteral("3"));
            kontavo->ed_hohe->setText(QStringLiteral("4"));
        },
        [] { kontavo->btn_posClick(); });
    bench::report("append a position (10,000 rows)", append, 2);

    // A block over every row into one block-total row at the end.
    kontavo->btn_block_rechClick();
    // With N rows after the block is set up, rows 1 to N − 3 are summed and row N − 2 holds the
    // total, as the printout below reads it.
    const QString last = QString::number(grid.rowCount() - 3);
    const double blockSum = bench::medianMs(
        21,
        [&] {
            // The block's first and last row, given as text.
            kontavo->lbl_zelle1->setText(QStringLiteral("1"));
            kontavo->lbl_zelle2->setText(last);
        },
        [] { kontavo->aufmass_grech(); });
    bench::report("sum a block of 10,000 rows", blockSum, 20);
    // Column 10 is the amount column, as in fillSheet.
    std::printf("    block sum: %s\n", qPrintable(grid.cell(10, grid.rowCount() - 2)));
    kontavo->btn_abbr_1Click();

    // Nothing to set up between runs: each of the 11 runs restyles the same full sheet.
    const double restyle = bench::medianMs(11, [] {}, [] { kontavo->aufmass_format(); });
    bench::report("aufmass_format over the whole sheet", restyle, 200);
    // Row 9,981 is a main position (9981 % 20 == 1) and row 10,000 a block-total row (10000 % 20
    // == 0). The check reads the font colour of the first column and the cell colour of the amount
    // column.
    std::printf("    row 9,981 blue: %s, row 10,000 on yellow: %s\n",
                grid.fontColor(0, 9981) == QColor(0, 0, 255) ? "yes" : "no",
                grid.cellColor(10, 10000) == QColor(255, 255, 0) ? "yes" : "no");

    // Matches createWindows at the start.
    workbench::destroyWindows();
    return 0;
}
