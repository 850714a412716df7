// The grid text file with a large measurement sheet: 5,000 rows of 12 columns (60,000 cells),
// written and read back. The read keeps the window responsive; that must not dominate its time.
#include "benchsupport.h"

#include "platform/stringgrid.h"
#include "workbench/gridtext.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gross.sdd"));

    platform::StringGrid grid;
    grid.setColCount(12);
    // Row 0 plus rows 1 to 5000; 5000 rows × 12 columns give the 60,000 cells.
    grid.setRowCount(5001);
    // The rows carry a quotation mark, a non-ASCII dash, "²" and an empty cell, not only plain
    // digits.
    for (int row = 1; row <= 5000; ++row)
        grid.setRowTexts(row, {QString::number(row), QStringLiteral("Mauerwerk KS 17,5 \"Keller\""),
                               QStringLiteral("Achse 3–4"), QStringLiteral("4,50"), QStringLiteral("2,75"),
                               QStringLiteral("1,00"), QStringLiteral("m²"), QStringLiteral("1,00"),
                               QStringLiteral("1,00"), QString(), QStringLiteral("     12,38"),
                               QStringLiteral("m²")});

    bool ok = bench::report("write 60,000 cells", bench::medianMs(5, [] {}, [&] { workbench::WriteGridText(grid, path); }), 200);
    std::printf("    file size: %lld bytes\n", QFileInfo(path).size());
    platform::StringGrid read;
    // Cleared before each run, so every read starts from an empty grid and not on top of the last
    // one.
    ok &= bench::report("read 60,000 cells", bench::medianMs(5, [&] { read.clear(); }, [&] { workbench::ReadGridText(read, path); }), 300);
    // Column 1 of row 5000 should hold the description written above.
    std::printf("    rows read: %d, cell (1,5000): %s\n", read.rowCount(), qPrintable(read.cell(1, 5000)));
    return ok ? 0 : 1;
}
