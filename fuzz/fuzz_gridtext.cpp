// The grid text file (".srd", ".sdd", ".sad", ".szd"): any file either reads or fails with the
// program's own errors, reads the same in one part as in parts of a few bytes taken apart side by
// side (also into a grid emptied first), and a grid read from it writes a file that reads back the
// same.
#include "fuzzsupport.h"

#include "platform/errors.h"
#include "platform/stringgrid.h"
#include "workbench/gridtext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    const QString path = fuzz::writeScratch(QStringLiteral("f.srd"), fuzz::bytes(data, size));
    workbench::gridtext::setEventIntervalMs(1000000);
    for (const bool multiLine : {false, true}) {
        platform::StringGrid grid;
        grid.setMultiLineCells(multiLine);
        try {
            workbench::ReadGridText(grid, path, multiLine ? workbench::GridShape{} : workbench::GridShape{6, 2});
        } catch (const platform::KontavoError&) {
            continue;
        }
        if (qint64(grid.rowCount()) * grid.colCount() > 200000)
            continue; // a size line that only asks for many empty cells; writing them is slow, not wrong
        const QByteArray first = workbench::gridTextBytes(grid);
        // The same file in parts of a few bytes each; and into a grid with texts that is emptied
        // first (rising rows go into fresh rows side by side).
        const workbench::GridShape shape = multiLine ? workbench::GridShape{} : workbench::GridShape{6, 2};
        const auto withTexts = [multiLine](platform::StringGrid& g) {
            g.setMultiLineCells(multiLine);
            g.setColCount(6);
            g.setRowCount(5);
            g.setCell(1, 3, QStringLiteral("alt"));
            g.setRowHeight(4, 40);
        };
        platform::StringGrid emptiedWhole;
        withTexts(emptiedWhole);
        emptiedWhole.clear();
        workbench::ReadGridText(emptiedWhole, path, shape);
        workbench::gridtext::setPartBytes(7);
        platform::StringGrid parted, emptiedParted;
        parted.setMultiLineCells(multiLine);
        workbench::ReadGridText(parted, path, shape);
        withTexts(emptiedParted);
        workbench::ReadGridTexts({{&emptiedParted, path, shape, true}});
        workbench::gridtext::setPartBytes(256 * 1024);
        if (workbench::gridTextBytes(parted) != first)
            fuzz::fail("a grid file read in parts differs from the same file read whole");
        if (workbench::gridTextBytes(emptiedParted) != workbench::gridTextBytes(emptiedWhole) ||
            emptiedParted.rowHeight(4) != emptiedWhole.rowHeight(4))
            fuzz::fail("a grid emptied and read in parts differs from the same read whole");
        const QString again = fuzz::writeScratch(QStringLiteral("g.srd"), first);
        platform::StringGrid back;
        back.setMultiLineCells(multiLine);
        try {
            workbench::ReadGridText(back, again);
        } catch (const platform::KontavoError&) {
            fuzz::fail("a written grid file does not read");
        }
        if (workbench::gridTextBytes(back) != first)
            fuzz::fail("a written grid file does not read back the same");
    }
    return 0;
}
