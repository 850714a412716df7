#pragma once
// The Excel window `help_info`: in export mode it lays the invoice out on its hidden grid and saves
// it as an .xls workbook; in workbook mode it shows every sheet of an .xls file chosen by the user.
// The mode is decided by which of its two views is visible when it is shown.
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/gridexcel.h"

#include <memory>

class QPushButton;
class QTimer;
class QWidget;

namespace platform {
class BitmapShape;
class StringGrid;
class WorkbookView;
}

class Thelp_info : public platform::Form {
    Q_OBJECT
public:
    explicit Thelp_info(QWidget* parent = nullptr);
    ~Thelp_info() override;

    platform::StringGrid* rech_grid = nullptr;     // hidden export grid, 8 x 57
    platform::WorkbookView* excel_wbook = nullptr;
    QWidget* pn_excel = nullptr;                   // bottom panel
    QPushButton* btn_ende_1 = nullptr;             // "Schliessen"
    platform::GridExcelIO rechnungExcelIO1;        // bound to rech_grid
    platform::SaveDialog SaveDialog1;
    platform::OpenDialog OpenDialog1;
    QTimer* Timer_prn = nullptr;                   // 1 ms; closes the window whenever it shows

    // The timer's switch: while on, the timer runs whenever the window is showing.
    void setTimer_prnEnabled(bool enabled);
    bool timer_prnEnabled() const { return m_timerEnabled; }

    void FormShow();
    void FormClose();
    // Export: fills the grid, asks for the file name, writes the workbook.
    void rechnung_xls();
    // Fills rech_grid from the windows: texts, merged blocks and the standard logo. Raises when
    // the logo cannot be read.
    void rechnung_fuellen();
    // Workbook mode: asks for a file and shows all its sheets.
    void excel_laden();
    void rech_gridGetCellColor(int col, int row, QFont& font, QColor& color);
    void rech_gridGetAlignment(int col, int row, Qt::Alignment& alignment);
    void Timer_prnTimer();
    void btn_ende_1Click();

    // Whether the window holds the logo picture of an export.
    bool holdsLogo() const { return m_logo != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void done(int result) override;

private:
    std::unique_ptr<platform::BitmapShape> m_logo;  // the picture object of the export
    bool m_timerEnabled = true;
};

extern Thelp_info* help_info;
