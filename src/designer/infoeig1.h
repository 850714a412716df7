#pragma once
#include "platform/form.h"

class Tinfo_eigen : public platform::Form {
    Q_OBJECT
public:
    explicit Tinfo_eigen(QWidget* parent = nullptr);
};

extern Tinfo_eigen* info_eigen;
