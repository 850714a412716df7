#pragma once
// The two-line message window: a caller sets both lines and shows it modally; "OK" closes it.
#include "platform/form.h"

class QLabel;
class QPushButton;

class Tmeld2 : public platform::Form {
    Q_OBJECT
public:
    explicit Tmeld2(QWidget* parent = nullptr);

    QLabel* lbl_meld_zeile1;
    QLabel* lbl_meld_zeile2;
    QPushButton* btn_ok;

    void btn_okClick();
};

extern Tmeld2* meld2;
