#pragma once
// Print jobs and PDF exports of pages, shared by the previews and the main window's commands:
// every job is one call with its page sources, so that the printer and the PDF file get the pages
// the previews show.
#include "platform/pageoutput.h"

#include <QString>
#include <functional>

namespace platform {
class SaveDialog;
}

namespace preview {

// Prints the pages as one job. With no printer installed it says so and offers the PDF export
// (offerPdf runs on Yes). printerName: the printer to use; empty asks with the print dialog
// (preset to the default printer). A name that is not installed is reported and nothing printed.
// Returns true when the pages were printed.
bool printJob(const QString& jobName, const platform::PageSources& sources, const QString& printerName,
              const std::function<void()>& offerPdf);

// Asks for a PDF file name with the dialog (its title, filter and proposed name set by the caller)
// and writes the pages into it. False when the user cancelled or the export was cancelled.
bool exportPdf(platform::SaveDialog& dialog, const QString& title, const platform::PageSources& sources);

// "<caption> - <project>", joined by no-break spaces: the title above a grid's printed pages.
QString gridPrintTitle(const QString& caption, const QString& project);

} // namespace preview
