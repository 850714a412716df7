#pragma once
#include "platform/form.h"

class TLv_L_auswahl : public platform::Form {
    Q_OBJECT
public:
    explicit TLv_L_auswahl(QWidget* parent = nullptr);
};

extern TLv_L_auswahl* Lv_L_auswahl;
