#include "workbench/r_rech.h"

Tkontavo* kontavo = nullptr;

Tkontavo::Tkontavo(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("kontavo"));
    setWindowTitle(QStringLiteral("Kontavo Vers. 3.0"));
}
