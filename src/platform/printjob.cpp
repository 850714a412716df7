/*
 * Turns job titles into plain one-line text and sends a job either to the printer or, when an
 * output file name is set, into a PDF written through SafeFile.
 */
#include "platform/printjob.h"

#include "platform/errors.h"
#include "platform/safefile.h"

#include <QPdfWriter>
#include <QPrinter>

namespace platform {

QString plainJobTitle(const QString& title)
{
    QString plain;
    plain.reserve(title.size());
    for (const QChar c : title)
        plain += (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                     ? QLatin1Char(' ')
                     : c;
    return plain.simplified();
}

bool printsIntoFile(const QPrinter& printer) { return !printer.outputFileName().isEmpty(); }

bool printOrWriteFile(QPrinter& printer, const std::function<bool(QPagedPaintDevice&)>& paint)
{
    if (!printsIntoFile(printer))
        return paint(printer);
    const QString target = printer.outputFileName();
    SafeFile file(target);
    bool whole = false;
    {
        QPdfWriter writer(file.device());
        writer.setResolution(printer.resolution());
        writer.setCreator(printer.creator());
        writer.setTitle(printer.docName());
        writer.setPageLayout(printer.pageLayout());
        whole = paint(writer);
    }
    if (!whole) {
        file.finish(); // a write that failed (a full disk) is reported as such, not as a cancel
        file.discard();
        return false;
    }
    file.commit();
    return true;
}

} // namespace platform
