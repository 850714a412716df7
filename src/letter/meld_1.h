#pragma once
#include "platform/form.h"

class Tmelder : public platform::Form {
    Q_OBJECT
public:
    explicit Tmelder(QWidget* parent = nullptr);
};

extern Tmelder* melder;
