// The whole open of an invoice folder through the main window's "Öffnen": the input holds the
// eight files of a set, separated by two record separators (0x1E 0x1E): ".srd", ".sdd", ".spd",
// ".sad", ".szd", ".shd", ".sld" of "Haus" and the project file "Projekt.dat"; a part left out is a
// missing file. Any folder opens or stops with a message. An invoice that opened is written with
// "Datei überschreiben", opened again and written again: both writes are the same, byte for byte.
// Nor does the project's progress-payment counter change the invoice: opened beside a counter of 0
// and beside the highest one, and written, it is still the same. Each input starts on windows
// made afresh, as at the program's start, so that nothing of an earlier input is taken for it.
#include "fuzzsupport.h"

#include "platform/dialogs.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

const char* const kNames[] = {"Haus.srd", "Haus.sdd", "Haus.spd", "Haus.sad",
                              "Haus.szd", "Haus.shd", "Haus.sld", "Projekt.dat"};

QByteArray setBytes(const QDir& folder)
{
    QByteArray all;
    for (int i = 0; i < 7; ++i) {
        QFile f(folder.filePath(QLatin1String(kNames[i])));
        all += f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        all += "\x1e\x1e";
    }
    return all;
}

// Whether the open of path loaded it: a refused open leaves the window as it was.
bool openInvoice(const QString& path)
{
    platform::MessageBox::clear();
    platform::FileDialog::clear();
    platform::FileDialog::scriptAnswer(path);
    kontavo->m_oeffnen->trigger();
    return kontavo->lbl_dname->text() + QStringLiteral(".srd") == path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QDir scratch(fuzz::setUp());
    static bool windows = false;
    if (windows)
        workbench::destroyWindows();
    workbench::createWindows();
    windows = true;
    QDir folder(scratch.filePath(QStringLiteral("rechnung")));
    folder.removeRecursively();
    scratch.mkpath(QStringLiteral("rechnung"));
    const QByteArray input = fuzz::bytes(data, size);
    QList<QByteArray> files;
    for (qsizetype from = 0;;) {
        const qsizetype at = input.indexOf("\x1e\x1e", from);
        files << input.mid(from, at < 0 ? -1 : at - from);
        if (at < 0)
            break;
        from = at + 2;
    }
    for (int i = 0; i < 8 && i < files.size(); ++i) {
        QFile f(folder.filePath(QLatin1String(kNames[i])));
        if (f.open(QIODevice::WriteOnly))
            f.write(files.at(i));
    }

    const QString srd = folder.filePath(QStringLiteral("Haus.srd"));
    if (!openInvoice(srd))
        return 0;
    kontavo->m_ueberschreiben->trigger();
    const QByteArray first = setBytes(folder);
    if (!openInvoice(srd))
        fuzz::fail("an invoice written by the program does not open");
    kontavo->m_ueberschreiben->trigger();
    if (setBytes(folder) != first)
        fuzz::fail("an invoice opened and written twice gives different files");

    QFile counter(folder.filePath(kontavo->ed_projekt->text() + QStringLiteral(".dat")));
    for (const char* count : {"0\r\n", "2147483647\r\n"}) {
        if (!counter.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0; // a project name the harness cannot write a file of
        counter.write(count);
        counter.close();
        if (!openInvoice(srd))
            fuzz::fail("an invoice written by the program does not open beside another progress-payment counter");
        kontavo->m_ueberschreiben->trigger();
        if (setBytes(folder) != first)
            fuzz::fail("the project's progress-payment counter changes an invoice opened and written");
    }
    return 0;
}
