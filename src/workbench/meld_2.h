#pragma once
#include "platform/form.h"

class Tmeld2 : public platform::Form {
    Q_OBJECT
public:
    explicit Tmeld2(QWidget* parent = nullptr);
};

extern Tmeld2* meld2;
