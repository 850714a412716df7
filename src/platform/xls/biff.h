#pragma once
// The workbook stream of an .xls file: BIFF8 written, BIFF8 and BIFF5/7 read.
//
// Written: one global part (code page UTF-16, fonts, number formats, cell formats, the colour
// palette when a font needs a colour outside Excel's default one, sheets, the picture store,
// shared strings), then each sheet (column widths, rows, cells, pictures, window, merged blocks).
// Strings longer than a record continue in CONTINUE records as the format demands.
//
// Read: the cells of every worksheet (shared and inline strings, numbers, RK and MULRK numbers,
// formula results, booleans and errors, blank cells with a format), merged blocks, fonts,
// alignment, number formats, column widths, row heights and pictures. Raises XlsError for
// anything it cannot read, and never reads outside the stream.
#include "platform/xls/workbook.h"

#include <QByteArray>

namespace platform::xls {

QByteArray writeWorkbookStream(const Workbook& workbook);

// The stream of a BIFF8 file ("Workbook") or a BIFF5/7 file ("Book"); the version is read from
// its first record.
Workbook readWorkbookStream(const QByteArray& stream);

} // namespace platform::xls
