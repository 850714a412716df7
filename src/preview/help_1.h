#pragma once
#include "platform/form.h"

class Thelp_info : public platform::Form {
    Q_OBJECT
public:
    explicit Thelp_info(QWidget* parent = nullptr);
};

extern Thelp_info* help_info;
