#pragma once
#include "platform/form.h"

class TPagePreview : public platform::Form {
    Q_OBJECT
public:
    explicit TPagePreview(QWidget* parent = nullptr);
};

extern TPagePreview* PagePreview;
