#pragma once
#include "platform/form.h"

class Tkunden : public platform::Form {
    Q_OBJECT
public:
    explicit Tkunden(QWidget* parent = nullptr);
};

extern Tkunden* kunden;
