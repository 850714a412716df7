#pragma once
// The save-kind window: "Speichern" of the main window asks here whether the invoice is saved as a
// plain invoice or as the project's next progress payment ("AZ"). The choice prepares the proposed
// file name (and, for a progress payment, the new number, the lock and the carried-forward lines
// of both progress-payment grids) and then shows the folder-and-file window, which writes the
// invoice file set or undoes the choice.
#include "platform/form.h"

class QLabel;
class QPushButton;
class QToolButton;

class Tsp_fenster : public platform::Form {
    Q_OBJECT
public:
    explicit Tsp_fenster(QWidget* parent = nullptr);

    QWidget* pn_titel = nullptr;               // blue title bar
    QLabel* lbl_titel = nullptr;               // "Speichern"
    QToolButton* AdvRepeatButton4 = nullptr;   // close button
    QPushButton* btn_sp_rech = nullptr;        // "Als einfache Rechnung"
    QPushButton* btn_sp_az = nullptr;          // "Rechnung als Abschlagszahlung (AZ)"
    QLabel* lbl_ed_file = nullptr;             // hidden: the proposed file name

    // The progress-payment button is disabled while the invoice's number (ed_az) is below the
    // project's lock (lbl_sperre): a higher progress payment has been saved already.
    void FormShow();
    void FormClose();
    void btn_sp_rechClick();
    void btn_sp_azClick();
    void AdvRepeatButton4Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Both buttons first need a project name; false (after the message window) when it is empty.
    bool projectNamed();
};

extern Tsp_fenster* sp_fenster;

namespace workbench {
// Compares two progress-payment numbers: as whole numbers when both are whole numbers, otherwise
// as texts in character order. Negative, zero or positive like QString::compare.
int compareAzNumbers(const QString& a, const QString& b);
} // namespace workbench
