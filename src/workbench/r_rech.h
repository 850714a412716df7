#pragma once
// The main window: the invoice being written, on four tab pages. The class is spread over several
// files of this unit: r_rech.cpp (the shell: tool bar, menu, status bar, start and close),
// r_rech_menu.cpp (menu commands) and one file per tab page.
#include "platform/dialogs.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace platform {
class CheckBox;
class ComboBox;
class DatePicker;
class FloatEdit;
class StatusBar;
class StringGrid;
}

class Tkontavo : public QMainWindow {
    Q_OBJECT
public:
    explicit Tkontavo(QWidget* parent = nullptr);

    // --- shell ---
    QWidget* AdvPanel4 = nullptr;        // tool bar
    QToolButton* symbtn_beenden = nullptr;
    QToolButton* symbtn_open = nullptr;
    QToolButton* symbtn_new = nullptr;
    QToolButton* symbtn_del = nullptr;
    QToolButton* symbtn_print = nullptr;
    QToolButton* symbtn_user = nullptr;
    QToolButton* symbtn_help = nullptr;
    QToolButton* symbtn_pdf = nullptr;
    QToolButton* symbtn_excel = nullptr;
    QToolButton* symbtn_save = nullptr;
    QLabel* lbl_sperre = nullptr;        // hidden: the progress-payment lock

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet2 = nullptr;        // "Rechnung"
    QWidget* TabSheet3 = nullptr;        // "Rechnungsdaten"
    QWidget* TabSheet4 = nullptr;        // "LV Positionen"
    QWidget* TabSheet1 = nullptr;        // "Aufmass"

    platform::StatusBar* StatusBar1 = nullptr;

    QLabel* lbl_pfad = nullptr;          // hidden: folder of the loaded invoice file set
    QLabel* lbl_dname = nullptr;         // hidden: its base name

    QPushButton* btn_help_r = nullptr;
    QPushButton* btn_help_rd = nullptr;
    QPushButton* btn_help_lv = nullptr;
    QPushButton* btn_help_a = nullptr;

    platform::OpenDialog OpenDialog1;
    platform::SaveDialog SaveDialog1;
    platform::SaveDialog SaveDialog2;
    platform::OpenDialog OpenDialog2;
    platform::SaveDialog SaveDialog3;

    // --- main menu ---
    QMenu* m_datei = nullptr;
    QAction* m_oeffnen = nullptr;
    QAction* m_speichern = nullptr;
    QAction* m_ueberschreiben = nullptr;
    QAction* m_loeschen = nullptr;
    QAction* m_neu = nullptr;
    QAction* m_beenden = nullptr;
    QAction* m_schlussrechnung = nullptr;
    QAction* m_briefverkehr = nullptr;
    QAction* m_kundenliste = nullptr;
    QAction* m_aufmass_vorschau = nullptr;
    QAction* m_aufmass_drucken = nullptr;
    QAction* m_lv_vorschau = nullptr;
    QAction* m_lv_drucken = nullptr;
    QAction* m_rechnung_vorschau = nullptr;
    QAction* m_rechnung_drucken = nullptr;
    QAction* m_alles_drucken = nullptr;
    QAction* m_benutzer = nullptr;
    QAction* m_logo_einstellen = nullptr;
    QAction* m_logo_laden = nullptr;
    QAction* m_rechnungstext = nullptr;
    QAction* m_pdf_rechnung = nullptr;
    QAction* m_pdf_rechnung_lv = nullptr;
    QAction* m_pdf_lv = nullptr;
    QAction* m_pdf_aufmass = nullptr;
    QAction* m_excel_rechnung = nullptr;
    QAction* m_excel_lv = nullptr;
    QAction* m_excel_aufmass = nullptr;
    QAction* m_excel_komplett = nullptr;
    QAction* m_excel_oeffnen = nullptr;
    QAction* m_pdf_oeffnen = nullptr;
    QAction* m_editor = nullptr;
    QAction* m_hilfe = nullptr;
    QAction* m_info = nullptr;

    // Start-up sequence and its company-data readers.
    void FormShow();
    void inidatei_laden();
    void benutzerlesen();

    // Tab pages.
    void PageControl1Change();
    void TabSheet2Show();
    void TabSheet3Show();
    void TabSheet1Show();

    // Menu commands.
    void m_beendenClick();
    void m_schlussrechnungClick();
    void m_briefverkehrClick();
    void m_kundenlisteClick();
    void m_aufmass_vorschauClick();
    void m_lv_vorschauClick();
    void m_rechnung_vorschauClick();
    void m_benutzerClick();
    void m_logo_einstellenClick();
    void m_logo_ladenClick();
    void m_rechnungstextClick();
    void m_excel_rechnungClick();
    void m_excel_oeffnenClick();
    void m_editorClick();
    void m_hilfeClick();
    void m_infoClick();

    // --- page "Rechnung": line items (r_rech_rechnung.cpp) ---
    platform::StringGrid* asg1_grid = nullptr;
    QLineEdit* ed_pos = nullptr;
    QLineEdit* ed_artikel = nullptr;
    platform::FloatEdit* ed_anzahl = nullptr;
    platform::ComboBox* cb_einh = nullptr;
    platform::FloatEdit* ed_epreis = nullptr;
    platform::FloatEdit* ed_gpreis = nullptr;
    QPushButton* btn_eintrag = nullptr;
    QPushButton* btn_eintrag_bearb = nullptr;
    QPushButton* btn_eintrag_save = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // Row operations used on every grid of the window.
    void EinRow(platform::StringGrid* grid, int n);
    void DelRow(int index, platform::StringGrid* grid);
    void hinzuRow(int index, platform::StringGrid* grid);

    void rechnung_rech1();
    void updatesumme();
    void farbewechseln1();

    // --- page "Rechnungsdaten": invoice data, totals (r_rech_rechnungsdaten.cpp) ---
    QLineEdit* ed_projekt = nullptr;
    QLineEdit* ed_rechnr = nullptr;
    platform::DatePicker* ed_rechdatum = nullptr;
    platform::DatePicker* ed_leistungzeit1 = nullptr;
    platform::DatePicker* ed_leistungzeit2 = nullptr;
    platform::CheckBox* chk_zeitraum = nullptr;
    platform::FloatEdit* ed_netto = nullptr;
    platform::ComboBox* sk_pro = nullptr;
    platform::CheckBox* chk_skonto = nullptr;
    platform::FloatEdit* ed_skonto = nullptr;
    platform::ComboBox* mw_pro = nullptr;
    platform::CheckBox* chk_mwst = nullptr;
    platform::FloatEdit* ed_mwst = nullptr;
    platform::FloatEdit* ed_brutto = nullptr;
    platform::FloatEdit* ed_zwsumme = nullptr;
    platform::FloatEdit* ed_endsumme = nullptr;
    platform::FloatEdit* ed_endsumme2 = nullptr;
    QPushButton* btn_neurechnen = nullptr;

    // Customer block with its print switches.
    QLineEdit* ed_knr_rech = nullptr;
    QLineEdit* ed_firma1_rech = nullptr;
    QLineEdit* ed_firma2_rech = nullptr;
    QLineEdit* ed_adress_rech = nullptr;
    QLineEdit* ed_adress2_rech = nullptr;
    platform::ComboBox* cb_land_rech = nullptr;
    QLineEdit* ed_plz_rech = nullptr;
    QLineEdit* ed_ort_rech = nullptr;
    platform::CheckBox* chk_knr = nullptr;
    platform::CheckBox* chk_firma = nullptr;
    platform::CheckBox* chk_firma2 = nullptr;
    platform::CheckBox* chk_adr1 = nullptr;
    platform::CheckBox* chk_adr2 = nullptr;
    platform::CheckBox* chk_land = nullptr;
    platform::CheckBox* chk_plz = nullptr;
    platform::CheckBox* chk_ort = nullptr;

    void btn_neurechnenClick();
    void Checkbox_benutzer();

    // Progress payments (r_rech_az.cpp).
    QLineEdit* ed_az = nullptr;
    QLineEdit* ed_aznr = nullptr;
    platform::FloatEdit* ed_azgesamt = nullptr;
    platform::FloatEdit* ed_azgesamt2 = nullptr;
    platform::StringGrid* az_grid = nullptr;
    platform::StringGrid* az_grid2 = nullptr;
    QLineEdit* ed_azsumme = nullptr;
    platform::FloatEdit* ed_azsumme2 = nullptr;
    QLabel* lbl_azmeldung = nullptr;
    QLineEdit* rechnung_lbl = nullptr;

    void az_dateneinf();
    void az_dateneinf2();
    void updatesumme1();
    void updatesumme2();
    void azmeldung();

    // The close question; true when the user agrees to close.
    bool FormCloseQuery();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createToolBar();
    void createPages();
    void createMenu();
    // One per tab page, each in the page's own file.
    void createRechnungPage();
    void createRechnungsdatenPage();
    void createLvPage();
    void createAufmassPage();
    void scaleToScreen();

    bool m_shownOnce = false;
    int m_activePage = -1;
};

extern Tkontavo* kontavo;
