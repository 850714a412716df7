#pragma once
// The main window: the invoice being written, on four tab pages.
#include <QMainWindow>

class Tkontavo : public QMainWindow {
    Q_OBJECT
public:
    explicit Tkontavo(QWidget* parent = nullptr);
};

extern Tkontavo* kontavo;
