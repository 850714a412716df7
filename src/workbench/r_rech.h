#pragma once
// The main window: the invoice being written, on four tab pages. The class is spread over several
// files of this unit: r_rech.cpp (the shell: tool bar, menu, status bar, start and close),
// r_rech_menu.cpp (menu commands) and one file per tab page.
#include "platform/dialogs.h"
#include "workbench/azstand.h"
#include "workbench/screenscale.h"

#include <QMainWindow>

#include <optional>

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
class ColumnListBox;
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

    // --- invoice file set (r_rech_dateien.cpp) ---
    // Seven files share one base name B: B".srd" line items, B".sdd" measurement sheet, B".spd"
    // sixteen lines of invoice data, B".sad" and B".szd" the progress-payment grids, B".shd" and
    // B".sld" the bill-of-quantities lists; beside them the project's progress-payment file
    // <project>".dat" holding the lock.
    void oeffnen1Click();          // "&Öffnen"
    void Dateiberschreiben1Click(); // "Datei überschreiben"
    void Neu1Click();              // "&Neu"
    void Speichern1Click();        // "&Speichern": the save-kind window
    // Writes the file set to folder/name and the project's progress-payment file into folder, in
    // the set's order. Every file is written beside its target first and put in place only when
    // all have been written: a failure leaves the files of an earlier save whole and raises.
    void dateien_schreiben(const QString& folder, const QString& name);
    // Raises KontavoError naming the first field of the invoice data whose text a line of the
    // files cannot hold (a line break, another control character, a character outside cp1252).
    void rechnungsfelder_pruefen() const;
    // Appends the invoice list line for name to "lbx.rsh" and to the letter window's list.
    void rechnungsliste_eintragen(const QString& name);
    // The save of the folder-and-file window: the file set, then the invoice list line. Raises
    // with a message that says what was not saved; the main window is left as it is.
    void rechnung_speichern(const QString& folder, const QString& name);
    // Empties the main window after a save for the next invoice; project, customer, dates, rates
    // and the progress-payment lock stay.
    void rechnung_leeren();
    // The status bar says that the set base was saved, where and when.
    void gespeichertAnzeigen(const QString& base);
    // What the user has entered into the invoice and "&Neu" would empty (line items, measurement
    // sheet, progress payments, bill of quantities, heading): compared with the state at the last
    // save, open, "&Neu" or start to see whether "&Neu" would discard unsaved changes.
    QStringList rechnungsstand() const;
    void alsGespeichertMerken();
    bool ungespeicherteAenderungen() const;
    // The heading a save writes with the invoice (see workbench::headingToStore()).
    QString ueberschriftZumSpeichern() const;

    // --- line-item PDF export (r_rech_pdf.cpp) ---
    void m_pdf_lvClick();          // "LV-Positonen"
    // Draws every row and column of grid as a table of filled, outlined boxes with the cell texts,
    // scaled to the page width less 20 mm, over as many pages as needed, and saves it as fileName,
    // page by page with a progress window; a cancel leaves no file.
    void SaveStringGridToPDF(const QString& fileName, platform::StringGrid* grid);

    // --- print commands and the page PDF exports (r_rech_drucken.cpp) ---
    void m_aufmass_druckenClick();   // "Aufmass Drucken" > "Drucken": the measurement sheet's pages
    void m_lv_druckenClick();        // "LV Positioen drucken": the line items' pages
    void m_rechnung_druckenClick();  // "Rechnungsdaten drucken": the invoice page
    void m_alles_druckenClick();     // "Alles Drucken": invoice page, line items, measurement sheet
    void m_pdf_rechnungClick();      // "Rechnung": the invoice page
    void m_pdf_rechnung_lvClick();   // "Rechnung mit LV": the invoice page, then the line items
    void m_pdf_aufmassClick();       // "Aufmass": the measurement sheet's pages
    // Composes the invoice page on the preview's page as the preview shows it (the totals computed
    // first). False, after saying so, while the invoice is empty; a composition error raises.
    bool rechnungsseite_erstellen();
    // Sets the print titles of the two grids from the project name.
    void druck_titel_setzen();

    // --- Excel exports (r_rech_excel.cpp); "Rechnung" and "Excel-Datei öffnen" prepare help_info ---
    void m_excel_lvClick();        // "LV-Position": the line-item grid as one sheet
    void m_excel_aufmassClick();   // "Aufmass": the measurement sheet as one sheet
    void m_excel_komplettClick();  // "Komplett": invoice, line items and measurement sheet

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

    // Popup commands of asg1_grid.
    QAction* m_leerzeile_einfuegen = nullptr;   // "Leere Zeile einfügen"
    QAction* m_leerzeile_hinzufuegen = nullptr; // "Leere Zeile hinzufügen"
    QAction* m_zeile_loeschen = nullptr;        // "Zeile Löschen"
    QAction* m_lv_hauptpos = nullptr;           // "LV Hauptposition einfügen"
    QAction* m_eintrag_zufuegen = nullptr;      // "In Leere Zeile ein Eintrag zufügen"

    // Handlers. The change, exit, enter and double-click handlers also serve the matching
    // controls of the page "LV Positionen"; they always act on the controls of this page.
    void ed_anzahlChange();
    void ed_epreisChange();
    void ed_epreisExit();
    void cb_einhEnter();
    void cb_einhExit();
    void ed_artikelDblClick();
    void asg1_gridSelectCell();
    void asg1_gridExit();
    void btn_eintragClick();
    void btn_eintrag_bearbClick();
    void btn_eintrag_saveClick();
    void m_leerzeile_einfuegenClick();
    void m_leerzeile_hinzufuegenClick();
    void m_zeile_loeschenClick();
    void m_lv_hauptposClick();
    void m_eintrag_zufuegenClick();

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
    // The totals computation of the page: the net sum from the line items' footer, the switches
    // from the company data, the progress-payment footers, then cash discount, VAT and the sums.
    // Showing the page runs it, and every save runs it before writing.
    void rechnungssummen();
    // Makes the page "Rechnungsdaten" the active one with totals computed from what stands now:
    // showing the page computes them, and on the page already shown they are computed as well.
    void rechnungsdaten_zeigen();
    // The rates of a new invoice: the company data's stored rates, "2" and "19" without them.
    void raten_vorbelegen();
    // Company data saved while the program runs: an invoice without line items takes its rates.
    void firmendatenGespeichert();
    void Checkbox_benutzer();
    // Clicks (every change of state) of the two switches: set back to the company data.
    void chk_skontoClick();
    void chk_mwstClick();
    // The cash-discount and VAT amounts: writable after a double click, read-only when left.
    void ed_skontoDblClick();
    void ed_skontoExit();
    void ed_mwstDblClick();
    void ed_mwstExit();
    bool m_switchesFollowing = false; // Checkbox_benutzer is running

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
    // Builds the progress-payment controls on the page; returns the box with the overview.
    QWidget* createAzControls(QWidget* page);

    // --- page "LV Positionen": bill of quantities (r_rech_lv.cpp) ---
    platform::ColumnListBox* clb_Lvhaupt = nullptr;   // main positions: number, text
    platform::ColumnListBox* clb_lvpos = nullptr;     // positions: number, text, quantity, unit, unit price
    QLineEdit* ed_Lvhauptpos = nullptr;
    QLineEdit* ed_lvhaupttext = nullptr;
    QLineEdit* ed_lvpos = nullptr;
    QLineEdit* ed_Lvtext = nullptr;
    platform::FloatEdit* ed_lvanz = nullptr;
    platform::ComboBox* ed_cb_lveinh = nullptr;
    platform::FloatEdit* ed_Lvpreis = nullptr;
    QPushButton* btn_Lvhaupt = nullptr;
    QPushButton* btn_lvpos = nullptr;

    // The measurement sheet's main-position pair (ed_poshaupt, ed_LVbezeich) that a pick in
    // lv_h_auswahl fills while it is incomplete. The measurement page sets both when it builds them;
    // while they are unset a pick only serves the line items.
    QLineEdit* lvPickHauptpos = nullptr;
    QLineEdit* lvPickBezeich = nullptr;

    void btn_LvhauptClick();
    void btn_lvposClick();
    void clb_LvhauptClick(int index);
    void clb_lvposClick(int index);
    // Writes both lists to the loaded invoice's ".shd" and ".sld" when the focus leaves the page.
    void TabSheet4Exit();
    // Double clicks that open the pickers: ed_pos of the line items, and the measurement sheet's
    // ed_poshaupt / ed_LVbezeich (lv_h_auswahl) and ed_posLv / ed_bauteil (Lv_L_auswahl).
    void ed_posDblClick();
    void ed_poshauptDblClick();
    void ed_LVbezeichDblClick();
    void ed_posLvDblClick();
    void ed_bauteilDblClick();

    // --- page "Aufmass": measurement sheet (r_rech_aufmass.cpp) and block sums (r_rech_blocksum.cpp) ---
    platform::StringGrid* aufmass_grid = nullptr;
    QMenu* AdvPopupMenu1 = nullptr;
    QAction* ZeileinRechnungkopieren1 = nullptr;       // "Zeile in Rechnung kopieren"
    QAction* Zeilelschen1 = nullptr;                   // "Zeile löschen"
    QAction* LeereZeilehinzufgen1 = nullptr;           // "Leere Zeile einfügen "
    QAction* LeereZeilehinzufgen2 = nullptr;           // "Leere Zeile hinzufügen"
    QAction* Blockneuberechnen1 = nullptr;             // "Block neu berechnen"
    QAction* IneingefgteZeileEintragbernehmen1 = nullptr;
    QAction* MarkierteZeilebearbeiten1 = nullptr;      // "Markierte Hauptposition bearbeiten"
    QAction* MarkierteLVPositionenndern1 = nullptr;    // "Markierte LV-Positionen ändern"

    QLineEdit* ed_poshaupt = nullptr;
    QLineEdit* ed_LVbezeich = nullptr;
    QLineEdit* ed_ort1 = nullptr;
    QLineEdit* ed_posLv = nullptr;
    QLineEdit* ed_bauteil = nullptr;
    QLineEdit* ed_ort2 = nullptr;
    platform::ComboBox* cb_einheit = nullptr;
    platform::FloatEdit* ed_lang = nullptr;
    platform::FloatEdit* ed_breit = nullptr;
    platform::FloatEdit* ed_hohe = nullptr;
    platform::FloatEdit* ed_fak1 = nullptr;
    platform::FloatEdit* ed_fak2 = nullptr;
    QLabel* lbl_gesamt = nullptr;
    QPushButton* btn_uberschrift = nullptr;
    QPushButton* btn_pos = nullptr;
    QToolButton* AdvRepeatButton1 = nullptr;           // "als - Betrag"
    QPushButton* btn_eintrag_ander_h = nullptr;
    QPushButton* btn_eintrag_ander_L = nullptr;

    // Block sums: buttons, text, block panel and help panel.
    QPushButton* btn_block_rech = nullptr;
    QPushButton* btn_rechnen = nullptr;
    QPushButton* btn_neuberech = nullptr;
    QPushButton* btn_abbr_2 = nullptr;
    QLabel* lbl_t = nullptr;
    QLineEdit* ed_textbez = nullptr;
    QWidget* pn_meld = nullptr;
    QLabel* lbl_gZelle = nullptr;                      // block-total row made by block marking
    QLabel* lbl_zelle1 = nullptr;                      // first row of the block
    QLabel* lbl_zelle2 = nullptr;                      // last row of the block
    QLabel* lbl_neu_rech = nullptr;                    // block-total row chosen for re-summing
    QWidget* pn_hilfe = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* btn_abbr_1 = nullptr;

    void aufmass_rech();
    // Widths of the measurement fields from the window's font (again after scaling to the screen).
    void aufmassFeldbreiten();
    void aufmass_format();
    void farbewechseln();
    static Qt::Alignment aufmass_gridGetAlignment(int col);

    void btn_uberschriftClick();
    void btn_posClick();
    void AdvRepeatButton1Click();
    void ed_langChange();
    void ed_langExit();
    void ed_langEnter() {}
    void ed_breitChange();
    void ed_breitExit();
    void ed_breitValueValidate();
    void ed_breitEnter() {}
    void ed_hoheChange();
    void ed_hoheExit();
    void ed_hoheEnter() {}
    void ed_fak1Change();
    void ed_fak2Change();
    void ed_fak1Exit();
    void ed_fak2Exit();
    void ed_fak1Enter() {}
    void ed_fak2Enter() {}
    void ed_ort2Enter();
    void ed_ort2Exit();
    void cb_einheitEnter();
    void cb_einheitExit();
    void ZeileinRechnungkopieren1Click();
    void Zeilelschen1Click();
    void LeereZeilehinzufgen1Click();
    void LeereZeilehinzufgen2Click();
    void IneingefgteZeileEintragbernehmen1Click();
    void MarkierteZeilebearbeiten1Click();
    void MarkierteLVPositionenndern1Click();
    void btn_eintrag_ander_hClick();
    void btn_eintrag_ander_LClick();

    void aufmass_grech();
    void aufmass_grech2();
    void btn_block_rechClick();
    void aufmass_gridDblClickCell(int col, int row);
    void btn_rechnenClick();
    void btn_abbr_1Click();
    void Blockneuberechnen1Click();
    void btn_neuberechClick();

private:
    void createBlockSumControls(QWidget* inputPanel, QWidget* bottomPanel);
    // Appends a row in place of the spare row (a fresh spare row follows) and returns its index.
    int aufmassAppendRow();
    // The row selection moves past the measurement rows: the spare row is highlighted.
    void aufmassSelectSpare();
    // The row the popup commands act on: the current row when it is a measurement row, else -1.
    int aufmassCurrentRow() const;
    int aufmassEditedRow() const;
    void aufmassWritePosition(int row);
    void aufmassWriteMainPosition(int row);
    void aufmassResetNumbers();
    void aufmassEndEditing();
    void aufmassSetFactorsToOne();
    void aufmassFieldEvent(int field, int event, const QString& text);
    void aufmassBlockSumInto(const QLabel* target);
    void aufmassEndBlockMode();
    void aufmassShowMarkingHelp();
    void aufmassShowResumingHelp();
    void aufmassRowsShifted(int at, int delta);
    void aufmassRequireNumbers() const;

    bool m_aufmassFactorsQuiet = false; // factors written by a dimension event recompute only once
    int m_aufmassEditRow = -1;          // row loaded by the two editing commands

public:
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
    // The window's scale for this screen, taken before its controls are made.
    workbench::WindowScale screenScale() const;
    // font at the window's scale: for fonts of a size of their own, set while the controls are made.
    QFont atScreenScale(const QFont& font) const;
    // A place of the window's design (set in code after the window was scaled) as the window shows it.
    QRect atScreenScale(const QRect& designRect) const;
    void scaleToScreen();

    workbench::WindowScale m_screenScale{false, QSize(), 1, 1};
    bool m_shownOnce = false;
    int m_activePage = -1;
    QStringList m_gespeichert; // rechnungsstand() at the last save, open, "&Neu" or start
    // The heading of the invoice opened last, until the window is emptied; see headingToStore().
    std::optional<workbench::OpenedHeading> m_geoeffneteUeberschrift;
};

extern Tkontavo* kontavo;
