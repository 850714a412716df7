/*
 * Sends page sources to a printer or to a PDF file, each as one call with a progress task sized to
 * the total page count of the sources. printJob first makes sure a printer is installed and picks
 * one, either through the print dialog or by the name it was given, and only then prints.
 * exportPdf takes a save dialog already set up by the caller and writes the PDF only after a name
 * was chosen. Both return false on a cancel, and gridPrintTitle builds the title that their
 * callers pass in.
 */
#include "preview/druckauftrag.h"

#include "platform/dialogs.h"
#include "platform/printjob.h"
#include "platform/progress.h"
#include "shared/amounts.h"

#include <QPrinter>

namespace preview {

bool printJob(const QString& jobName, const platform::PageSources& sources, const QString& printerName,
              const std::function<void()>& offerPdf)
{
    if (platform::PrintDialog::printerNames().isEmpty()) {
        // With no printer installed, a question replaces printing. The function returns false even
        // after a PDF was saved, because nothing was printed.
        const bool pdf = platform::MessageBox::confirm(
            QStringLiteral("Es ist kein Drucker eingerichtet.\rMöchten Sie stattdessen eine PDF-Datei speichern?"));
        if (pdf && offerPdf)
            offerPdf();
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(platform::plainJobTitle(jobName));
    printer.setCreator(QStringLiteral("Kontavo"));
    QString printerToUse = printerName;
    if (printerToUse.isEmpty()) {
        platform::PrintDialog dialog;
        dialog.PrinterName = platform::PrintDialog::defaultPrinterName();
        // A cancelled print dialog returns before any progress is shown.
        if (!dialog.execute(printer))
            return false;
        printerToUse = dialog.PrinterName;
    } else if (!platform::PrintDialog::printerNames().contains(printerToUse)) {
        platform::MessageBox::show(QStringLiteral("Der Drucker \"%1\" ist nicht eingerichtet.").arg(printerToUse));
        return false;
    }
    platform::ProgressTask task(QStringLiteral("Seiten werden gedruckt …"), platform::pageTotal(sources));
    // The task's step result for each page count is handed back to printPages.
    return platform::printPages(printer, printerToUse, sources, [&](int done) { return task.step(done); });
}

bool exportPdf(platform::SaveDialog& dialog, const QString& title, const platform::PageSources& sources)
{
    if (!dialog.execute())
        return false;
    platform::ProgressTask task(QStringLiteral("PDF wird erstellt …"), platform::pageTotal(sources));
    return platform::writePagesPdf(dialog.FileName, title, sources, [&](int done) { return task.step(done); });
}

QString gridPrintTitle(const QString& caption, const QString& project)
{
    // For example, caption "Aufmaß" and project "Bau 7" give "Aufmaß - Bau 7". The no-break spaces
    // keep the dash on the same line as both words.
    return caption + shared::kNoBreakSpace + QLatin1Char('-') + shared::kNoBreakSpace + project;
}

} // namespace preview
