#pragma once
// The company data window `benutzer`: the user's own details, held only in the
// controls of this window and stored in "benutzer.ini" in the program folder.
#include "platform/form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QToolButton;

class Tbenutzer : public platform::Form {
    Q_OBJECT
public:
    explicit Tbenutzer(QWidget* parent = nullptr);

    // --- controls (read and written by other windows through `benutzer`) ---
    QFrame* Panel1;

    QLabel* lbl_eingabe;   // "Eingabe Benutzerdaten:"
    QLabel* lbl_bankdaten; // "Bankdaten:"
    QLabel* lbl_standard;  // "Standard-Daten:"

    QLineEdit* ben_name;
    QLineEdit* ben_adress;
    QComboBox* ben_cb_land;
    QLineEdit* ben_plz;
    QLineEdit* ben_ort;
    QLineEdit* ben_inh;
    QLineEdit* ben_steuer;
    QLineEdit* ben_handel;
    QLineEdit* ben_web;
    QLineEdit* ben_tel;
    QLineEdit* ben_fax;
    QLineEdit* ben_mobil;
    QLineEdit* ben_email;
    QLineEdit* ben_ust;
    QLineEdit* ben_inhkto;
    QLineEdit* ben_bank;
    QLineEdit* ben_blz;
    QLineEdit* ben_kto;
    QLineEdit* ben_skonto;
    QLineEdit* ben_mwst;
    QComboBox* ben_cb_waehrung;
    QComboBox* ben_cb_gruss;
    QComboBox* ben_cb_sachbearb;

    QLabel* lbl_name;
    QLabel* lbl_adress;
    QLabel* lbl_land;
    QLabel* lbl_plz;
    QLabel* lbl_ort;
    QLabel* lbl_inh;
    QLabel* lbl_steuer;
    QLabel* lbl_handel;
    QLabel* lbl_web;
    QLabel* lbl_tel;
    QLabel* lbl_fax;
    QLabel* lbl_mobil;
    QLabel* lbl_email;
    QLabel* lbl_ust;
    QLabel* lbl_inhkto;
    QLabel* lbl_bank;
    QLabel* lbl_blz;
    QLabel* lbl_kto;
    QLabel* lbl_skonto;
    QLabel* lbl_skonto_proz; // "%"
    QLabel* lbl_mwst;
    QLabel* lbl_mwst_proz;   // "%"
    QLabel* lbl_waehrung;
    QLabel* lbl_gruss;
    QLabel* lbl_sachbearb;

    QCheckBox* chk_tel;
    QCheckBox* chk_fax;
    QCheckBox* chk_mobil;
    QCheckBox* chk_email;
    QCheckBox* chk_inh;
    QCheckBox* chk_steuer;
    QCheckBox* chk_handel;
    QCheckBox* chk_web;
    QCheckBox* chk_inhkto;
    QCheckBox* chk_bank;
    QCheckBox* chk_blz;
    QCheckBox* chk_kto;
    QCheckBox* chk_skonto;
    QCheckBox* chk_mwst;
    QCheckBox* chk_ust;

    QPushButton* btn_ben_save;     // "Speichern"
    QPushButton* btn_ben_clo;      // "Schliessen"
    QToolButton* AdvRepeatButton4; // small close button at the top right
    QPushButton* btn_help_b;       // help, topic 10017

    // --- handlers ---
    void FormShow();            // reader 1: the whole file, on every show
    void btn_ben_saveClick();   // writes the 38 keys
    void btn_ben_cloClick();    // closes without writing
    void AdvRepeatButton4Click();
    void btn_help_bClick();
    void chk_bankClick();       // coupled bank switches
    void chk_blzClick();
    void chk_ktoClick();
    void ben_cb_landEnter(QComboBox* sender); // shared by the four combo boxes
    void ben_cb_landExit(QComboBox* sender);

protected:
    void showEvent(QShowEvent* event) override;
};

extern Tbenutzer* benutzer;

namespace workbench {

// Reads "benutzer.ini" at iniPath into the window: every key in the order of the tables, with the
// control's current contents as the default (a missing file, section or key leaves the control
// unchanged; a "Checkboxen" value that is not a whole number leaves the box unchanged). Without
// withStandardTexts the keys Standard/Waehrung, Standard/Gruss and Standard/Bearbeiter are left
// out (reader 2, `inidatei_laden`); with them it is readers 1 and 3.
void readCompanyData(Tbenutzer& w, const QString& iniPath, bool withStandardTexts);

// Writes the 38 keys in the order of the tables. A failed write throws platform::IniWriteError
// and ends the save at that key.
void writeCompanyData(const Tbenutzer& w, const QString& iniPath);

} // namespace workbench
