#pragma once
// The main window: the invoice being written, on four tab pages. The class is spread over several
// files of this unit: r_rech.cpp (the shell: tool bar, menu, status bar, start and close),
// r_rech_menu.cpp (menu commands) and one file per tab page.
#include "platform/dialogs.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace platform {
class StatusBar;
}

class Tkontavo : public QMainWindow {
    Q_OBJECT
public:
    explicit Tkontavo(QWidget* parent = nullptr);

    // --- shell ---
    QWidget* AdvPanel4;        // tool bar
    QToolButton* symbtn_beenden;
    QToolButton* symbtn_open;
    QToolButton* symbtn_new;
    QToolButton* symbtn_del;
    QToolButton* symbtn_print;
    QToolButton* symbtn_user;
    QToolButton* symbtn_help;
    QToolButton* symbtn_pdf;
    QToolButton* symbtn_excel;
    QToolButton* symbtn_save;
    QLabel* lbl_sperre;        // hidden: the progress-payment lock

    QTabWidget* PageControl1;
    QWidget* TabSheet2;        // "Rechnung"
    QWidget* TabSheet3;        // "Rechnungsdaten"
    QWidget* TabSheet4;        // "LV Positionen"
    QWidget* TabSheet1;        // "Aufmass"

    platform::StatusBar* StatusBar1;

    QLabel* lbl_pfad;          // hidden: folder of the loaded invoice file set
    QLabel* lbl_dname;         // hidden: its base name

    QPushButton* btn_help_r;
    QPushButton* btn_help_rd;
    QPushButton* btn_help_lv;
    QPushButton* btn_help_a;

    platform::OpenDialog OpenDialog1;
    platform::SaveDialog SaveDialog1;
    platform::SaveDialog SaveDialog2;
    platform::OpenDialog OpenDialog2;
    platform::SaveDialog SaveDialog3;

    // --- main menu ---
    QMenu* m_datei;
    QAction* m_oeffnen;
    QAction* m_speichern;
    QAction* m_ueberschreiben;
    QAction* m_loeschen;
    QAction* m_neu;
    QAction* m_beenden;
    QAction* m_schlussrechnung;
    QAction* m_briefverkehr;
    QAction* m_kundenliste;
    QAction* m_aufmass_vorschau;
    QAction* m_aufmass_drucken;
    QAction* m_lv_vorschau;
    QAction* m_lv_drucken;
    QAction* m_rechnung_vorschau;
    QAction* m_rechnung_drucken;
    QAction* m_alles_drucken;
    QAction* m_benutzer;
    QAction* m_logo_einstellen;
    QAction* m_logo_laden;
    QAction* m_rechnungstext;
    QAction* m_pdf_rechnung;
    QAction* m_pdf_rechnung_lv;
    QAction* m_pdf_lv;
    QAction* m_pdf_aufmass;
    QAction* m_excel_rechnung;
    QAction* m_excel_lv;
    QAction* m_excel_aufmass;
    QAction* m_excel_komplett;
    QAction* m_excel_oeffnen;
    QAction* m_pdf_oeffnen;
    QAction* m_editor;
    QAction* m_hilfe;
    QAction* m_info;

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

    // The close question; true when the user agrees to close.
    bool FormCloseQuery();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createToolBar();
    void createPages();
    void createMenu();
    void scaleToScreen();

    bool m_shownOnce = false;
    int m_activePage = -1;
};

extern Tkontavo* kontavo;
