#include "preview/druckauftrag.h"

#include "platform/dialogs.h"
#include "shared/amounts.h"

namespace preview {

namespace {

bool printerInstalled(const QString& name) { return platform::PrintDialog::printerNames().contains(name); }

} // namespace

bool printJob(const QString& jobName, const platform::PageSources& sources, const QString& printerName,
              const std::function<void()>& offerPdf)
{
    if (platform::PrintDialog::printerNames().isEmpty()) {
        const bool pdf = platform::MessageBox::confirm(
            QStringLiteral("Es ist kein Drucker eingerichtet.\rMöchten Sie stattdessen eine PDF-Datei speichern?"));
        if (pdf && offerPdf)
            offerPdf();
        return false;
    }
    QString printer = printerName;
    QString outputFile;
    int copies = 1;
    if (printer.isEmpty()) {
        platform::PrintDialog dialog;
        dialog.Title = QStringLiteral("Drucken");
        dialog.PrinterName = platform::PrintDialog::defaultPrinterName();
        if (!dialog.execute())
            return false;
        printer = dialog.PrinterName;
        outputFile = dialog.OutputFileName;
        copies = dialog.Copies;
    } else if (!printerInstalled(printer)) {
        platform::MessageBox::show(QStringLiteral("Der Drucker \"%1\" ist nicht eingerichtet.").arg(printer));
        return false;
    }
    return platform::printPages(printer, outputFile, copies, jobName, sources);
}

bool exportPdf(platform::SaveDialog& dialog, const QString& title, const platform::PageSources& sources)
{
    if (!dialog.execute())
        return false;
    return platform::writePagesPdf(dialog.FileName, title, sources);
}

QString gridPrintTitle(const QString& caption, const QString& project)
{
    return caption + shared::kNoBreakSpace + QLatin1Char('-') + shared::kNoBreakSpace + project;
}

} // namespace preview
