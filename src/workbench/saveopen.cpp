/*
 * Runs the save window. The drive box, folder list and file list choose a folder, and the name
 * field starts with the name proposed by sp_fenster. "Speichern" checks the invoice fields, asks
 * before replacing a file set of another invoice, writes through kontavo, empties the main window,
 * remembers the folder and closes. "Abbrechen", Escape and every other close undo the
 * progress-payment part of the save-kind choice through btn_so_abrClick. The choice member is
 * shared with the save-kind step and is reset after a save or a cancel, so a later close cannot
 * undo a finished save.
 */
#include "workbench/saveopen.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/filenames.h"
#include "platform/folderlist.h"
#include "platform/handler.h"
#include "platform/stringgrid.h"
#include "workbench/azstand.h"
#include "workbench/r_rech.h"
#include "workbench/sp_meld.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Null until the window is created.
Tfsave_open* fsave_open = nullptr;

namespace {
// Shown after each successful save, just before the window closes.
const QString kNextAzHint =
    QStringLiteral("Um die nächtse AZ zu erstellen \rmüssen Sie die letzte AZ neuladen.");
// Removed from clicked file names and added back to the name in the replace question.
const QString kSrdExtension = QStringLiteral(".srd");
// %1 is the shown file name with its extension, and %2 the shown folder.
const QString kReplaceQuestion = QStringLiteral(
    "Die Rechnung \"%1\" im Ordner \"%2\" ist bereits gespeichert.\r"
    "Wollen Sie sie durch diese Rechnung ersetzen ?");
} // namespace

Tfsave_open::Tfsave_open(QWidget* parent)
    : platform::Form(QStringLiteral("fsave_open"), QStringLiteral("Speichern"), parent)
{
    // No frame, with a fixed client area of 428 by 322.
    setBorderless(true);
    setClientSize(428, 322);

    auto* layout = new QVBoxLayout(this);
    lbl_path = new QLabel(this);
    lbl_path->setObjectName(QStringLiteral("lbl_path"));
    lbl_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lbl_path);

    auto* lists = new QGridLayout;
    edDirlist = new platform::FolderListBox(this);
    edDirlist->setObjectName(QStringLiteral("edDirlist"));
    eddrive_cb = new platform::DriveComboBox(this);
    eddrive_cb->setObjectName(QStringLiteral("eddrive_cb"));
    edfilelist = new platform::FileListBox(this);
    edfilelist->setObjectName(QStringLiteral("edfilelist"));
    edfilelist->setMask(QStringLiteral("*.srd"));
    edfilelist->setColumns(3);
    lists->addWidget(edDirlist, 0, 0);
    lists->addWidget(eddrive_cb, 1, 0);
    lists->addWidget(edfilelist, 0, 1, 2, 1);
    lists->setColumnStretch(0, 2);
    // The folder side and the file side share the width 2 to 3.
    lists->setColumnStretch(1, 3);
    layout->addLayout(lists, 1);

    ed_file = new QLineEdit(this);
    ed_file->setObjectName(QStringLiteral("ed_file"));
    layout->addWidget(ed_file);

    auto* buttons = new QHBoxLayout;
    btn_neuer_ordner = new QPushButton(QStringLiteral("Neuer Ordner"), this);
    btn_neuer_ordner->setObjectName(QStringLiteral("btn_neuer_ordner"));
    // Never becomes the Enter button when it has focus; FormShow makes btn_save the default.
    btn_neuer_ordner->setAutoDefault(false);
    buttons->addWidget(btn_neuer_ordner);
    btn_save = new QPushButton(QStringLiteral("Speichern"), this);
    btn_save->setObjectName(QStringLiteral("btn_save"));
    btn_so_abr = new QPushButton(QStringLiteral("Abbrechen"), this);
    btn_so_abr->setObjectName(QStringLiteral("btn_so_abr"));
    buttons->addStretch(1);
    buttons->addWidget(btn_save);
    buttons->addWidget(btn_so_abr);
    layout->addLayout(buttons);

    lbl_vergleich = new QLabel(this);
    lbl_vergleich->setObjectName(QStringLiteral("lbl_vergleich"));
    // The proposed name is kept in a hidden label.
    lbl_vergleich->hide();
    lbl_az_alt = new QLabel(this);
    lbl_az_alt->setObjectName(QStringLiteral("lbl_az_alt"));
    // Likewise hidden, holding ed_az as it was before the save-kind choice.
    lbl_az_alt->hide();

    // The drive box drives the folder list, the folder list the path label and the file list.
    edDirlist->setDirLabel(lbl_path);
    edDirlist->setFileList(edfilelist);
    eddrive_cb->setFolderList(edDirlist);

    platform::connectHandler(edDirlist, &platform::FolderListBox::directoryChanged, this,
                             &Tfsave_open::edDirlistChange);
    platform::connectHandler(edfilelist, &platform::FileListBox::fileClicked, this, &Tfsave_open::edfilelistClick);
    platform::connectHandler(btn_save, &QPushButton::clicked, this, &Tfsave_open::btn_saveClick);
    platform::connectHandler(btn_neuer_ordner, &QPushButton::clicked, this, &Tfsave_open::btn_neuer_ordnerClick);
    platform::connectHandler(btn_so_abr, &QPushButton::clicked, this, &Tfsave_open::btn_so_abrClick);
}

void Tfsave_open::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // FormShow runs through platform::runHandler after the base show handling.
    platform::runHandler([this] { FormShow(); });
}

void Tfsave_open::FormShow()
{
    // Rereading the lists shows files and folders changed since the window was last open.
    edDirlist->reread();
    edfilelist->reread();
    ed_file->setText(sp_fenster->lbl_ed_file->text());
    // Whichever save was chosen, the name is ready to be changed and Enter saves.
    btn_save->setDefault(true);
    ed_file->setFocus();
    ed_file->selectAll();
}

void Tfsave_open::edfilelistClick(int row)
{
    // A row without a file name leaves both the name and ed_az unchanged.
    QString name = edfilelist->fileNameAt(row);
    if (name.isEmpty())
        return;
    // The extension is matched case-insensitively, so "Kunde.SRD" becomes "Kunde".
    if (name.endsWith(kSrdExtension, Qt::CaseInsensitive))
        name.chop(kSrdExtension.size());
    ed_file->setText(name);
    // A save under another name than the proposed one keeps the number from before the choice;
    // going back to the proposed name takes the chosen number again.
    kontavo->ed_az->setText(name == lbl_vergleich->text() ? choice.number : lbl_az_alt->text());
}

void Tfsave_open::edDirlistChange()
{
    ed_file->setText(lbl_vergleich->text());
    // A folder change while hidden, such as one from ordnerVorschlagen before showing, resets the
    // name but leaves ed_az alone.
    if (isVisible())
        kontavo->ed_az->setText(choice.number);
}

void Tfsave_open::btn_saveClick()
{
    Tkontavo& w = *kontavo;
    const QString name = ed_file->text();
    // A field that cannot be stored is named before anything is asked.
    w.rechnungsfelder_pruefen();
    // An invoice saved before under this name is replaced only when the user says so; the one
    // loaded in the window is its own to replace. "Nein" keeps the window open for another name.
    if (!name.isEmpty() && !lbl_path->text().isEmpty()) {
        // The path is joined without the extension; existingSetFile is empty when no saved set
        // matches it.
        const QString base = platform::joinPath(lbl_path->text(), name);
        const QString existing = workbench::existingSetFile(base);
        // With an empty name or no chosen folder, nothing is asked and the save goes ahead
        // directly.
        if (!existing.isEmpty() && !workbench::sameFileSet(base, w.lbl_dname->text()) &&
            !platform::MessageBox::confirm(kReplaceQuestion.arg(platform::shownName(name + kSrdExtension),
                                                                   platform::shownName(lbl_path->text())),
                                          QString(), true))
            return;
    }
    // Writes everything or raises before the main window changes; the window then stays open.
    w.rechnung_speichern(lbl_path->text(), name);
    // Reset before the main window is emptied, so closing the window afterwards undoes nothing.
    choice = Choice{};
    w.rechnung_leeren();
    w.alsGespeichertMerken();
    w.gespeichertAnzeigen(platform::joinPath(lbl_path->text(), name));
    // The next file dialog starts in this folder, which ordnerVorschlagen tries second.
    platform::FileDialog::setLastFolder(lbl_path->text());
    platform::MessageBox::show(kNextAzHint);
    accept();
}

void Tfsave_open::ordnerVorschlagen(const QString& fallback)
{
    QString folder = kontavo->lbl_pfad->text();
    // The folder is replaced by each next candidate while it is empty or not an existing folder.
    // If lbl_pfad is empty and the last folder still exists, the last folder stays; if the last
    // folder is gone, fallback is tried; home is the final candidate.
    for (const QString& next : {platform::FileDialog::lastFolder(), fallback, QDir::homePath()})
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = next;
    // When every candidate is empty, the folder list keeps its current folder.
    if (!folder.isEmpty())
        edDirlist->setDirectory(folder);
}

void Tfsave_open::btn_neuer_ordnerClick()
{
    platform::TextDialog dialog;
    dialog.Caption = QStringLiteral("Neuer Ordner");
    dialog.Prompt = QStringLiteral("Name des neuen Ordners in \"%1\":").arg(platform::shownName(edDirlist->directory()));
    dialog.SingleLine = true;
    // Cancelling, or entering a name that is blank after trimming, does nothing.
    if (!dialog.execute() || dialog.Text.trimmed().isEmpty())
        return;
    const QString name = dialog.Text.trimmed();
    const QString problem = platform::fileNameProblem(name, QString());
    if (!problem.isEmpty())
        throw platform::KontavoError(QStringLiteral("Der Ordnername \"%1\" %2").arg(platform::shownName(name), problem));
    const QString folder = platform::joinPath(edDirlist->directory(), name);
    // A folder that already exists is simply chosen; an error is raised only when it is missing
    // and cannot be made.
    if (!QFileInfo(folder).isDir() && !QDir(edDirlist->directory()).mkdir(name))
        throw platform::KontavoError(QStringLiteral("Der Ordner \"%1\" konnte nicht angelegt werden.").arg(platform::shownName(folder)));
    edDirlist->setDirectory(folder);
}

void Tfsave_open::btn_so_abrClick()
{
    // Only a progress-payment choice changed the main window, so only that case has anything to
    // restore.
    if (choice.progressPayment) {
        Tkontavo& w = *kontavo;
        const QString before = lbl_az_alt->text();
        w.ed_az->setText(before);
        w.lbl_sperre->setText(before);
        // Only the lines the choice appended go; a choice that appended none removes nothing.
        if (choice.rowAdded1 && w.az_grid->rowCount() >= 3)
            w.DelRow(w.az_grid->rowCount() - 2, w.az_grid);
        if (choice.rowAdded2 && w.az_grid2->rowCount() >= 3)
            w.DelRow(w.az_grid2->rowCount() - 2, w.az_grid2);
        // Sums are recomputed after the lines are removed, so they no longer count them.
        w.updatesumme1();
        w.updatesumme2();
    }
    choice = Choice{};
    // Calls the base reject directly, because the override would run this function again.
    Form::reject();
}

void Tfsave_open::reject()
{
    // Every way of closing without saving runs the same undo as "Abbrechen".
    platform::runHandler([this] { btn_so_abrClick(); });
}
