/*
 * Declares the window class with its frame and OK button public, and the global pointer to it.
 */
#pragma once
// The about window.
#include "platform/form.h"

class QFrame;
class QPushButton;

class Tinfo : public platform::Form {
    Q_OBJECT
public:
    explicit Tinfo(QWidget* parent = nullptr);

    QFrame* pn_info;
    QPushButton* btn_ok;

    void btn_okClick();
};

extern Tinfo* info;
