#pragma once
// Saving and opening invoices through the windows, as a user does: the save-kind window, the
// folder-and-file window and the open dialog; and the bytes of the files they leave.
#include "platform/dialogs.h"
#include "platform/folderlist.h"
#include "workbench/r_rech.h"
#include "workbench/saveopen.h"
#include "workbench/sp_meld.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <map>

namespace {

struct Windows : testsupport::ProgramWindows {
    // A folder for invoice files, apart from the program folder.
    QString invoices() const
    {
        const QString path = folder.file("Rechnungen");
        QDir().mkpath(path);
        return path;
    }
};

enum class Kind { Plain, Progress };

struct SaveRun {
    bool shown = false;      // the folder-and-file window was shown
    QString proposed;        // ed_file when it was shown
    bool stayedOpen = false; // "Speichern" left it open (a failed save)
};

// "Speichern" with the save-kind button of kind; `act` then works the folder-and-file window.
// A window that `act` leaves open is closed with "Abbrechen".
inline SaveRun runSave(Kind kind, const std::function<void(SaveRun&)>& act)
{
    SaveRun run;
    testsupport::onNextModal([&](QWidget* kindWindow) {
        if (kindWindow != sp_fenster) {
            kindWindow->close();
            return;
        }
        testsupport::onNextModal([&](QWidget* fileWindow) {
            if (fileWindow != fsave_open) {
                fileWindow->close();
                return;
            }
            run.shown = true;
            run.proposed = fsave_open->ed_file->text();
            act(run);
            if (fsave_open->isVisible())
                fsave_open->btn_so_abr->click();
        });
        (kind == Kind::Progress ? sp_fenster->btn_sp_az : sp_fenster->btn_sp_rech)->click();
        if (sp_fenster->isVisible())
            sp_fenster->close();
    });
    kontavo->m_speichern->trigger();
    return run;
}

// Saves into folder under the proposed name (or name); whileOpen runs when the save failed.
inline SaveRun saveAs(Kind kind, const QString& folder, const QString& name = {},
               const std::function<void()>& whileOpen = {})
{
    return runSave(kind, [&](SaveRun& run) {
        fsave_open->edDirlist->setDirectory(folder);
        if (!name.isEmpty())
            fsave_open->ed_file->setText(name);
        fsave_open->btn_save->click();
        run.stayedOpen = fsave_open->isVisible();
        if (run.stayedOpen && whileOpen)
            whileOpen();
    });
}

inline void openFile(const QString& path)
{
    platform::FileDialog::scriptAnswer(path);
    kontavo->m_oeffnen->trigger();
}

inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry of a folder (hidden ones too) with the bytes of the files.
inline std::map<QString, QByteArray> folderContents(const QString& folder)
{
    std::map<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        contents[info.fileName()] = info.isDir()    ? QByteArray("<dir>")
                                    : info.isFile() ? bytesOf(info.filePath())
                                                    : QByteArray("<special>"); // a pipe is not read
    return contents;
}


} // namespace
