#pragma once
#include "platform/form.h"

class Tlogo : public platform::Form {
    Q_OBJECT
public:
    explicit Tlogo(QWidget* parent = nullptr);
};

extern Tlogo* logo;
