#pragma once
#include "platform/form.h"

class Tprintvorschau : public platform::Form {
    Q_OBJECT
public:
    explicit Tprintvorschau(QWidget* parent = nullptr);
};

extern Tprintvorschau* printvorschau;
