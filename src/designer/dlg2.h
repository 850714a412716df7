#pragma once
// The payment-terms sentence editor `edform`: the closing sentence of the invoice page lives in
// its two labels lbl_rsatz (the sentence, or its first 90 characters) and lbl_rsatz2 (the rest of
// a longer sentence), which every builder of the invoice page reads. The saved sentences are kept
// in "cbx.dat", the current sentence in "lbl.dat" (only lbl_rsatz is stored).
#include "platform/form.h"

#include <QLabel>
#include <QString>
#include <utility>

class QPushButton;
class QShowEvent;

namespace platform {
class ComboBox;
}

namespace designer {

// Where a sentence is cut: the first part holds at most this many characters.
constexpr int kSentenceSplit = 90;

// A sentence of more than 90 characters split after its 90th character, without regard to words;
// a shorter one whole, with an empty second part.
std::pair<QString, QString> splitSentence(const QString& sentence);

} // namespace designer

class Tedform : public platform::Form {
    Q_OBJECT
public:
    explicit Tedform(QWidget* parent = nullptr);

    QLabel* Label1;              // "Bitte geben Sie hier den Rechnungssatz ein:"
    QLabel* lbl_rsatz;
    QLabel* lbl_rsatz2;
    platform::ComboBox* cb_rsatz;
    QPushButton* btn_cbliste;     // "Rechnungssatz in Liste übernehmen"
    QPushButton* btn_cbliste_lsh; // "Rechnungssatz aus Liste löschen"
    QPushButton* btn_rsatz;       // "Rechnungssatz übernehmen"
    QPushButton* btn_ed_datei;    // "OK"

    void FormShow();
    void btn_rsatzClick();
    void cb_rsatzDblClick();
    void btn_cblisteClick();
    void btn_cbliste_lshClick();
    void btn_ed_dateiClick();

    // The list entry chosen in the combo: the current entry while the edit part shows it, else -1.
    int chosenIndex() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void writeList();
};

extern Tedform* edform;
