#pragma once
// The folder-and-file window of "Speichern": folder list, drive box and file list ("*.srd") to
// choose the folder, a name field holding the proposed name, "Speichern" to write the invoice file
// set and empty the main window, and "Abbrechen" to undo the save-kind choice.
#include "platform/form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DriveComboBox;
class FileListBox;
class FolderListBox;
}

class Tfsave_open : public platform::Form {
    Q_OBJECT
public:
    explicit Tfsave_open(QWidget* parent = nullptr);

    QLabel* lbl_path = nullptr;                     // the chosen folder
    platform::FolderListBox* edDirlist = nullptr;
    platform::DriveComboBox* eddrive_cb = nullptr;
    platform::FileListBox* edfilelist = nullptr;    // mask "*.srd"
    QLineEdit* ed_file = nullptr;
    QPushButton* btn_neuer_ordner = nullptr;        // "Neuer Ordner"
    QPushButton* btn_save = nullptr;                // "Speichern"
    QPushButton* btn_so_abr = nullptr;              // "Abbrechen"
    QLabel* lbl_vergleich = nullptr;                // hidden: the proposed name
    QLabel* lbl_az_alt = nullptr;                   // hidden: ed_az before the save-kind choice

    // What the save-kind choice changed in the main window, so that "Abbrechen" can undo it.
    struct Choice {
        bool progressPayment = false; // the choice was "Rechnung als Abschlagszahlung (AZ)"
        QString number;               // ed_az as the choice set it
        bool rowAdded1 = false;       // the choice appended a line to az_grid
        bool rowAdded2 = false;       // ... and to az_grid2
    };
    Choice choice;

    void FormShow();
    void edfilelistClick(int row);
    void edDirlistChange();
    void btn_saveClick();
    // Asks for a name, makes that folder in the chosen one and chooses it.
    void btn_neuer_ordnerClick();
    // The folder the window offers first: the loaded invoice's, else the one last used, else
    // fallback (the folder of the invoice opened last), else the home folder.
    void ordnerVorschlagen(const QString& fallback = QString());
    void btn_so_abrClick();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape (or any other way of closing the window without "Speichern") undoes the choice
    // like "Abbrechen".
    void reject() override;
};

extern Tfsave_open* fsave_open;
