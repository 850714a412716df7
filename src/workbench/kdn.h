#pragma once
// The customer list: the user's customers, one per line of "kdndat.dat" in the program folder, each
// with thirteen texts (number, two name lines, two address lines, country, postcode, town,
// telephone, mobile, fax, e-mail, web). Showing the window loads the file, closing it stores the
// list. Clicking a customer shows it in the fields and copies its address into the customer block
// of the main window.
#include "platform/form.h"

#include <QStringList>

class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace platform {
class ColumnListBox;
class ComboBox;
}

class Tkunden : public platform::Form {
    Q_OBJECT
public:
    explicit Tkunden(QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr;                 // white top panel with the buttons
    QPushButton* btn_kdn_hinzu = nullptr;
    QPushButton* btn_kdn_del = nullptr;
    QPushButton* btn_kdn_abbr = nullptr;
    QToolButton* AdvRepeatButton4 = nullptr;   // small close button

    QLineEdit* ed_knr = nullptr;
    QLineEdit* ed_firma1 = nullptr;
    QLineEdit* ed_firma2 = nullptr;
    QLineEdit* ed_adress = nullptr;
    QLineEdit* ed_adress2 = nullptr;
    platform::ComboBox* cb_land = nullptr;
    QLineEdit* ed_plz = nullptr;
    QLineEdit* ed_ort = nullptr;
    QLineEdit* ed_tel = nullptr;
    QLineEdit* ed_handy = nullptr;
    QLineEdit* ed_fax = nullptr;
    QLineEdit* ed_email = nullptr;
    QLineEdit* ed_web = nullptr;

    platform::ColumnListBox* ColumnLB_kdn = nullptr;

    // Loads the list from "kdndat.dat". A missing file gives an empty list without a message.
    void FormShow();
    // Stores the list in "kdndat.dat", one comma-text line per customer. Raises the file error when
    // the file cannot be written (the window then stays open).
    void FormClose();
    // A free name beside path under which a file that could not be read is kept.
    static QString keptName(const QString& path);
    void btn_kdn_hinzuClick();
    void btn_kdn_delClick();
    void btn_kdn_abbrClick();
    void AdvRepeatButton4Click();
    void ColumnLB_kdnClick(int index);
    void ColumnLB_kdnExit();
    void ed_webExit();
    void cb_landEnter();
    void cb_landExit();

    // The thirteen field texts in file order, the country as the combo text.
    QStringList fieldTexts() const;
    // Sets the thirteen fields from texts 0 to 12; a text missing from texts empties its field.
    void setFieldTexts(const QStringList& texts);
    void clearFields();

protected:
    // All controls: the list is only used while the window is shown.
    void makeLateControls() override;
    void showEvent(QShowEvent* event) override;
    // Every way of closing ends here: the list is stored first, and a failed store keeps the
    // window open.
    void done(int result) override;

private:
    // Set when the file exists but could not be read: the list then does not hold the customers of
    // the file, so closing must not overwrite it.
    bool m_loadFailed = false;
};

extern Tkunden* kunden;
