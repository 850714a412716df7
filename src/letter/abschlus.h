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
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <optional>

class QAction;
class QMenuBar;
class QWidget;

namespace platform {
class CheckComboBox;
class FloatEdit;
class RichTextEditor;
} // namespace platform

class EditorToolbar;
namespace letter {
struct Abschlaege;
}
struct AddressBlock;

class Tabschl_brief : public platform::Form {
    Q_OBJECT
public:
    explicit Tabschl_brief(QWidget* parent = nullptr);

    // --- menu "Datei" ---
    QMenuBar* MainMenu1 = nullptr;
    QAction* DateiLaden1 = nullptr;     // "Datei Laden"
    QAction* Dateispeichern1 = nullptr; // "Datei speichern"
    QAction* Drucken1 = nullptr;        // "Drucken"
    QAction* Beenden1 = nullptr;        // "Beenden"

    // --- letter mode ---
    QWidget* pn_brief = nullptr;
    EditorToolbar* tb_brief = nullptr;
    platform::ComboBox* cb_br_betreff = nullptr;
    QLineEdit* ed_br_zusatz = nullptr;
    platform::ComboBox* cb_br_anrede = nullptr;
    QLineEdit* ed_br_anspr = nullptr;
    QLineEdit* ed_br_absender = nullptr;
    QLineEdit* ed_br_empfang = nullptr;
    QLineEdit* ed_br_str = nullptr;
    QLineEdit* ed_br_ort = nullptr;
    platform::DatePicker* ed_br_datum = nullptr;
    platform::ComboBox* cb_br_gruss = nullptr;
    platform::ComboBox* ed_br_verfasser = nullptr;
    QLabel* lbl_br_datumalt = nullptr;
    QLineEdit* ed_br_projekt = nullptr;
    QLineEdit* ed_br_knr = nullptr;
    QLineEdit* ed_br_rechnr = nullptr;
    QLineEdit* ed_br_rechdatum = nullptr;
    platform::FloatEdit* ed_br_summe = nullptr;
    platform::ComboBox* cb_br_text = nullptr;
    // The list of saved invoices, a drop-down check list; every invoice save adds its line.
    platform::CheckComboBox* lbx_br_rechng = nullptr;
    platform::RichTextEditor* re_edit1 = nullptr;
    QPushButton* btn_brief = nullptr;        // "Alles zum Brief"
    QPushButton* btn_br_save = nullptr;      // "Speichern"
    QPushButton* btn_br_drucken = nullptr;   // "Drucken"
    QPushButton* btn_br_ende = nullptr;      // "Schliessen"
    QPushButton* AdvToolButton17 = nullptr;  // "Liste:"
    QPushButton* btn_help_br = nullptr;

    // Letter tool bar (acting on re_edit1).
    platform::FontSelector* cb_font = nullptr;
    QSpinBox* sp_fontsize = nullptr;
    platform::ColorSelector* btn_textfarbe = nullptr;
    platform::ColorSelector* btn_hdgrundfarbe = nullptr;
    QToolButton* btn_undo = nullptr;
    QToolButton* btn_redo = nullptr;
    platform::ToolSelector* btn_copy_cut = nullptr;
    platform::ToolSelector* btn_zoom = nullptr;
    QToolButton* btn_fett = nullptr;
    QToolButton* btn_kursiv = nullptr;
    QToolButton* btn_underline = nullptr;
    QToolButton* btn_links = nullptr;
    QToolButton* btn_mitte = nullptr;
    QToolButton* btn_rechts = nullptr;
    QToolButton* btn_hoch = nullptr;
    QToolButton* btn_tief = nullptr;
    platform::ToolSelector* btn_zeilenabst = nullptr;
    QToolButton* btn_hdgrund = nullptr;
    QToolButton* btn_bullet = nullptr;
    QToolButton* btn_select = nullptr;
    QToolButton* btn_lsh = nullptr;

    // --- closing-invoice mode ---
    QWidget* pn_abschluss = nullptr;
    EditorToolbar* tb_abschluss = nullptr;
    QLineEdit* ed_ab_ueberschrift = nullptr;
    QLineEdit* ed_ab_zeitdatum = nullptr;
    platform::ComboBox* cb_ab_anrede = nullptr;
    platform::ComboBox* cb_ab_gruss = nullptr;
    platform::ComboBox* cb_ab_verfasser = nullptr;
    QLineEdit* ed_ab_absender = nullptr;
    QLineEdit* ed_ab_empfang = nullptr;
    QLineEdit* ed_ab_str = nullptr;
    QLineEdit* ed_ab_ort = nullptr;
    platform::DatePicker* ed_ab_datum = nullptr;
    QLineEdit* ed_ab_projekt = nullptr;
    QLineEdit* ed_ab_knr = nullptr;
    QLineEdit* ed_ab_rechnr = nullptr;
    // Figures of the closing invoice.
    platform::FloatEdit* ed_ab_netto = nullptr;
    // Closing-invoice switches, also read by the totals of the invoice data page.
    platform::CheckBox* chk_ab_mwst = nullptr;
    platform::FloatEdit* ed_ab_mwst = nullptr;
    platform::CheckBox* chk_ab_skonto = nullptr;
    platform::FloatEdit* ed_ab_skonto = nullptr;
    platform::FloatEdit* ed_ab_brutto = nullptr;
    platform::FloatEdit* ed_ab_az = nullptr;
    platform::CheckBox* chk_ab_einbehalt = nullptr;
    QDoubleSpinBox* sp_ab_gewaehr = nullptr;
    platform::FloatEdit* ed_ab_gewaehr = nullptr;
    platform::FloatEdit* ed_ab_endsumme = nullptr;
    platform::RichTextEditor* re_edit2 = nullptr;
    QPushButton* btn_zumbrief = nullptr;     // "In Rechnung übernehmen"
    QPushButton* btn_ab_drucken = nullptr;   // "Drucken"
    QPushButton* btn_help_ab = nullptr;

    // Closing tool bar (acting on re_edit2).
    platform::FontSelector* cb_font2 = nullptr;
    QSpinBox* cb_fontsize2 = nullptr;
    platform::ColorSelector* btn_textfarbe2 = nullptr;
    platform::ColorSelector* cb_hdfarbe2 = nullptr;
    QToolButton* btn_undo2 = nullptr;
    QToolButton* btn_redo2 = nullptr;
    platform::ToolSelector* btn_copypaste2 = nullptr;
    platform::ToolSelector* btn_ed_zoom = nullptr;
    QToolButton* btn_fett2 = nullptr;
    QToolButton* btn_kursiv2 = nullptr;
    QToolButton* btn_underline2 = nullptr;
    QToolButton* btn_links2 = nullptr;
    QToolButton* btn_mitte2 = nullptr;
    QToolButton* btn_rechts2 = nullptr;
    QToolButton* btn_hoch2 = nullptr;
    QToolButton* btn_tief2 = nullptr;
    platform::ToolSelector* btn_zeilenabst2 = nullptr;
    QToolButton* btn_hdgrund2 = nullptr;
    QToolButton* btn_bullet2 = nullptr;
    QToolButton* btn_select2 = nullptr;
    QToolButton* btn_lsh2 = nullptr;

    // --- handlers ---
    void FormShow();
    void FormClose();
    // The set-ups of the two modes, each on a fresh letter head.
    void brief();
    void abschluss();
    // Takes over the closing figures from the main window and computes them (closing panel).
    void abschluss_uebernahme();
    // The progress payments that the closing invoice subtracts and lists, with their sum.
    letter::Abschlaege abschlaege() const;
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
    // The block's own fields of a letter or closing invoice set from a block read back.
    void setLetterAddress(const AddressBlock& block);
    void setClosingAddress(const AddressBlock& block);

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
    // All controls but the invoice list and the closing switches, which the main window uses
    // before this window is ever shown.
    void makeLateControls() override;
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
