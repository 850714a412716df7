#pragma once
#include "platform/form.h"

class Tfsave_open : public platform::Form {
    Q_OBJECT
public:
    explicit Tfsave_open(QWidget* parent = nullptr);
};

extern Tfsave_open* fsave_open;
