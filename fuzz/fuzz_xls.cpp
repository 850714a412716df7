// The .xls reader ("Excel-Datei öffnen"): any bytes read as a workbook or are refused with a
// reason. A workbook that reads gives a text for every cell, and written by our own writer it reads
// back with the same sheets, the same non-blank cells (texts, numbers bit for bit) and the same
// number of pictures. The workbook view takes every workbook read, pictures decoded, or refuses it
// with a reason, and paints its first sheet.
#include "fuzzsupport.h"

#include "platform/workbookview.h"
#include "platform/xls/cellformat.h"
#include "platform/xls/xlserror.h"
#include "platform/xls/xlsfile.h"

#include <QImage>
#include <QPainter>
#include <cstring>

using namespace platform::xls;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    Workbook wb;
    try {
        wb = parseWorkbookFile(fuzz::bytes(data, size));
    } catch (const XlsError&) {
        return 0;
    }
    for (const Sheet& sheet : wb.sheets)
        for (const Cell& c : sheet.cells) {
            if (c.format < 0 || size_t(c.format) >= wb.formats.size())
                fuzz::fail("a cell names a format that does not exist");
            (void)displayText(c, wb.formats[size_t(c.format)], wb.date1904);
        }

    {
        platform::WorkbookView view;
        view.resize(400, 300);
        try {
            view.setWorkbook(wb);
            QImage shown(view.size(), QImage::Format_RGB32);
            view.render(&shown);
        } catch (const XlsError&) {
        }
    }

    Workbook back;
    try {
        back = parseWorkbookFile(workbookFileBytes(wb));
    } catch (const XlsError&) {
        fuzz::fail("our own file is refused");
    }
    if (back.sheets.size() != wb.sheets.size())
        fuzz::fail("the written workbook has other sheets");
    for (size_t s = 0; s < wb.sheets.size(); ++s) {
        size_t cells = 0, cellsBack = 0;
        for (const Cell& c : wb.sheets[s].cells) {
            if (c.kind == Cell::Kind::Blank)
                continue;
            ++cells;
            const Cell* d = back.sheets[s].find(c.row, c.col);
            if (!d || d->kind != c.kind)
                fuzz::fail("a cell is lost or changed its kind");
            if (c.kind == Cell::Kind::Text && d->text != c.text.left(32767))
                fuzz::fail("a text changed");
            if (c.kind == Cell::Kind::Number && std::memcmp(&c.number, &d->number, sizeof(double)) != 0)
                fuzz::fail("a number changed");
        }
        for (const Cell& c : back.sheets[s].cells)
            cellsBack += c.kind != Cell::Kind::Blank;
        if (cells != cellsBack)
            fuzz::fail("the written sheet has other cells");
        if (wb.sheets[s].pictures.size() != back.sheets[s].pictures.size())
            fuzz::fail("the written sheet has other pictures");
    }
    return 0;
}
