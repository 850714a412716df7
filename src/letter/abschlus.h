#pragma once
// The letter window: one window, two modes chosen by its caption each time it is shown. Caption
// "Abschluss": the closing invoice in pn_abschluss with the editor re_edit2; any other caption:
// a letter in pn_brief with the editor re_edit1. Every show rebuilds the mode's editor on the
// company letter head and fills the mode's fields from the main window and the company data.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/richtext/pagepainter.h"
#include "platform/toolselector.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <optional>

class QAction;
class QMenuBar;
class QWidget;

namespace platform {
class FloatEdit;
class RichTextEditor;
} // namespace platform

class EditorToolbar;
struct AddressBlock;

class Tabschl_brief : public platform::Form {
    Q_OBJECT
public:
    explicit Tabschl_brief(QWidget* parent = nullptr);

    // --- menu "Datei" ---
    QMenuBar* MainMenu1;
    QAction* DateiLaden1;     // "Datei Laden"
    QAction* Dateispeichern1; // "Datei speichern"
    QAction* Drucken1;        // "Drucken"
    QAction* Beenden1;        // "Beenden"

    // --- letter mode ---
    QWidget* pn_brief;
    EditorToolbar* tb_brief;
    platform::ComboBox* cb_br_betreff;
    QLineEdit* ed_br_zusatz;
    platform::ComboBox* cb_br_anrede;
    QLineEdit* ed_br_anspr;
    QLineEdit* ed_br_absender;
    QLineEdit* ed_br_empfang;
    QLineEdit* ed_br_str;
    QLineEdit* ed_br_ort;
    platform::DatePicker* ed_br_datum;
    platform::ComboBox* cb_br_gruss;
    platform::ComboBox* ed_br_verfasser;
    QLabel* lbl_br_datumalt;
    QLineEdit* ed_br_projekt;
    QLineEdit* ed_br_knr;
    QLineEdit* ed_br_rechnr;
    QLineEdit* ed_br_rechdatum;
    platform::FloatEdit* ed_br_summe;
    platform::ComboBox* cb_br_text;
    // The list of saved invoices; every invoice save adds its line.
    QListWidget* lbx_br_rechng;
    platform::RichTextEditor* re_edit1;
    QPushButton* btn_brief;        // "Alles zum Brief"
    QPushButton* btn_br_save;      // "Speichern"
    QPushButton* btn_br_drucken;   // "Drucken"
    QPushButton* btn_br_ende;      // "Schliessen"
    QPushButton* AdvToolButton17;  // "Liste:"
    QPushButton* btn_help_br;

    // Letter tool bar (acting on re_edit1).
    platform::FontSelector* cb_font;
    QSpinBox* sp_fontsize;
    platform::ColorSelector* btn_textfarbe;
    platform::ColorSelector* btn_hdgrundfarbe;
    QToolButton* btn_undo;
    QToolButton* btn_redo;
    platform::ToolSelector* btn_copy_cut;
    platform::ToolSelector* btn_zoom;
    QToolButton* btn_fett;
    QToolButton* btn_kursiv;
    QToolButton* btn_underline;
    QToolButton* btn_links;
    QToolButton* btn_mitte;
    QToolButton* btn_rechts;
    QToolButton* btn_hoch;
    QToolButton* btn_tief;
    platform::ToolSelector* btn_zeilenabst;
    QToolButton* btn_hdgrund;
    QToolButton* btn_bullet;
    QToolButton* btn_select;
    QToolButton* btn_lsh;

    // --- closing-invoice mode ---
    QWidget* pn_abschluss;
    EditorToolbar* tb_abschluss;
    QLineEdit* ed_ab_ueberschrift;
    QLineEdit* ed_ab_zeitdatum;
    platform::ComboBox* cb_ab_anrede;
    platform::ComboBox* cb_ab_gruss;
    platform::ComboBox* cb_ab_verfasser;
    QLineEdit* ed_ab_absender;
    QLineEdit* ed_ab_empfang;
    QLineEdit* ed_ab_str;
    QLineEdit* ed_ab_ort;
    platform::DatePicker* ed_ab_datum;
    QLineEdit* ed_ab_projekt;
    QLineEdit* ed_ab_knr;
    QLineEdit* ed_ab_rechnr;
    // Figures of the closing invoice.
    platform::FloatEdit* ed_ab_netto;
    // Closing-invoice switches, also read by the totals of the invoice data page.
    platform::CheckBox* chk_ab_mwst;
    platform::FloatEdit* ed_ab_mwst;
    platform::CheckBox* chk_ab_skonto;
    platform::FloatEdit* ed_ab_skonto;
    platform::FloatEdit* ed_ab_brutto;
    platform::FloatEdit* ed_ab_az;
    platform::CheckBox* chk_ab_einbehalt;
    QDoubleSpinBox* sp_ab_gewaehr;
    platform::FloatEdit* ed_ab_gewaehr;
    platform::FloatEdit* ed_ab_endsumme;
    platform::RichTextEditor* re_edit2;
    QPushButton* btn_zumbrief;     // "In Rechnung übernehmen"
    QPushButton* btn_ab_drucken;   // "Drucken"
    QPushButton* btn_help_ab;

    // Closing tool bar (acting on re_edit2).
    platform::FontSelector* cb_font2;
    QSpinBox* cb_fontsize2;
    platform::ColorSelector* btn_textfarbe2;
    platform::ColorSelector* cb_hdfarbe2;
    QToolButton* btn_undo2;
    QToolButton* btn_redo2;
    platform::ToolSelector* btn_copypaste2;
    platform::ToolSelector* btn_ed_zoom;
    QToolButton* btn_fett2;
    QToolButton* btn_kursiv2;
    QToolButton* btn_underline2;
    QToolButton* btn_links2;
    QToolButton* btn_mitte2;
    QToolButton* btn_rechts2;
    QToolButton* btn_hoch2;
    QToolButton* btn_tief2;
    platform::ToolSelector* btn_zeilenabst2;
    QToolButton* btn_hdgrund2;
    QToolButton* btn_bullet2;
    QToolButton* btn_select2;
    QToolButton* btn_lsh2;

    // --- handlers ---
    void FormShow();
    void FormClose();
    // The set-ups of the two modes, each on a fresh letter head.
    void brief();
    void abschluss();
    // Takes over the closing figures from the main window and computes them (closing panel).
    void abschluss_uebernahme();
    void Beenden1Click();
    void btn_br_endeClick();
    void btn_help_brClick();
    void btn_help_abClick();
    void Drucken1Click();
    void btn_br_druckenClick();
    void btn_ab_druckenClick();

    // Address block behind page 1 and the merge fields of each editor.
    void re_edit1PaintWatermark(QPainter& painter, const platform::WatermarkContext& context);
    void re_edit2PaintWatermark(QPainter& painter, const platform::WatermarkContext& context);
    std::optional<QString> re_edit1MailMergeGetText(const QString& inspname);
    std::optional<QString> re_edit2MailMergeGetText(const QString& inspname);
    // Changes of the address edits: merge again and repaint at once.
    void ed_br_addressChange();
    void ed_ab_addressChange();
    // The address block as the painters see it now.
    AddressBlock letterAddressBlock() const;
    AddressBlock closingAddressBlock() const;

    // True while the closing-invoice mode is set up (pn_abschluss enabled).
    bool closingMode() const;

    // --- closing figures (abschlus_rechnen.cpp) ---
    // Computes VAT, cash discount, gross sum, retention and final sum of the closing panel.
    void abschluss_rechnen();
    void chk_ab_mwstClick();
    void chk_ab_skontoClick();
    void chk_ab_einbehaltClick();
    void sp_ab_gewaehrChange();

    // --- composition (abschlus_texte.cpp) ---
    void btn_zumbriefClick();   // "In Rechnung übernehmen"
    void btn_briefClick();      // "Alles zum Brief"
    void cb_br_textClick();     // a quick text chosen

    // --- files and the invoice list (abschlus_dateien.cpp) ---
    void Dateispeichern1Click(); // "Datei speichern"
    void btn_br_saveClick();     // "Speichern"
    void DateiLaden1Click();     // "Datei Laden"
    void br_altsave();
    void br_altladen();
    void abschluss_speichern();
    void abschluss_laden();
    void AdvToolButton17Click(); // "Liste:"

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void buildLetterPanel();
    void buildClosingPanel();
    void selectMode();
    // Connects the handlers of the closing panel, the composition and the files.
    void connectClosingHandlers();
    void connectCompositionHandlers();
    void connectFileHandlers();
    bool m_closed = true;
};

extern Tabschl_brief* abschl_brief;
