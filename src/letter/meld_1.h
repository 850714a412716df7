#pragma once
// The line-spacing prompt: a small borderless window with the spin edit cb_z and "OK". The caller
// shows it modally and reads cb_z afterwards, however it was closed; cb_z keeps its value for the
// rest of the run.
#include "platform/form.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

class QFrame;

class Tmelder : public platform::Form {
    Q_OBJECT
public:
    explicit Tmelder(QWidget* parent = nullptr);

    QFrame* pn_melder;
    QLabel* lbl_zeilenabstand; // "Zeilenabstand:"
    QSpinBox* cb_z;            // hint "Schriftgröße"
    QPushButton* btn_mOk;      // "OK"

    void btn_mOkClick();
    // Shows the prompt modally and returns the value of cb_z.
    int askValue();
};

extern Tmelder* melder;

// The prompt's value as a spacing in twips. The prompt offers points (step 10, starting at 10):
// line spacing is the value in points as an exact spacing, 0 meaning single spacing and values
// from 1 to 5 raised to 6 points; space after a paragraph is the value in points, 0 meaning none.
// Values are held between 0 and 150 points.
int lineSpacingTwips(int promptValue);
int spaceAfterTwips(int promptValue);
