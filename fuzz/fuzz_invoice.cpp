// The whole open of an invoice folder through the main window's "Öffnen": the input holds the
// eight files of a set, separated by two record separators (0x1E 0x1E): ".srd", ".sdd", ".spd",
// ".sad", ".szd", ".shd", ".sld" of "Haus" and the project file "Projekt.dat"; a part left out is a
// missing file. Any folder opens or stops with a message. An invoice that opened is written with
// "Datei überschreiben", opened again and written again: both writes are the same, byte for byte.
#include "fuzzsupport.h"

#include "platform/dialogs.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QAction>
#include <QDir>
#include <QLabel>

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

bool openInvoice(const QString& path)
{
    platform::MessageBox::clear();
    platform::FileDialog::clear();
    platform::FileDialog::scriptAnswer(path);
    kontavo->m_oeffnen->trigger();
    return !kontavo->lbl_dname->text().isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QDir scratch(fuzz::setUp());
    static bool windows = false;
    if (!windows) {
        workbench::createWindows();
        windows = true;
    }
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
    return 0;
}
