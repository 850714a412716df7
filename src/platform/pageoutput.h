#pragma once
// Pages of one or more page sources, one after another, onto paper: a PDF file or a printer. Each
// page gets the paper of its source (portrait, or landscape where the page is wider than high) and
// is painted at the device's full resolution from its top-left corner, without margins of the
// device's own.
#include "platform/pagesource.h"

#include <QString>
#include <functional>
#include <vector>

class QPagedPaintDevice;

namespace platform {

using PageSources = std::vector<const PageSource*>;

int pageTotal(const PageSources& sources);

// Called after each page with the number of pages done; returning false stops the output.
using PageStep = std::function<bool(int done)>;

// Paints every page onto an open paged device at dotsPerMm device units per millimetre, starting
// a new page of the right layout for each page after the first. The first page's layout must be
// set before the painter was begun (see firstPageLayout). False when step stopped it.
bool paintPages(QPagedPaintDevice& device, QPainter& painter, double dotsPerMm, const PageSources& sources,
                const PageStep& step = {});

// Writes the pages as one PDF file (title in the document information). The file is written beside
// its target and put in place only when it is complete: a file that cannot be written raises
// FileOpenError or InOutError, and a cancel (step returning false) returns false; neither leaves a
// file under the name or touches an older one.
bool writePagesPdf(const QString& fileName, const QString& title, const PageSources& sources,
                   const PageStep& step = {});

// Prints the pages as one job on the printer with this name (as the print system lists it), or into
// outputFile as PDF when it is not empty. copies >= 1. False when cancelled; a printer that cannot
// be opened raises KontavoError with a German message.
bool printPages(const QString& printerName, const QString& outputFile, int copies, const QString& jobName,
                const PageSources& sources, const PageStep& step = {});

} // namespace platform
