#pragma once
#include "platform/form.h"

class Tlv_h_auswahl : public platform::Form {
    Q_OBJECT
public:
    explicit Tlv_h_auswahl(QWidget* parent = nullptr);
};

extern Tlv_h_auswahl* lv_h_auswahl;
