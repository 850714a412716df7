#pragma once
#include "platform/form.h"

class Tbenutzer : public platform::Form {
    Q_OBJECT
public:
    explicit Tbenutzer(QWidget* parent = nullptr);
};

extern Tbenutzer* benutzer;
