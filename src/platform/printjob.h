#pragma once
// Print jobs: their titles, and printing into a file.
//
// The print dialog can send a job into a file instead of a printer. Such a file is written like
// every other file of the program, through SafeFile: the pages are painted into a PDF file beside
// the target, the result is checked, and only a whole file replaces the target (a link in its
// place is replaced, a pipe, a device or a folder refused, a full disk reported with the old file
// left as it was).
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace platform {

// The title a print queue shows (and a PDF printer makes its file name of): no-break spaces, tabs,
// line ends and other control characters become plain blanks, runs of blanks one, none at the ends.
QString plainJobTitle(const QString& title);

// True when the printer prints into a file rather than on a printer.
bool printsIntoFile(const QPrinter& printer);

// Prints through paint: on the printer, or, where the printer prints into a file, into a PDF file
// with the printer's title, resolution and paper, through SafeFile. paint gets the device to paint
// on (not painted on yet) and returns false when the job was stopped or could not be painted; then
// no file is written and an older one stays as it was, and false is returned. A file that cannot
// be written raises FileOpenError or InOutError.
bool printOrWriteFile(QPrinter& printer, const std::function<bool(QPagedPaintDevice&)>& paint);

} // namespace platform
