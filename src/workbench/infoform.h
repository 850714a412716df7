#pragma once
#include "platform/form.h"

class Tinfo : public platform::Form {
    Q_OBJECT
public:
    explicit Tinfo(QWidget* parent = nullptr);
};

extern Tinfo* info;
