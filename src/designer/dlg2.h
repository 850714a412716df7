#pragma once
#include "platform/form.h"
#include <QLabel>

class Tedform : public platform::Form {
    Q_OBJECT
public:
    explicit Tedform(QWidget* parent = nullptr);
    QLabel* lbl_rsatz;
    QLabel* lbl_rsatz2;
};

extern Tedform* edform;
