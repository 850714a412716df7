#pragma once
// Pages of one or more page sources, one after another, onto paper: a PDF file or a printer. Each
// page gets the paper of its source (portrait, or landscape where the page is wider than high) and
// is painted at the device's resolution from the paper's corner, without margins of the device's
// own, so that millimetres on the page are millimetres on paper.
#include "platform/pagesource.h"

#include <QString>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace platform {

using PageSources = std::vector<const PageSource*>;

int pageTotal(const PageSources& sources);

// Called after each page with the number of pages done; returning false stops the output.
using PageStep = std::function<bool(int done)>;

// Paints every page onto a paged device that is not painted on yet. False when the device cannot
// be painted on or step stopped the output; when step stops it, stopped runs before the painter
// ends.
bool paintPages(QPagedPaintDevice& device, const PageSources& sources, const PageStep& step = {},
                const std::function<void()>& stopped = {});

// Writes the pages as one PDF file (title in the document information) through SafeFile: a file
// that cannot be written raises FileOpenError or InOutError, and a cancel (step returning false)
// returns false; neither leaves a file under the name or touches an older one.
bool writePagesPdf(const QString& fileName, const QString& title, const PageSources& sources,
                   const PageStep& step = {});

// Prints the pages as one job: into the printer's PDF output file when it has one (a PDF export
// like any other), else on the named printer, with the printer's other settings (copies, document
// name). A printer that cannot be painted on raises KontavoError with a German message; false when
// step stopped the job, in which case nothing reaches the printer: the pages are laid out once
// before they are painted onto the printer. step counts up to the number of pages once over both:
// the first half of the count while the pages are laid out, the second half while they are painted
// onto the printer, where its result is ignored (a job on its way cannot be taken back). In
// scripted mode (tests) a job for a printer is only recorded (PrintDialog::printed()).
bool printPages(QPrinter& printer, const QString& printerName, const PageSources& sources, const PageStep& step = {});

} // namespace platform
