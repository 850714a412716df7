#pragma once
// The main-position picker: shows the main positions of the bill of quantities (clb_Lvhaupt of the
// main window) and takes the clicked one over into an empty line-item row and into the measurement
// sheet's main-position fields.
#include "platform/form.h"

#include <QStringList>

class QWidget;

namespace platform {
class ColumnListBox;
}

class Tlv_h_auswahl : public platform::Form {
    Q_OBJECT
public:
    explicit Tlv_h_auswahl(QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr;                       // the empty title panel
    platform::ColumnListBox* ColLB_lv_h = nullptr;

    // Copies all main positions of the main window into the list.
    void FormShow();
    // Takes over the main position with the given index of the list; an index that hits no item
    // does nothing.
    void ColLB_lv_hClick(int index);

    // Takes over the main position item (number, text):
    //  - an empty current line-item row (columns 0, 1, 2, 4 and 5 empty) gets the number in
    //    column 0 and the text in column 1;
    //  - when that row holds a complete line and the measurement pair is complete too, nothing
    //    more happens and the window stays open;
    //  - otherwise an incomplete measurement pair (a field empty) gets number and text, and the
    //    window closes.
    // Header, footer and "no current row" count as no row: the grid is then left alone.
    void takeOver(const QStringList& item);

protected:
    void showEvent(QShowEvent* event) override;
};

extern Tlv_h_auswahl* lv_h_auswahl;
