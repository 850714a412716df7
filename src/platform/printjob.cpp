#include "platform/printjob.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/safefile.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <sys/stat.h>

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

void guardPrintIntoFile(QPrintDialog& dialog)
{
    // The name of the file is in the dialog's line edit "filename", enabled only while a file is
    // chosen over a printer; its OK button runs the dialog's checks through the private slot
    // _q_checkFields(), which is put behind ours.
    QLineEdit* const fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    QDialogButtonBox* buttons = nullptr;
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        if (box->parent() == &dialog)
            buttons = box;
    if (!fileName || !buttons || !QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields())))
        return;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fileName] {
        const QString path = fileName->text();
        struct stat st;
        if (fileName->isEnabled() && !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
            !S_ISREG(st.st_mode)) {
            if (S_ISLNK(st.st_mode)) {
                if (MessageBox::confirm(
                        QStringLiteral("\"%1\" gibt es schon, als Verknüpfung. Soll sie durch die gedruckte Datei "
                                       "ersetzt werden? Die Datei, auf die sie zeigt, bleibt, wie sie ist.")
                            .arg(path)))
                    dialog.accept();
                return;
            }
            MessageBox::show(
                FileOpenError(path, S_ISDIR(st.st_mode)
                                        ? QStringLiteral("An ihrer Stelle steht ein Ordner.")
                                        : QStringLiteral("An ihrer Stelle steht keine gewöhnliche Datei, sondern ein "
                                                         "Gerät, eine Pipe oder ein Socket."))
                    .message());
            return;
        }
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
}

} // namespace platform
