#pragma once
#include "platform/form.h"

class Tfrmdtp : public platform::Form {
    Q_OBJECT
public:
    explicit Tfrmdtp(QWidget* parent = nullptr);
};

extern Tfrmdtp* frmdtp;
