#pragma once
// The position picker: shows the positions of the bill of quantities (clb_lvpos of the main window);
// a click on one fills the line-item entry fields with it and closes the window.
#include "platform/form.h"

class QWidget;

namespace platform {
class ColumnListBox;
}

class TLv_L_auswahl : public platform::Form {
    Q_OBJECT
public:
    explicit TLv_L_auswahl(QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr;                       // the empty title panel
    platform::ColumnListBox* ColLB_lv_L = nullptr;

    // Copies all positions of the main window into the list.
    void FormShow();
    // Fills ed_pos, ed_artikel, ed_anzahl, cb_einh and ed_epreis of the line items with the five
    // texts of the clicked position (a text the item lacks reads as empty) and closes the window.
    // An index that hits no item does nothing.
    void ColLB_lv_LClick(int index);

protected:
    void showEvent(QShowEvent* event) override;
};

extern TLv_L_auswahl* Lv_L_auswahl;
