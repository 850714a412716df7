#pragma once
// The invoice preview `printvorschau`: the current invoice as one page laid out by the standard
// form, and in its place, at the press of "AZ-Vorschau", the progress-payment overview page; zoom
// and render quality, a printer box and "Drucken", which prints the view that is shown.
#include "platform/form.h"

class QComboBox;
class QLabel;
class QTimer;
class QToolButton;
class QWidget;

namespace platform {
class ComboBox;
class PageDocument;
class PageEditorView;
class PageSource;
class PageView;
class PreviewCanvas;
}

class Tprintvorschau : public platform::Form {
    Q_OBJECT
public:
    explicit Tprintvorschau(QWidget* parent = nullptr);
    ~Tprintvorschau() override;

    QWidget* AdvPanel1;              // tool bar
    QToolButton* btn_printclose;     // "Schliessen"
    QToolButton* btn_print;          // "Drucken"
    QToolButton* btn_az;             // "AZ-Vorschau" / "Zurück"
    QToolButton* bt_zom_pl;          // zoom in
    QToolButton* bt_zom_min;         // zoom out
    QComboBox* cb_zoom;              // "50" .. "600"
    QComboBox* cb_zoom_render;       // render quality of the page view
    QWidget* AdvPanel2;              // bottom bar
    platform::ComboBox* cb_drucker;  // printer box
    QWidget* pn_rechnung;            // the invoice page
    platform::PageDocument* dtp_2;
    platform::PageView* dtp_2View;
    QWidget* pn_az;                  // the overview
    platform::PreviewCanvas* gm2;
    QTimer* Timer_prn;

    // The zoom and render values of the two combo boxes' items.
    static constexpr int kZoomValues[5] = {50, 100, 150, 300, 600};

    // Fills the printer box with the print system's printers, preset with the default printer.
    // Asking the print system takes a while, so this waits for the first show (FormShow) or the
    // first print, whichever comes first.
    void FormCreate();
    // Empties the page and composes the invoice page on it (after FormCreate the first time and
    // whenever the printer box holds no printer).
    void FormShow();
    void FormClose();
    void btn_printcloseClick();
    void btn_printClick();
    void btn_azClick();
    void cb_zoomChange();
    void cb_zoom_renderChange();
    void bt_zom_plClick();
    void bt_zom_minClick();
    void Timer_prnTimer();
    // The default printer of the print system (in place of the Windows profile value).
    QString GetDefaultPrinter() const;
    // Places the page items of the standard form "mstand.ini" on the (emptied) page, with the
    // values of the invoice, the customer, the company data and the payment-terms sentence.
    void dtp_standard_2();
    // Draws the progress-payment overview page on gm2.
    void az_druck();

    // Whether the overview is the view shown.
    bool overviewShown() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // Shows in the zoom box the entry of the zoom shown, or none.
    void showZoomInBox();
    platform::PageEditorView* m_pageEditor = nullptr;
    bool m_printersRead = false;
};

extern Tprintvorschau* printvorschau;
