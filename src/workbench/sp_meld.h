#pragma once
#include "platform/form.h"

class Tsp_fenster : public platform::Form {
    Q_OBJECT
public:
    explicit Tsp_fenster(QWidget* parent = nullptr);
};

extern Tsp_fenster* sp_fenster;
